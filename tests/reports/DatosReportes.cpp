/*
 * Builds the sales-reports world and offers Documento and Cliente to tests that add documents of
 * their own. Preparar hands Mundo to PrepararConPasos for the "reportes" base. Mundo creates the
 * CFDI schema, leaves S1 as the only branch and creates two customers. It then inserts four
 * invoices, one credit note and their electronic UUIDs, and makes four tickets. Documento derives
 * subtotal and tax from a total that includes 16 % VAT. Linea and LineaTicket derive each line's
 * amount from quantity times price. Session user and workstation are set before the tickets are
 * made and again after preparation.
 */
#include "DatosReportes.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTerceros.h"
#include "FabricaTickets.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace DatosReportes {

namespace {

FabricaCfdi::Linea Linea(int partida, const QString &cantidad, const QString &precio, const QVariant &costo)
{
    FabricaCfdi::Linea l;
    l.partida = partida;
    l.control = partida;
    l.cantidad = cantidad;
    l.precio = precio;
    // The amount is quantity times price, e.g. Linea(2, "2", "20", "5") gives 40. The control
    // number repeats the partida.
    l.importe = (Decimal::Leer(cantidad) * Decimal::Leer(precio)).Texto();
    l.costo = costo;
    l.impuestos = {};
    return l;
}

LineaVentaPrueba LineaTicket(const QString &articulo, const QString &cantidad, const QString &precio,
                             const QString &costo, const QString &descuento = u"0"_s)
{
    LineaVentaPrueba l;
    l.articulo = articulo;
    l.descripcion = u"ARTICULO "_s + articulo;
    l.cantidad = cantidad;
    l.precio = precio;
    l.costo = costo;
    l.descuento = descuento;
    // The tax base is quantity times price with the discount not taken off. For 2 × 10 that is
    // base 20 and VAT 3.2.
    const Decimal importe = Decimal::Leer(cantidad) * Decimal::Leer(precio);
    ImpuestoPrueba iva;
    iva.base = importe.Texto();
    iva.importe = (importe * Decimal::Leer(u"0.16"_s)).Texto();
    l.impuestos = {iva};
    return l;
}

bool Ticket(const QList<LineaVentaPrueba> &lineas, qint32 cliente, int folioTemp, const QDateTime &fecha)
{
    // A folio of 0 or less counts as failure. Otherwise the ticket's stored date is replaced by
    // the one asked for.
    const qint32 folio = crearTicket(crearVentaMostrador(lineas, folioTemp, cliente));
    return folio > 0 && Ejecutar(u"UPDATE TICKET SET FECHA = ? WHERE FOLIO = ?"_s, {fecha, folio});
}

bool Mundo()
{
    FabricaCfdi::EsquemaCfdi();
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    // Deleting first leaves S1 as the only branch.
    if (!Ejecutar(u"DELETE FROM SUCURSALES"_s) ||
        !Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, SERIEFACTURA, SERIENOTACREDITO, IVA) "
                  u"VALUES ('S1', 'Matriz', 'F', 'NC', 16)"_s))
        return false;
    DatosCliente juan;
    juan.nombre = Juan;
    juan.rfc = u"PEJJ800101AB1"_s;
    DatosCliente maria;
    maria.nombre = Maria;
    maria.rfc = u"LOMM800101AB1"_s;
    const qint32 j = crearCliente(juan);
    const qint32 m = crearCliente(maria);
    // A zero ID from crearCliente stops the build.
    if (j == 0 || m == 0)
        return false;
    const QDate febrero5(2026, 2, 5);
    const auto dia = [](const QDate &d, int h, int min = 0) { return QDateTime(d, QTime(h, min)); };
    // The steps run in order and stop at the first failure. F-3 is cancelled through the last
    // argument, and F-2 carries a fractional second.
    return Documento(u"FACTURAS"_s, u"F"_s, 1, j, Juan, u"2026-02-05 00:00:00"_s, u"116"_s,
                     {Linea(1, u"1"_s, u"60"_s, u"20"_s), Linea(2, u"2"_s, u"20"_s, u"5"_s)}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('F', 1, 'UUID-F1')"_s) &&
           Documento(u"FACTURAS"_s, u"F"_s, 2, m, Maria, u"2026-02-05 23:59:59.5"_s, u"232"_s, {}) &&
           Documento(u"FACTURAS"_s, u"F"_s, 3, j, Juan, u"2026-02-06 00:00:00"_s, u"580"_s,
                     {Linea(1, u"5"_s, u"100"_s, u"80"_s)}, true) &&
           Documento(u"FACTURAS"_s, u"F"_s, 4, m, Maria, u"2026-03-01 10:00:00"_s, u"1.16"_s,
                     {Linea(1, u"3"_s, u"0.1"_s, u"0.1"_s), Linea(2, u"3"_s, u"0.1"_s, u"0.1"_s),
                      Linea(3, u"3"_s, u"0.1"_s, u"0.1"_s)}) &&
           Documento(u"NOTASCRED"_s, u"NC"_s, 1, j, Juan, u"2026-02-05 12:00:00"_s, u"58"_s,
                     {Linea(1, u"1"_s, u"50"_s, u"10"_s)}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES ('NC', 1, 'UUID-NC1')"_s) &&
           Ticket({LineaTicket(u"A1"_s, u"2"_s, u"10"_s, u"10"_s, u"0.5"_s),
                   LineaTicket(u"B2"_s, u"1"_s, u"15"_s, u"15"_s, u"0.5"_s)},
                  j, 901, dia(febrero5, 10)) &&
           Ticket({LineaTicket(u"C3"_s, u"1"_s, u"100"_s, u"0"_s)}, m, 902, dia(febrero5.addDays(1), 9)) &&
           Ejecutar(u"UPDATE DETTICKET SET COSTO = NULL WHERE FOLIO = 2"_s) &&
           Ejecutar(u"UPDATE TICKET SET CANCELADA = 1 WHERE FOLIO = 2"_s) &&
           Ticket({LineaTicket(u"A1"_s, u"1"_s, u"10"_s, u"10"_s)}, 99999, 903, dia(febrero5, 11)) &&
           crearTicket(DatosTicket{.folio = 4, .importe = u"50"_s, .idCliente = j, .fecha = dia(febrero5, 12)});
}

} // namespace

