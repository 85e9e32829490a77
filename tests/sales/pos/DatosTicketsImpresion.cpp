/*
 * Seeds the printout tests' world with direct SQL and the article, customer and CFDI factories:
 * company, branches and printer rows, three articles, and five tickets with their detail and saved
 * tax rows. Preparar runs the CFDI schema and the line data steps, then Empresa, Articulos and
 * Tickets, inside PrepararConPasos, and the && chain stops at the first step that fails. After
 * that it sets the session login and turns off the promissory note, whatever the result, because
 * these are process variables rather than database rows.
 */
#include "DatosTicketsImpresion.h"

#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosLineas.h"
#include "FabricaArticulos.h"
#include "FabricaCfdi.h"
#include "FabricaTerceros.h"

#include "core/db/Conexion.h"
#include "sales/pos/EstadoMostrador.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace DatosTicketsImpresion {

namespace {

// The header of one stored ticket. idCliente is a QVariant, so a customer ID with no CLIENTES row,
// such as 999, can be stored.
struct Cabecera {
    QString sucursal;
    qint32 almacen;
    qint32 folio;
    QVariant idCliente;
    QString importe;
    QString pago1;
    QString cambio;
};

// One detail line. partida is the line's position, and saved tax rows point to it.
struct Renglon {
    qint32 partida;
    QString articulo;
    QString descripcion;
    QString cantidad;
    QString precio;
    QString importe;
};

// Every ticket is series 'A', not cancelled, has the same timestamp and a second payment of 40,
// and has no reference. It returns false at the first failed insert and leaves the rows already
// written.
bool Ticket(const Cabecera &c, const QList<Renglon> &renglones)
{
    // Other payments are stored too: only the first one prints.
    if (!Ejecutar(
            u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, PAGO1, "
            u"PAGO2, "
            u"IMPORTE, CAMBIO, FOLIOREFERENCIA, SERIEREFERENCIA) VALUES (0, ?, ?, ?, 'A', ?, ?, ?, 40, ?, ?, 0, '')"_s,
            {c.sucursal, c.almacen, c.folio, c.idCliente, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30)),
             c.pago1, c.importe, c.cambio}))
        return false;
    // Stored last line first: the paper follows PARTIDA.
    for (qsizetype i = renglones.size() - 1; i >= 0; --i) {
        // Each line is stored as unit PZA with tax 16 and discount 0, whatever the article.
        const Renglon &r = renglones.at(i);
        if (!Ejecutar(
                u"INSERT INTO DETTICKET (FOLIO, ALMACEN, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                u"UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, IMPORTE) VALUES (?, ?, 'A', ?, ?, ?, ?, 'PZA', ?, 16, 0, ?)"_s,
                {c.folio, c.almacen, r.partida, r.articulo, r.descripcion, r.cantidad, r.precio, r.importe}))
            return false;
    }
    return true;
}

// "Retencion" maps to code "001" at position 2, and any other type maps to "002" at position 1, so
// a withholding always sorts after the transferred tax.
ImpuestoPrueba Impuesto(const QString &articulo, const QString &tipo, const QString &base,
                        const QString &tasa, const QString &importe)
{
    ImpuestoPrueba i;
    i.articulo = articulo;
    i.tipo = tipo;
    i.impuesto = tipo == u"Retencion"_s ? u"001"_s : u"002"_s;
    i.partida = tipo == u"Retencion"_s ? 2 : 1;
    i.base = base;
    i.tasa = tasa;
    i.importe = importe;
    return i;
}

// The five tables are emptied first, so the rows inserted here are the only ones. The branch
// insert binds two rows of three values in a single statement.
bool Empresa()
{
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"DELETE FROM TICKET"_s) && Ejecutar(u"DELETE FROM DETTICKET"_s) &&
           Ejecutar(u"DELETE FROM IMPRESORAS"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, CIUDAD, ESTADO) VALUES (?, ?, ?), (?, ?, ?)"_s,
                    {u"S1"_s, u"LEON"_s, u"GUANAJUATO"_s, u"S2"_s, u"SILAO"_s, u"GUANAJUATO"_s}) &&
           Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, CP, LADA, "
                    u"TELEFONO, PINTERES, PPLAZO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 3.5, ?)"_s,
                    {u"FERRETERIA EL CLAVO"_s, u"FERRETERIA EL CLAVO"_s, u"FCL900101AB1"_s,
                     u"AV. JUAREZ 120"_s, u"CENTRO"_s, u"LEON"_s, u"37000"_s, u"477"_s, u"7123456"_s,
                     u"MENSUAL"_s}) &&
           Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES (?, ?)"_s, {Impresora, u"CARTA"_s});
}

