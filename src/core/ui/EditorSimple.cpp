/*
 * Builds the frame shared by the small catalog editors: a white, fixed-size window at the top-left
 * corner of its parent, a title label, and Aceptar and Salir buttons placed against its
 * bottom-right corner. Aceptar calls the editor's own Aceptar and Salir only closes the window. An
 * editor then calls Preparar to show its mode's title and disable a run of controls by tab index.
 * It reports failed statements through FalloBD, builds pick-only lists with Lista and sets the tab
 * indexes those disabling rules read with Tab.
 */
#include "EditorSimple.h"

#include "core/base/Controles.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Controles;

EditorSimple::EditorSimple(const QString &nombre, const QString &nombreTitulo, int anchoTwips, int altoTwips,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(nombre);
    // A fixed frame without control box: only its buttons close it.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u" "_s);
    setFixedSize(Twips(anchoTwips), Twips(altoTwips));
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    // The title runs from 840 twips to 120 twips short of the right edge: an editor 5000 twips
    // wide gets a label 4040 twips wide.
    lbltitulos = Etiqueta(this, nombreTitulo, QString(), RectTwips(840, 120, anchoTwips - 960, 375),
                          {.letra = LetraTitulo(this)});
    // Both buttons sit 615 twips above the bottom edge and are 1215 twips wide. Aceptar ends at
    // width−1545 and Salir starts at width−1440, which leaves 105 twips between them and 225 twips
    // after Salir.
    const int y = altoTwips - 615;
    cmdAceptar = Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(anchoTwips - 2760, y, 1215, 435));
    cmdCancelar = BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(anchoTwips - 1440, y, 1215, 435));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    move(0, 0);
}

void EditorSimple::Preparar(const QString &titulo, qint16 primero, qint16 ultimo)
{
    lbltitulos->setText(titulo);
    // The defaults 0 and −1 fail this test, so a bare Preparar(titulo) disables nothing.
    if (ultimo >= primero)
        ModEstandar::DeshabilitarControles(this, primero, ultimo);
}

void EditorSimple::FalloBD(const QString &rutina, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, objectName() + u'.' + rutina, ErrorManejado::De(error));
}

void EditorSimple::CerrarAlAbrir()
{
    // Queued, the close runs from the event loop after the current call chain returns, so the load
    // that asks for it finishes first.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

QComboBox *EditorSimple::Lista(QAnyStringView nombre, const QRect &lugar)
{
    auto *lista = new QComboBox(this);
    lista->setObjectName(nombre);
    lista->setGeometry(lugar);
    // Every typed key is turned into 0 by the filter, which is what keeps a character from editing
    // the list or jumping to an entry.
    FiltroTeclas::Instalar(lista, [](qint16) -> qint16 { return 0; });
    return lista;
}

void EditorSimple::Tab(QWidget *control, int indice)
{
    control->setProperty(ModEstandar::PropiedadTabIndex, indice);
}
