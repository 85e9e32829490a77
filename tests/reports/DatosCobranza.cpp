/*
 * Builds the collections test database: two customers, five invoices of branch S1, three cash-box
 * payments saved through ModAbonos::GuardarPago and three payment receipts written through
 * FabricaPagos. Each of these is then adjusted by direct SQL so its dates, cancellations and
 * customers match the header's table. Mundo runs every step as one short-circuit && chain, so the
 * first failing step skips the rest and makes preparation fail. Invoices must exist before Pago
 * reads their SALDO, and Pago is shared with the till data, which pays its own invoices through
 * it.
 */
#include "DatosCobranza.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTerceros.h"

#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "sales/cash/ModAbonos.h"

using namespace Qt::StringLiterals;

namespace DatosCobranza {

namespace {

// All dates fall in 2026 and seconds default to 0, e.g. Dia(2, 11, 23, 59, 30) is 11 February 2026
// 23:59:30.
QDateTime Dia(int mes, int dia, int hora, int minuto = 0, int segundo = 0)
{
    return QDateTime(QDate(2026, mes, dia), QTime(hora, minuto, segundo));
}

FabricaPagos::Relacionado Documento(const QString &serie, int folio, const QString &antes, const QString &pagado,
                                    int control)
{
    FabricaPagos::Relacionado d;
    d.control = control;
    d.serieF = serie;
    d.folioF = folio;
    // The ID is built from series and folio, so "A" and 1 give "UUID-A1" and each related document
    // gets its own value.
    d.idDocumento = u"UUID-"_s + serie + QString::number(folio);
    d.saldoAnterior = antes;
    d.pagado = pagado;
    // The balance left is derived rather than passed: 250 before and 100 paid leave 150, as P-1
    // shows for A-1.
    d.saldoInsoluto = (Decimal::Leer(antes) - Decimal::Leer(pagado)).Texto();
    d.impuestos = {};
    return d;
}

// Each step runs only if the previous one succeeded; the receipt's row gets its customer,
// cancelled flag and address, and then a stamp row whose UUID is "UUID-P" plus the folio.
bool Recibo(int folio, qint32 cliente, const QString &nombre, const QList<FabricaPagos::Pago> &pagos,
            bool cancelado = false)
{
    FabricaPagos::Recibo r;
    r.serie = u"P"_s;
    r.folio = folio;
    r.nombre = nombre;
    r.pagos = pagos;
    r.totales = {};
    // The UPDATE matches by FOLIO alone; every receipt made here is series P with its own folio, 1
    // to 3.
    return FabricaPagos::Insertar(r) &&
           Ejecutar(u"UPDATE PAGOS_FAC SET CLIENTE = ?, CANCELADA = ?, DIRECCION = 'CALLE 1' WHERE FOLIO = ?"_s,
                    {QString::number(cliente), cancelado ? 1 : 0, folio}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('P', ?, ?)"_s,
                    {folio, QString(u"UUID-P"_s + QString::number(folio))});
}

FabricaPagos::Pago PagoRecibo(int partida, const QDateTime &fecha, const QList<FabricaPagos::Relacionado> &docs)
{
    FabricaPagos::Pago p;
    p.partida = partida;
    // Control mirrors the line number, so payment 1 of a receipt has control 1.
    p.control = partida;
    p.fecha = fecha;
    p.relacionados = docs;
    p.impuestos = {};
    return p;
}

bool Mundo()
{
    FabricaCfdi::EsquemaCfdi();
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    DatosCliente juan;
    juan.nombre = Juan;
    juan.rfc = u"PEJJ800101AB1"_s;
    DatosCliente maria;
    maria.nombre = Maria;
    maria.rfc = u"LOMM800101AB1"_s;
    const qint32 j = crearCliente(juan);
    const qint32 m = crearCliente(maria);
    const auto factura = [](qint32 cliente, const QString &nombre, const QString &serie, int folio,
                            const QString &total, const QDateTime &fecha) {
        // Each invoice is created in branch S1 with the total passed twice, then gets its name and
        // address written straight onto its FACTURAS row.
        return crearFactura(cliente, u"S1"_s, serie, folio, total, total, fecha) &&
               Ejecutar(u"UPDATE FACTURAS SET NOMBRE = ?, DIRECCION = 'CALLE 1' WHERE SERIE = ? AND FOLIO = ?"_s,
                        {nombre, serie, folio});
    };
    // A customer ID of 0 or less means crearCliente failed, and the chain stops before touching
    // any table.
    return j > 0 && m > 0 && Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, IVA) VALUES ('S1', 'Matriz', 16)"_s) &&
           Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('S1', '1', 'Matriz')"_s) &&
           Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s) &&
           Ejecutar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) "
                    u"VALUES ('AC', 'ABONO DE CLIENTE', 0, 'AC')"_s) &&
           factura(j, Juan, u"A"_s, 1, u"500"_s, Dia(2, 5, 9)) && factura(j, Juan, u"B"_s, 1, u"100"_s, Dia(2, 5, 10)) &&
           factura(m, Maria, u"A"_s, 2, u"300"_s, Dia(2, 6, 9)) && factura(m, Maria, u"C"_s, 1, u"80"_s, Dia(2, 7, 9)) &&
           factura(j, Juan, u"A"_s, 3, u"70"_s, Dia(2, 5, 11)) &&
           Ejecutar(u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 3"_s) &&
           Pago(j, {{u"A-1"_s, u"200"_s}, {u"B-1"_s, u"100"_s}}, Dia(2, 8, 10)) &&
           Pago(j, {{u"A-1"_s, u"50"_s}}, Dia(2, 9, 10)) && Pago(m, {{u"A-2"_s, u"10"_s}}, Dia(2, 9, 11)) &&
           Ejecutar(u"UPDATE PAGOS SET STATUS = 'C' WHERE FOLIOPAG = 3"_s) &&
           Recibo(1, j, Juan,
                  {PagoRecibo(1, Dia(2, 10, 10), {Documento(u"A"_s, 1, u"250"_s, u"100"_s, 1)}),
                   PagoRecibo(2, Dia(2, 11, 23, 59, 30), {Documento(u"A"_s, 2, u"300"_s, u"300"_s, 2)})}) &&
           Recibo(2, m, Maria, {PagoRecibo(1, Dia(2, 10, 12), {Documento(u"C"_s, 1, u"80"_s, u"80"_s, 1)})}, true) &&
           Recibo(3, m, Maria, {PagoRecibo(1, Dia(2, 12, 9), {Documento(u"Z"_s, 9, u"80"_s, u"30"_s, 1)})});
}

} // namespace