// R1 and S9 are copies of A1 that differ only in code, and S9 also drops its VAT. Creation order
// is R1, A1, S9, and only R1 gets an extra tax, a withholding at 0.100000 in position 2.
bool Articulos()
{
    DatosArticuloLinea a1;
    a1.codigo = u"A1"_s;
    a1.descripcion = u"TORNILLO"_s;
    DatosArticuloLinea r1 = a1;
    r1.codigo = u"R1"_s;
    DatosArticuloLinea s9 = a1;
    s9.codigo = u"S9"_s;
    s9.conIva = false;
    const qint32 idR1 = crearArticuloLinea(r1);
    return crearArticuloLinea(a1) > 0 && idR1 > 0 && crearArticuloLinea(s9) > 0 &&
           crearImpuestoArticulo(idR1, 2, u"Retencion"_s, u"ISR"_s, u"0.100000"_s);
}

// The customer's name keeps its surrounding blanks as given. Every step is joined by &&, so the
// first failure stops the rest.
bool Tickets()
{
    DatosCliente juan;
    juan.nombre = u"  JUAN PEREZ LOPEZ "_s;
    const qint32 cliente = crearCliente(juan);
    if (cliente <= 0)
        return false;
    return Ticket({u"S1"_s, 1, 1, cliente, u"150"_s, u"150"_s, u"0"_s},
                  {{1, u"A1"_s, u"TORNILLO 1/4"_s, u"2"_s, u"25"_s, u"50"_s},
                   {2, u"A1"_s, u"LLAVE ESPAÑOLA COMBINADA 3/4 CROMO VANADIO 12"_s, u"2"_s, u"125.5"_s,
                    u"251"_s}}) &&
           crearImpuestoGuardado(u"A"_s, 1, 1,
                                 Impuesto(u"A1"_s, u"Traslado"_s, u"50"_s, u"0.16"_s, u"8"_s)) &&
           crearImpuestoGuardado(u"A"_s, 1, 2,
                                 Impuesto(u"A1"_s, u"Traslado"_s, u"251"_s, u"0.16"_s, u"40.16"_s)) &&
           Ticket({u"S1"_s, 1, 2, 999, u"150.5"_s, u"163"_s, u"12.5"_s},
                  {{1, u"R1"_s, u"TECLADO\r - 10 % Desc $10.00"_s, u"1"_s, u"100"_s, u"100"_s}}) &&
           crearImpuestoGuardado(u"A"_s, 2, 1,
                                 Impuesto(u"R1"_s, u"Traslado"_s, u"90"_s, u"0.16"_s, u"14.4"_s)) &&
           crearImpuestoGuardado(u"A"_s, 2, 1,
                                 Impuesto(u"R1"_s, u"Retencion"_s, u"90"_s, u"0.10"_s, u"9"_s)) &&
           Ticket({u"S2"_s, 2, 3, cliente, u"12345678"_s, u"12345678"_s, u"0"_s},
                  {{1, u"S9"_s, u"SERVICIO DE INSTALACION"_s, u"1"_s, u"12345678"_s, u"12345678"_s}}) &&
           Ticket({u"S1"_s, 1, 4, cliente, u"126"_s, u"126"_s, u"0"_s},
                  {{1, u"A1"_s, u"TORNILLO 1/4"_s, u"4"_s, u"25"_s, u"100"_s},
                   {2, u"S9"_s, u"INSTALACION"_s, u"1"_s, u"10"_s, u"10"_s}}) &&
           crearImpuestoGuardado(u"A"_s, 4, 7,
                                 Impuesto(u"A1"_s, u"Traslado"_s, u"100"_s, u"0.16"_s, u"16"_s)) &&
           Ticket({u"S1"_s, 1, 5, cliente, u"10"_s, u"10"_s, u"0"_s},
                  {{1, u"S9"_s, u"GOMA"_s, u"1"_s, u"10"_s, u"10"_s}}) &&
           Ticket({u"S2"_s, 2, 5, cliente, u"20"_s, u"20"_s, u"0"_s},
                  {{1, u"S9"_s, u"LIJA"_s, u"1"_s, u"20"_s, u"20"_s}});
}

} // namespace

// The login and the promissory-note flag are set outside the steps, so they apply even when the
// database was copied rather than built, and even when preparation failed.
bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"ticketsimpresion"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        return PrepararDatosLineas() && Empresa() && Articulos() && Tickets();
    });
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::ImprimirPagare = false;
    return ok;
}

} // namespace DatosTicketsImpresion
