/*
 * Builds the failed-save window in twips, then on each show decides from Errores whether the
 * explanation about dependent rows appears, centres itself on the primary screen and focuses
 * Aceptar. A caller may replace Errores and set strEn before showing; Detalles turns that list
 * into text and shows it with strEn as the location. Aceptar accepts the dialog, and Escape is
 * ignored.
 */
#include "frmErrores.h"

#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace Controles;

// Errores is taken from the main connection when the window is built, so a list set afterwards
// replaces it before showing.
frmErrores::frmErrores(QWidget *parent) : QDialog(parent), Errores(ModEstandar::ErroresConexion())
{
    setObjectName(QStringLiteral("frmErrores"));
    setWindowTitle(QStringLiteral("Información"));
    // Fixed border and no close box: the buttons are the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(6615), Twips(1875));
    setModal(true);
    QFont letra(QStringLiteral("MS Sans Serif"));
    letra.setPointSizeF(9.75);
    setFont(letra);

    // The warning icon is the style's standard one, sized to the 480-twip square it sits in.
    Picture1 = Etiqueta(this, "Picture1", {}, RectTwips(450, 360, 480, 480));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Twips(480)));

    const Aspecto ajustado{.ajustar = true};
    const Aspecto centrado{.alineacion = Qt::AlignCenter, .ajustar = true};
    // The explanatory lines overlap the general ones; they are drawn last so
    // they read clearly when shown, with a background of their own.
    Label2 = Etiqueta(this, "Label2", QStringLiteral("La operación no ha podido ejecutarse adecuadamente."),
                      RectTwips(1290, 180, 4980, 240), ajustado);
    lblMsg = Etiqueta(this, "lblMsg", QStringLiteral("Si desea obtener más información, pulse \"Detalles\""),
                      RectTwips(1290, 480, 4590, 240), ajustado);
    Label1 = Etiqueta(this, "Label1", QStringLiteral("Para continuar, pulse \"Aceptar\""),
                      RectTwips(1290, 780, 2775, 240), ajustado);
    lblErrorIF1 =
        Etiqueta(this, "lblErrorIF1",
                 QStringLiteral("No se puede borrar este registro debido a que otros registros están "
                                "ocupando actualmente su valor."),
                 RectTwips(1140, 60, 5295, 600), centrado);
    lblErrorIF2 = Etiqueta(this, "lblErrorIF2",
                           QStringLiteral("Para borrarlo es necesario eliminar todos aquellos registros que "
                                          "dependan de él."),
                           RectTwips(1140, 660, 5295, 495), centrado);
    // Both explanatory labels start hidden; showEvent decides each time whether they appear.
    for (QLabel *l : {lblErrorIF1, lblErrorIF2}) {
        l->setAutoFillBackground(true);
        l->hide();
    }

    cmdAccept = Boton(this, "cmdAccept", QStringLiteral("&Aceptar"), RectTwips(2250, 1350, 975, 375),
                      QStringLiteral("Aceptar los datos"), Enter::PorOmision);
    cmdDetalles = Boton(this, "cmdDetalles", QStringLiteral("&Detalles"), RectTwips(3390, 1350, 975, 375),
                        QStringLiteral("Ver detalles"), Enter::Nunca);

    setTabOrder(cmdAccept, cmdDetalles);

    connect(cmdAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdDetalles, &QPushButton::clicked, this, &frmErrores::cmdDetalles_Click);
}

void frmErrores::showEvent(QShowEvent *evento)
{
    // Recomputed on every show, so a change to Errores between shows is reflected; one entry with
    // the integrity number is enough.
    bool dependientes = false;
    for (const ErrorBD::Entrada &e : Errores.entradas)
        dependientes = dependientes || e.numero == ErrorBD::NumeroIntegridad;
    lblErrorIF1->setVisible(dependientes);
    lblErrorIF2->setVisible(dependientes);
    // With no primary screen the window keeps its position.
    if (const QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    // Focus goes to Aceptar before the base show, so Enter accepts unless the user moves focus.
    cmdAccept->setFocus();
    QDialog::showEvent(evento);
}

void frmErrores::cmdDetalles_Click()
{
    // No handled error is passed, so the text has no closing line for it; an Errores with no list
    // of its own falls back to the main connection's list.
    Mensajes::Mostrar(ModEstandar::DescribirErroresADO(&Errores), Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, QStringLiteral("Localización: ") + strEn);
}