// A payment through the cash box's own save, dated afterwards.
bool Pago(qint32 cliente, const QList<std::pair<QString, QString>> &abonos, const QDateTime &fecha)
{
    ModAbonos::PagoCapturado p;
    p.sucursal = u"S1"_s;
    p.almacen = 1;
    p.cliente = cliente;
    p.formaPago = u"EFECTIVO"_s;
    for (const auto &[documento, abono] : abonos) {
        ModEstandar::FacturaAbono f;
        // "A-1" splits at the hyphen into series A and folio 1; a non-numeric folio becomes 0.
        f.serie = documento.section(u'-', 0, 0);
        f.folio = documento.section(u'-', 1, 1).toInt();
        f.sucursal = u"S1"_s;
        // The balance is read from the invoice's stored SALDO at call time, so the invoice must
        // already exist.
        f.saldo = ModEstandar::LeerImporte(
            Valor(u"SELECT SALDO FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"_s, {f.serie, f.folio}), 4);
        f.abono = Decimal::Leer(abono);
        p.facturas.append(f);
    }
    ErrorBD error;
    const qint32 folio = ModAbonos::GuardarPago(p, error);
    // Only a folio above 0 counts as saved; otherwise the save's error text is logged and false is
    // returned.
    if (folio <= 0)
        qWarning() << "pago no guardado:" << error.descripcion();
    // The saved row's FECHA is replaced by the requested date, matched by the folio that the save
    // returned.
    return folio > 0 && Ejecutar(u"UPDATE PAGOS SET FECHA = ? WHERE FOLIOPAG = ?"_s, {fecha, folio});
}

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // The session globals are set after preparation whatever it returned, so tests see the same
    // user, machine and taxpayer.
    const bool ok = base.PrepararConPasos(motor, u"cobranza"_s, Mundo);
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    return ok;
}

qint32 Cliente(const QString &nombre)
{
    // Matched by CONTRIBUYENTE against the full name, e.g. Juan's "JUAN PEREZ".
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}).toInt();
}

} // namespace DatosCobranza
