// A workstation taking customer payments, or cancelling one, for the tests
// that run two at once. It opens the database the environment names
// (KANTELO_BD_SERVIDOR, _USUARIO, _PASSWORD, _BASE) as the login CAJERO on
// computer KANTELO_EQUIPO.
//
// KANTELO_ACCION=pagar: lists the open invoices of customer KANTELO_CLIENTE,
// says "listo", waits for a line on its input, then records KANTELO_VECES
// payments of KANTELO_IMPORTE on the first invoice listed, as the clerk
// would: before each it says "inicio n", after it "folio F". A payment
// refused because the balance changed is said as "rechazo n reason"; with
// KANTELO_REINTENTAR=1 the clerk then searches again and retries it.
//
// KANTELO_ACCION=cancelar: says "listo", waits for a line, says "inicio 1",
// cancels payment KANTELO_FOLIO and says "cancelado" or "ya cancelado".
//
// Exit code 0 when everything asked was done.

#include "BaseDePrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "sales/cash/ModAbonos.h"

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

bool EsperarSenal()
{
    char senal[8];
    return std::fgets(senal, sizeof senal, stdin) != nullptr;
}

QList<ModEstandar::FacturaAbono> Listar(qint32 cliente, const Decimal &importe)
{
    ErrorBD error;
    QList<ModEstandar::FacturaAbono> facturas =
        ModAbonos::LeerFacturasAbono(cliente, error).value_or(QList<ModEstandar::FacturaAbono>{});
    if (!facturas.isEmpty())
        facturas.first().abono = importe;
    return facturas;
}

int Pagar()
{
    const qint32 cliente = qEnvironmentVariableIntValue("KANTELO_CLIENTE");
    const Decimal importe = Decimal::Leer(qEnvironmentVariable("KANTELO_IMPORTE"));
    const int veces = qEnvironmentVariableIntValue("KANTELO_VECES");
    const bool reintentar = qEnvironmentVariableIntValue("KANTELO_REINTENTAR") == 1;
    ModAbonos::PagoCapturado pago;
    pago.sucursal = u"S1"_s;
    pago.almacen = 1;
    pago.cliente = cliente;
    pago.formaPago = u"EFECTIVO"_s;
    pago.facturas = Listar(cliente, importe);
    Decir(u"listo"_s);
    if (!EsperarSenal())
        return 3;
    int fallos = 0;
    for (int n = 1; n <= veces;) {
        Decir(u"inicio "_s + QString::number(n));
        ErrorBD error;
        const qint32 folio = ModAbonos::GuardarPago(pago, error);
        if (folio > 0) {
            Decir(u"folio "_s + QString::number(folio));
            ++n;
        } else {
            Decir(u"rechazo "_s + QString::number(n) + u" "_s + error.descripcion());
            if (!reintentar || !error.descripcion().contains(u"cambió"_s)) {
                ++fallos;
                ++n;
            }
        }
        pago.facturas = Listar(cliente, importe);
    }
    return fallos == 0 ? 0 : 1;
}

int Cancelar()
{
    const qint32 folio = qEnvironmentVariableIntValue("KANTELO_FOLIO");
    Decir(u"listo"_s);
    if (!EsperarSenal())
        return 3;
    Decir(u"inicio 1"_s);
    ErrorBD error;
    switch (ModAbonos::CancelarAbono(folio, error)) {
    case ModAbonos::Cancelacion::Cancelado:
        Decir(u"cancelado"_s);
        return 0;
    case ModAbonos::Cancelacion::YaCancelado:
        Decir(u"ya cancelado"_s);
        return 1;
    case ModAbonos::Cancelacion::Fallo:
        break;
    }
    Decir(u"fallo "_s + error.descripcion());
    return 1;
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
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    ModEstandar::AlmacenUsuario = 1;
    const int codigo = qEnvironmentVariable("KANTELO_ACCION") == u"cancelar"_s ? Cancelar() : Pagar();
    for (const QString &texto : mensajes.textos())
        Decir(u"mensaje "_s + texto);
    return mensajes.textos().isEmpty() ? codigo : 1;
}
