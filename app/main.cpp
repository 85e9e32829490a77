#include "core/common/frmErrores.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/PasosEsquema.h"

#include <QApplication>
#include <QTextStream>

// Until the start-up window exists, the program opens its embedded
// database (creating it on the first run), brings it to the current schema
// and reports where it stands.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zorvat"));
    QApplication::setApplicationName(QStringLiteral("Kantelo"));

    ModEstandar::ServidorBD = ModEstandar::ServidorLocal;
    ErrorBD error;
    const Zorvat::ResultadoCreacion creacion =
        Zorvat::CrearBaseSiFalta(ModEstandar::ServidorBD, {}, {}, ModEstandar::BaseDatos, &error);
    if (creacion == Zorvat::ResultadoCreacion::Fallo ||
        !Zorvat::AbrirConexionBD(ModEstandar::ServidorBD, {}, {}, ModEstandar::BaseDatos)) {
        frmErrores ventana;
        if (error.hay())
            ventana.Errores = error;
        ventana.strEn = QStringLiteral("Apertura de la base de datos");
        ventana.exec();
        ModEstandar::TerminarAplicacion();
        return 1;
    }
    ModEstandar::EjecutarPasosEsquema();
    QTextStream(stdout) << "Kantelo: base de datos lista en " << ModEstandar::CarpetaDatos() << '\n';
    ModEstandar::TerminarAplicacion();
    return 0;
}