bool Documento(const QString &tabla, const QString &serie, int folio, qint32 cliente, const QString &nombre,
               const QString &fecha, const QString &total, const QList<FabricaCfdi::Linea> &lineas,
               bool cancelada)
{
    FabricaCfdi::Documento d;
    d.tabla = tabla;
    // Any table other than FACTURAS takes its lines from DETNCRED.
    d.tablaLineas = tabla == u"FACTURAS"_s ? u"DETFAC"_s : u"DETNCRED"_s;
    d.serie = serie;
    d.folio = folio;
    d.fecha = fecha;
    d.nombre = nombre;
    d.cliente = QString::number(cliente);
    d.cancelada = cancelada ? 1 : 0;
    const Decimal t = Decimal::Leer(total);
    // The subtotal is the total divided by 1.16 at 2 decimals, and the tax is the rest. 116 gives
    // 100.00 and 16.00; 58 gives 50.00 and 8.00; 1.16 gives 1.00 and 0.16.
    const Decimal subtotal = t.Dividir(Decimal::Leer(u"1.16"_s), 2);
    d.subtotal = subtotal.Texto();
    d.totalTrasladados = (t - subtotal).Texto();
    d.total = t.Texto();
    d.lineas = lineas;
    return FabricaCfdi::Insertar(d);
}

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"reportes"_s, Mundo);
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    return ok;
}

qint32 Cliente(const QString &nombre)
{
    // A name with no row gives a null value, which toInt turns into 0.
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}).toInt();
}

} // namespace DatosReportes
