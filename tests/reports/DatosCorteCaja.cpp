/*
 * Builds the till-close day of DatosCorteCaja::Dia. Tickets are saved through the counter sale's
 * save, the till income through ModCaja::GuardarIngreso and invoice payments through
 * DatosCobranza::Pago, and each is then redated or flagged by direct UPDATEs. Mundo compares every
 * returned folio with the one it expects, so the steps must yield folios 1 to 9 in exactly the
 * written order. The file-level Juan holds the customer ID that Venta attaches to each ticket, so
 * Mundo stores it before the first sale.
 */
#include "DatosCorteCaja.h"

#include "DatosCobranza.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTerceros.h"
#include "FabricaTickets.h"

#include "core/db/Conexion.h"
#include "sales/cash/ModCaja.h"

using namespace Qt::StringLiterals;

namespace DatosCorteCaja {

namespace {

// Stays 0 until Mundo stores the new customer's ID.
qint32 Juan = 0;

// The day offset moves off Dia, so Hora(0, 0, 0, 1) is 00:00 on 11 March 2026.
QDateTime Hora(int h, int m = 0, int s = 0, int dias = 0)
{
    return QDateTime(Dia.addDays(dias), QTime(h, m, s));
}

// A sale of one line through the checkout's own save, paid as given
// (cash, card, vouchers, other), then placed in its branch and time.
qint32 Venta(const QString &precio, const std::array<const char16_t *, 4> &pagos, const QDateTime &fecha,
             const QString &sucursal = u"S1"_s)
{
    // Static, so the temporary number keeps rising across calls: the first sale gets 701, the next
    // 702.
    static int temporal = 700;
    LineaVentaPrueba l;
    l.articulo = u"A1"_s;
    l.descripcion = u"ARTICULO A1"_s;
    l.precio = precio;
    ModVentaMostrador::TicketCapturado t = crearVentaMostrador({l}, ++temporal, Juan);
    // Amounts go in the order cash, card, vouchers, other, each parsed from text such as u"200".
    for (int i = 0; i < 4; ++i)
        t.pagos[i] = Decimal::Leer(QString::fromUtf16(pagos[i]));
    const qint32 folio = crearTicket(t);
    // Returns 0 when either the save or the redating UPDATE fails, which makes Mundo's folio
    // checks fail.
    if (folio > 0 && Ejecutar(u"UPDATE TICKET SET FECHA = ?, SUCURSAL = ? WHERE FOLIO = ?"_s, {fecha, sucursal, folio}))
        return folio;
    return 0;
}

bool Mundo()
{
    FabricaCfdi::EsquemaCfdi();
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    if (!Ejecutar(u"DELETE FROM SUCURSALES"_s) ||
        !Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, IVA) VALUES ('S1', 'Matriz', 16), "
                  u"('S2', ?, 16)"_s,
                  {Norte}) ||
        !Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s) ||
        !Ejecutar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) "
                  u"VALUES ('AC', 'ABONO DE CLIENTE', 0, 'AC')"_s))
        return false;
    DatosCliente juan;
    juan.nombre = u"JUAN PEREZ"_s;
    juan.rfc = u"PEJJ800101AB1"_s;
    const qint32 j = crearCliente(juan);
    Juan = j;
    // Three invoices of 1000 each at 08:00 give the first payment below something to settle.
    if (j == 0 || !crearFactura(j, u"S1"_s, u"A"_s, 1, u"1000"_s, u"1000"_s, Hora(8)) ||
        !crearFactura(j, u"S1"_s, u"A"_s, 2, u"1000"_s, u"1000"_s, Hora(8)) ||
        !crearFactura(j, u"S1"_s, u"A"_s, 3, u"1000"_s, u"1000"_s, Hora(8)))
        return false;
    ModCaja::Ingreso ingreso;
    ingreso.sucursal = u"S1"_s;
    ingreso.almacen = 1;
    ingreso.importe = Decimal::Leer(u"500"_s);
    ErrorBD error;
    // Ticket 1 pays 200 cash for a price of 100, which the header lists as 100 change.
    const bool ok = Venta(u"100"_s, {u"200", u"0", u"0", u"0"}, Hora(9)) == 1 &&
                    Venta(u"150"_s, {u"0", u"150", u"0", u"0"}, Hora(9, 10)) == 2 &&
                    Venta(u"120"_s, {u"50", u"70", u"0", u"0"}, Hora(9, 20)) == 3 &&
                    Venta(u"80"_s, {u"50", u"0", u"50", u"0"}, Hora(9, 30)) == 4 &&
                    Ejecutar(u"UPDATE TICKET SET CAMBIO = 0 WHERE FOLIO = 4"_s) &&
                    Venta(u"60"_s, {u"60", u"0", u"0", u"0"}, Hora(9, 40)) == 5 &&
                    Ejecutar(u"UPDATE TICKET SET CANCELADA = 1 WHERE FOLIO = 5"_s) &&
                    ModCaja::GuardarIngreso(ingreso, error) == 6 &&
                    Ejecutar(u"UPDATE TICKET SET FECHA = ? WHERE FOLIO = 6"_s, {Hora(7)}) &&
                    DatosCobranza::Pago(j, {{u"A-1"_s, u"100"_s}, {u"A-2"_s, u"100"_s}, {u"A-3"_s, u"100"_s}}, Hora(12)) &&
                    DatosCobranza::Pago(j, {{u"A-1"_s, u"40"_s}}, Hora(12)) &&
                    Ejecutar(u"UPDATE PAGOS SET STATUS = 'C' WHERE FOLIOPAG = 2"_s) &&
                    Venta(u"25"_s, {u"25", u"0", u"0", u"0"}, Hora(0, 0, 0, 1)) == 7;
    if (!ok) {
        // The description shown is the error that GuardarIngreso filled.
        qWarning() << "corte de caja:" << error.descripcion();
        return false;
    }
    // S2's tickets are saved as SUPERVISOR, and the session user returns to CAJERO afterwards.
    ModEstandar::UsuarioSesion = u"SUPERVISOR"_s;
    // Ticket 8 is dated 23:59:30 and saved before ticket 9 at 15:00, so folio order differs from
    // time order.
    const bool norte = Venta(u"30"_s, {u"30", u"0", u"0", u"0"}, Hora(23, 59, 30), u"S2"_s) == 8 &&
                       Venta(u"40"_s, {u"0", u"0", u"40", u"0"}, Hora(15), u"S2"_s) == 9;
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    return norte;
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"cortecaja"_s, Mundo);
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    return ok;
}

} // namespace DatosCorteCaja
