// A workstation opening the invoice browser, for the tests that run two at
// once: the pass over the cancellations still in process that runs before
// the window shows, with the real status query. It opens the database the
// environment names (KANTELO_BD_SERVIDOR, _USUARIO, _PASSWORD, _BASE) as the
// login CAJERO on computer KANTELO_EQUIPO, asks the authority at
// KANTELO_DIRECCION_SAT, says "listo" and waits for a line on its input.
// Then it runs the pass and says "consultados n", or "fallo reason"; every
// message the program was shown is said as "mensaje text", and "fin" last.
// Exit code 0 when the pass ran.

#include "BaseDePrueba.h"
#include "EstacionesEnProcesos.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "cancel/RegistroCancelacion.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "pac/Mod_MultiPacCancelacion.h"
#include "sales/browsers/PendientesCancelacion.h"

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
    if (!ConectarEstacion())
        return 2;
    RegistroCancelacion::RegistrarVentanas();
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    ModConsultaCancelacionSAT::DireccionConsultaSAT().guardar(qEnvironmentVariable("KANTELO_DIRECCION_SAT"));
    ModConsultaCancelacionSAT::PausaConsultaSAT().guardar(0);
    if (!EsperarSenal())
        return 3;
    int consultados = 0;
    ErrorBD error;
    const bool ok =
        PendientesCancelacion::Actualizar(ModConsultaCancelacionSAT::ConsultaEstatusSAT, consultados, error);
    Decir(ok ? u"consultados "_s + QString::number(consultados) : u"fallo "_s + error.descripcion());
    for (const MensajesGrabadora::Mensaje &m : mensajes.mensajes())
        Decir(u"mensaje "_s + m.texto);
    Decir(u"fin"_s);
    return ok ? 0 : 1;
}
