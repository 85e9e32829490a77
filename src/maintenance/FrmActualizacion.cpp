/*
 * Implements the start-up dialog that offers a pending update; its texts and choices come from the
 * shared DescripcionActualizacion, URLActualizacion and PosposicionesRestantes. The constructor
 * lays out fixed twip geometry, wires both buttons and then calls Form_Load to fill the texts.
 * Pospuesto decides what closing means: reject and closeEvent end the program through Terminar
 * unless the flag is set, and Terminar sets it first so the accept that follows cannot end the
 * program twice. "Más tarde" lowers the counter in DATOS_ACTUALIZACION. "Descargar" runs the
 * updater only when its hash matches, otherwise offers the https page, and either way ends the
 * process.
 */
#include "FrmActualizacion.h"

#include "DescargaActualizador.h"
#include "Mod_Actualizaciones.h"

#include "core/base/Controles.h"
#include "core/base/Escritorio.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/shell/Sesion.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace Mod_Actualizaciones;

FrmActualizacion::FrmActualizacion(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmActualizacion"_s);
    setWindowTitle(u"Actualización disponible"_s);
    // The window keeps its frame but loses its minimize, maximize and help buttons.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setFixedSize(Twips(6360), Twips(5370));

    using namespace Controles;
    fraMensaje = new QGroupBox(this);
    fraMensaje->setObjectName(u"fraMensaje"_s);
    fraMensaje->setGeometry(RectTwips(120, 60, 6015, 3135));
    QFont letra(u"MS Sans Serif"_s);
    letra.setPointSizeF(9.75);
    LblMensaje = Etiqueta(fraMensaje, "LblMensaje", u"Mensaje Actualización"_s, RectTwips(120, 120, 5775, 2895),
                          {{}, letra, Qt::AlignLeft | Qt::AlignTop, true});
    fraManual = new QGroupBox(this);
    fraManual->setObjectName(u"fraManual"_s);
    fraManual->setGeometry(RectTwips(120, 3240, 6015, 1455));
    lblManual = Etiqueta(fraManual, "lblManual",
                         u"En caso de presentar problemas con la actualización, puede realizar la descarga "
                         u"manualmente, copiando y pegando en su navegador la siguiente URL, y copiando el ejecutable "
                         u"descargado a la carpeta del sistema."_s,
                         RectTwips(120, 120, 5775, 855), {QColor(0x80, 0x80, 0x80), {}, {}, true});
    txtURL = Caja(fraManual, "txtURL", RectTwips(120, 1020, 5775, 315));
    txtURL->setReadOnly(true);
    QPalette gris = txtURL->palette();
    gris.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    txtURL->setPalette(gris);
    CmdDescargar = Boton(this, "CmdDescargar", u"Descargar Actualización"_s, RectTwips(2760, 4800, 2175, 495));
    CmdPosponer = Boton(this, "CmdPosponer", u"Más tarde"_s, RectTwips(5040, 4800, 1095, 495));

    connect(CmdDescargar, &QPushButton::clicked, this, &FrmActualizacion::CmdDescargar_Click);
    connect(CmdPosponer, &QPushButton::clicked, this, &FrmActualizacion::CmdPosponer_Click);
    // Form_Load runs last because it fills the labels and box created above.
    Form_Load();
}

// The dialog lives on the stack, so it is destroyed as soon as exec returns.
void FrmActualizacion::Mostrar()
{
    FrmActualizacion ventana;
    ventana.exec();
}

