// A workstation cancelling documents, or selling at the counter while
// another cancels, for the tests that run two at once. It opens the
// database the environment names (KANTELO_BD_SERVIDOR, _USUARIO,
// _PASSWORD, _BASE) as the login CAJERO on computer KANTELO_EQUIPO, says
// "listo" and waits for a line on its input. Then, by KANTELO_ACCION:
//
// interna: cancels the invoices A-KANTELO_FOLIOS (folios separated by
//   commas) through the cancellation entry, answering Yes to its question;
//   says "inicio n" before each and "resultado n" with the entry's answer
//   (1 or 0) after it.
// solicitud: records the cancellation request of invoice A-KANTELO_FOLIOS
//   (reason 02) and says "agregada", "cambiada" or "fallo reason".
// vender: makes KANTELO_VECES counter sales of three lines of the goods A1,
//   B2 and C3, each said as "folio F" or "fallo n reason".
//
// Every message the program was shown is said as "mensaje text". Exit code
// 0 when everything asked was done.

#include "BaseDePrueba.h"
#include "EstacionesEnProcesos.h"
#include "FabricaTickets.h"

#include "cancel/Mod_Tablas_CancelacionV20.h"
#include "cancel/RegistroCancelacion.h"
#include "cancel/SolicitudCancelacion.h"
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

QList<qint32> Folios()
{
    QList<qint32> folios;
    for (const QString &f : qEnvironmentVariable("KANTELO_FOLIOS").split(u',', Qt::SkipEmptyParts))
        folios << f.trimmed().toInt();
    return folios;
}

int Interna(MensajesGrabadora &mensajes)
{
    int n = 0;
    for (const qint32 folio : Folios()) {
        mensajes.Responder(Mensajes::Respuesta::Si);
        Decir(u"inicio "_s + QString::number(++n));
        const bool r = Mod_Tablas_CancelacionV20::CancelarDocumento(u"A"_s, folio, u"FACTURA"_s);
        Decir(u"resultado "_s + QString::number(n) + (r ? u" 1"_s : u" 0"_s));
    }
    return 0;
}

int Solicitud()
{
    SolicitudCancelacion::Solicitud s;
    s.sucursal = u"S1"_s;
    s.serie = u"A"_s;
    s.folio = Folios().value(0);
    s.motivo = u"02"_s;
    s.uuid = u"6F1C2A6E-0000-4000-8000-000000000126"_s;
    s.total = Decimal(116);
    bool actualizada = false;
    ErrorBD error;
    if (!SolicitudCancelacion::Guardar(s, actualizada, error)) {
        Decir(u"fallo "_s + error.descripcion());
        return 1;
    }
    Decir(actualizada ? u"cambiada"_s : u"agregada"_s);
    return 0;
}

int Vender()
{
    const int veces = qEnvironmentVariableIntValue("KANTELO_VECES");
    int fallos = 0;
    for (int n = 1; n <= veces; ++n) {
        ErrorBD error;
        const qint32 folioTemp = ModMSFlexGrid::NuevoFolioTemporal(Origen::Mostrador, &error);
        const qint32 folio =
            folioTemp > 0 ? ModVentaMostrador::GuardarTicket(crearVentaMostrador(LineasVentaPrueba(3), folioTemp), error)
                          : 0;
        if (folio > 0) {
            Decir(u"folio "_s + QString::number(folio));
        } else {
            Decir(u"fallo "_s + QString::number(n) + u" "_s + error.descripcion());
            ++fallos;
        }
    }
    return fallos == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QTemporaryDir temporal;
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    UsarAjustesDePrueba();
    MensajesGrabadora mensajes;
    if (!ConectarEstacion())
        return 2;
    RegistroCancelacion::RegistrarVentanas();
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    if (!EsperarSenal())
        return 3;
    const QString accion = qEnvironmentVariable("KANTELO_ACCION");
    const int codigo = accion == u"interna"_s     ? Interna(mensajes)
                       : accion == u"solicitud"_s ? Solicitud()
                       : accion == u"vender"_s    ? Vender()
                                                  : 4;
    for (const MensajesGrabadora::Mensaje &m : mensajes.mensajes())
        Decir(u"mensaje "_s + m.texto);
    return codigo;
}
