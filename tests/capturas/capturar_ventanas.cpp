// Runs a first start on a real display (Xvfb): the first-run window, the
// sign-in, the main window and the company settings, and saves a picture of
// the whole screen with each, so a reviewer can see them as users do. Run by scripts/capturas.sh; not a test of its own.

#include "core/base/Ajustes.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAlta.h"
#include "core/shell/frmSplash.h"

#include "Subsistemas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

bool Capturar(const QString &archivo)
{
    QTest::qWait(600); // let the window manager-less server paint
    const QPixmap pantalla = QApplication::primaryScreen()->grabWindow(0);
    const bool ok = pantalla.save(archivo);
    QTextStream(stdout) << (ok ? "Guardada: " : "No se pudo guardar: ") << archivo << '\n';
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kantelo"));
    QApplication::setApplicationVersion(QStringLiteral(KANTELO_VERSION));
    Subsistemas::Registrar();
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(salida);

    // A workstation of its own: data folder and settings in a temporary place.
    QTemporaryDir lugar;
    qputenv("KANTELO_DATOS", lugar.path().toUtf8());
    Ajustes::UsarArchivo(lugar.filePath(QStringLiteral("ajustes.ini")));
    Ajustes::Almacen().setValue(QStringLiteral("Servicios/DireccionPruebaInternet"), QString());
    // No one is there to answer a message box: each is printed and answered.
    MensajesGrabadora mensajes;
    // The first run: the first-run window, filled in and accepted as a user would.
    bool ok = true;
    ModValidaAltaAteb::MostrarVentanaAlta = [&](frmAlta &ventana) {
        ventana.show();
        ventana.txtRFC->setText(QStringLiteral("FPA010101AB1"));
        ventana.txtanombrede->setText(QStringLiteral("FERRETERIA LA PALOMA"));
        ventana.txtDireccion->setText(QStringLiteral("AV. JUAREZ"));
        ventana.txtNumExterior->setText(QStringLiteral("10"));
        ventana.txtColonia->setText(QStringLiteral("CENTRO"));
        ventana.txtCiudad->setText(QStringLiteral("PUEBLA"));
        ventana.txtDelegacion->setText(QStringLiteral("PUEBLA"));
        ventana.txtEstado->setText(QStringLiteral("PUEBLA"));
        ventana.txtPais->setText(QStringLiteral("MEXICO"));
        ventana.txtCodigoPostal->setText(QStringLiteral("72000"));
        ventana.txtEmail->setText(QStringLiteral("ventas@lapaloma.mx"));
        ok = Capturar(QDir(salida).filePath(QStringLiteral("alta.png"))) && ok;
        QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    };

    frmSplash splash;
    splash.Form_Load();
    if (ModEstandar::ProcesoTerminado)
        return 1;
    splash.show();
    splash.txtUserName->setText(QStringLiteral("ADMIN"));
    splash.txtPassword->setFocus();
    ok = Capturar(QDir(salida).filePath(QStringLiteral("inicio.png"))) && ok;

    splash.txtPassword->setText(QStringLiteral("QUTRO"));
    QTest::mouseClick(splash.lblAceptar, Qt::LeftButton);
    if (!ModEstandar::VentanaPrincipal) {
        QTextStream(stderr) << "No se abrió la ventana principal\n";
        return 1;
    }
    // No window manager runs under Xvfb to maximise it: do what it would.
    ModEstandar::VentanaPrincipal->setGeometry(QApplication::primaryScreen()->availableGeometry());
    ok = Capturar(QDir(salida).filePath(QStringLiteral("principal.png"))) && ok;
    // The company settings the administrator completes after the first run.
    QTest::mouseClick(ModEstandar::VentanaPrincipal->Botones[0], Qt::LeftButton);
    ok = Capturar(QDir(salida).filePath(QStringLiteral("empresa.png"))) && ok;
    delete ModEstandar::VentanaPrincipal.data();
    for (const QString &texto : mensajes.textos())
        QTextStream(stderr) << "Mensaje: " << texto << '\n';
    return ok && mensajes.mensajes().isEmpty() ? 0 : 1;
}
