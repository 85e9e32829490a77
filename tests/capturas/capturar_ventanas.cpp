// Shows the start-up window and the main window on a real display (Xvfb)
// and saves a picture of the whole screen with each, so a reviewer can see
// them as users do. Run by scripts/capturas.sh; not a test of its own.

#include "core/common/Ajustes.h"
#include "core/common/EtiquetaBoton.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmSplash.h"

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
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(salida);

    // A workstation of its own: data folder and settings in a temporary place.
    QTemporaryDir lugar;
    qputenv("KANTELO_DATOS", lugar.path().toUtf8());
    Ajustes::UsarArchivo(lugar.filePath(QStringLiteral("ajustes.ini")));
    Ajustes::Almacen().setValue(QStringLiteral("Servicios/DireccionPruebaInternet"), QString());
    using namespace ModValidaAltaAteb;
    GuardarRegistro(Clave::Server, ModEstandar::ServidorLocal);
    GuardarRegistro(Clave::Database, QStringLiteral("VELDRANO"));
    GuardarRegistro(Clave::CopyRegC, QStringLiteral("FERRETERIA LA PALOMA"));
    GuardarRegistro(Clave::sRFC, QStringLiteral("FPA010101AB1"));
    ModEstandar::NombreContribuyente = QStringLiteral("FERRETERIA LA PALOMA");
    ModEstandar::RFCContribuyente = QStringLiteral("FPA010101AB1");
    if (Zorvat::CrearBaseSiFalta(ModEstandar::ServidorLocal, {}, {}, QStringLiteral("VELDRANO")) ==
            Zorvat::ResultadoCreacion::Fallo ||
        !AbrirConexionYActualizarVarsis(ModEstandar::ServidorLocal, {}, {}, QStringLiteral("VELDRANO"))) {
        QTextStream(stderr) << "No se pudo preparar la base de datos\n";
        return 1;
    }
    ModEstandar::TerminarAplicacion();

    frmSplash splash;
    splash.Form_Load();
    if (ModEstandar::ProcesoTerminado)
        return 1;
    splash.show();
    splash.txtUserName->setText(QStringLiteral("ADMIN"));
    splash.txtPassword->setFocus();
    bool ok = Capturar(QDir(salida).filePath(QStringLiteral("inicio.png")));

    splash.txtPassword->setText(QStringLiteral("QUTRO"));
    QTest::mouseClick(splash.lblAceptar, Qt::LeftButton);
    if (!ModEstandar::VentanaPrincipal) {
        QTextStream(stderr) << "No se abrió la ventana principal\n";
        return 1;
    }
    // No window manager runs under Xvfb to maximise it: do what it would.
    ModEstandar::VentanaPrincipal->setGeometry(QApplication::primaryScreen()->availableGeometry());
    ok = Capturar(QDir(salida).filePath(QStringLiteral("principal.png"))) && ok;
    delete ModEstandar::VentanaPrincipal.data();
    return ok ? 0 : 1;
}
