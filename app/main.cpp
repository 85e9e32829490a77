#include "Subsistemas.h"
#include "core/base/Letras.h"
#include "core/base/Memoria.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/Sesion.h"
#include "core/shell/Traducciones.h"
#include "core/shell/frmSplash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Memoria::ConservarLiberada();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zorvat"));
    QApplication::setApplicationName(QStringLiteral("Kantelo"));
    QApplication::setApplicationVersion(QStringLiteral(KANTELO_VERSION));
    // Without the catalog Qt's own buttons stay in English; the run goes on.
    (void)Traducciones::Instalar();
    // The start-up window ends the run when it closes; the main window
    // lives on its own until then.
    QApplication::setQuitOnLastWindowClosed(false);
    Letras::Instalar();
    Subsistemas::Registrar();

    int codigo = 0;
    {
        frmSplash splash;
        splash.Form_Load();
        if (!ModEstandar::ProcesoTerminado) {
            splash.show();
            codigo = app.exec();
        }
        delete ModEstandar::VentanaPrincipal.data();
    }
    return ModEstandar::ProcesoTerminado ? ModEstandar::CodigoSalida : codigo;
}
