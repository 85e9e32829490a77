// A workstation selling at the counter in a loop, for the tests that run
// several at once or kill one in the middle of a save. It opens the
// database the environment names (KANTELO_BD_SERVIDOR, _USUARIO,
// _PASSWORD, _BASE) as the login CAJERO on computer KANTELO_EQUIPO, says
// "listo" and waits for a line on its input, then makes KANTELO_VECES
// sales of ten lines, each with its own capture number and VAT on every
// line, and saves each through the checkout's save. Before each save it
// prints "inicio n", after it "folio F" or "fallo n reason". Exit code 0
// when every save was stored.

#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "FabricaTickets.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "sales/pos/GuardadoTicket.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void Decir(const QString &linea)
{
    std::printf("%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QTemporaryDir temporal;
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    UsarAjustesDePrueba();
    MensajesGrabadora mensajes;
    if (!Zorvat::AbrirConexionBD(qEnvironmentVariable("KANTELO_BD_SERVIDOR"), qEnvironmentVariable("KANTELO_BD_USUARIO"),
                                 qEnvironmentVariable("KANTELO_BD_PASSWORD"), qEnvironmentVariable("KANTELO_BD_BASE")))
        return 2;
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    Decir(u"listo"_s);
    char senal[8];
    if (!std::fgets(senal, sizeof senal, stdin))
        return 3;

    const int veces = qEnvironmentVariableIntValue("KANTELO_VECES");
    int fallos = 0;
    for (int n = 1; n <= veces; ++n) {
        ErrorBD error;
        const qint32 folioTemp = ModMSFlexGrid::NuevoFolioTemporal(Origen::Mostrador, &error);
        if (folioTemp <= 0) {
            Decir(u"fallo "_s + QString::number(n) + u" "_s + error.descripcion());
            ++fallos;
            continue;
        }
        const ModVentaMostrador::TicketCapturado venta = crearVentaMostrador(LineasVentaPrueba(10), folioTemp);
        Decir(u"inicio "_s + QString::number(n));
        const qint32 folio = ModVentaMostrador::GuardarTicket(venta, error);
        if (folio > 0) {
            Decir(u"folio "_s + QString::number(folio));
        } else {
            Decir(u"fallo "_s + QString::number(n) + u" "_s + error.descripcion());
            ++fallos;
        }
    }
    for (const QString &texto : mensajes.textos())
        Decir(u"mensaje "_s + texto);
    return fallos == 0 && mensajes.textos().isEmpty() ? 0 : 1;
}