void FrmActualizacion::Form_Load()
{
    const QString &titulo = Mensajes::TituloAplicacion;
    setWindowTitle(titulo + u" - Actualización disponible"_s);
    const QString detalles = u"Detalles de la Actualización: \r\n"_s + DescripcionActualizacion + u"\r\n\r\n"_s;
    // With no postponements left, "Más tarde" is moved past the 6360-twip width and hidden, and
    // "Descargar" shifts right to take its place.
    if (PosposicionesRestantes <= 0) {
        LblMensaje->setText(u"Hay una actualización disponible para su sistema "_s + titulo + u".\r\n\r\n"_s +
                            detalles + u"Es necesario instalar la actualización para poder continuar."_s);
        CmdDescargar->move(Twips(3960), Twips(4800));
        CmdPosponer->move(Twips(6500), Twips(4800));
        CmdPosponer->hide();
    } else {
        LblMensaje->setText(u"Se ha encontrado una actualización disponible para su sistema "_s + titulo +
                            u".\r\n\r\n"_s + detalles + u"¿Desea actualizar ahora?"_s);
    }
    txtURL->setText(URLActualizacion);
    // Reset here so that closing the new dialog ends the program until the user actually
    // postpones.
    Pospuesto = false;
}

// Postponing counts even when the decrement fails: the error is shown, but Pospuesto is set and
// start-up continues.
void FrmActualizacion::CmdPosponer_Click()
{
    // Never below 0: two workstations postponing the last time leave 0, and
    // an offer another one has just renewed keeps its count less this one.
    Consulta q(u"UPDATE DATOS_ACTUALIZACION SET ACTUALIZACION_DISPONIBLE = ACTUALIZACION_DISPONIBLE - 1 "
               u"WHERE ACTUALIZACION_DISPONIBLE > 0"_s);
    if (!q.Ejecutar())
        Mensajes::Mostrar(u"No se pudo registrar la posposición de la actualización: "_s + q.Error().descripcion(),
                          Mensajes::Icono::Exclamacion);
    Pospuesto = true;
    accept();
}

// An updater that is already on disk and matches the published hash is started, and the program
// then ends even if starting it failed.
void FrmActualizacion::CmdDescargar_Click()
{
    const QString ruta = RutaDescarga(ArchivoActualizador);
    if (QFile::exists(ruta)) {
        if (ActualizadorVerificado(ruta)) {
            if (!EjecutarActualizador(ruta))
                Mensajes::Mostrar(u"No se pudo iniciar el gestor de Actualizaciones Automáticas: "_s +
                                      QDir::toNativeSeparators(ruta),
                                  Mensajes::Icono::Exclamacion);
            Terminar();
            return;
        }
        // Unverified or stale: it goes, and the next check fetches it afresh.
        QFile::remove(ruta);
        Mensajes::Mostrar(u"El gestor de Actualizaciones Automáticas descargado no pudo verificarse y se eliminó."_s,
                          Mensajes::Icono::Exclamacion);
    }
    const auto respuesta = Mensajes::Mostrar(
        u"No se ha encontrado el gestor de Actualizaciones Automáticas en la ubicación: \r\n"_s +
            QDir::toNativeSeparators(ruta) + u" \r\n¿Desea realizar la descarga y actualización manualmente?"_s,
        Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo, u"Mensaje"_s);
    // Whatever the answer and whether or not the page opened, the program ends afterwards.
    if (respuesta == Mensajes::Respuesta::Si) {
        // Only a web page: an address from the service never opens a file or
        // a program.
        const QUrl direccion(URLActualizacion.trimmed());
        if (direccion.isValid() && direccion.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)
            (void)Escritorio::Abrir(direccion.toString());
    }
    Terminar();
}

// Pospuesto is set before accept, so the closeEvent or reject that accept can trigger sees it and
// does not call Terminar again.
void FrmActualizacion::Terminar()
{
    Pospuesto = true; // the end is under way; closing must not run it twice
    ModEstandar::TerminarProceso();
    accept();
}

// Escape or the close button ends the program unless the update was postponed; after a
// postponement they simply close the dialog.
void FrmActualizacion::reject()
{
    if (!Pospuesto)
        Terminar();
    else
        QDialog::reject();
}

void FrmActualizacion::closeEvent(QCloseEvent *evento)
{
    if (!Pospuesto)
        Terminar();
    // The close is always accepted; when it was not postponed, Terminar has already started ending
    // the program.
    evento->accept();
}
