/*
 * Builds the cash-box test database and its session. Preparar runs the CFDI schema, taxes, Empresa
 * and Tickets once through the base's prepared steps, then sets the signed-in cashier globals.
 * Tickets needs Empresa to run first, because it looks up customer IDs by name. Cliente and
 * Importe are small readers used by the tests.
 */
#include "DatosCaja.h"

#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "FabricaCfdi.h"
#include "FabricaTickets.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "sales/pos/EstadoMostrador.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace DatosCaja {

namespace {

bool Empresa()
{
    // Each table is emptied before it is filled, and the chain stops at the first failed
    // statement. Warehouse 9 of SINALMACEN gets no ALMACENES row. "VTA-" is changed by UPDATE, so
    // it relies on that concept row already being in the base.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS"_s) && Ejecutar(u"DELETE FROM TICKET"_s) &&
           Ejecutar(u"DELETE FROM DETTICKET"_s) && Ejecutar(u"DELETE FROM MOVTOS"_s) &&
           Ejecutar(u"DELETE FROM DETAMOVTOS"_s) && Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, CIUDAD, ESTADO) VALUES ('S1', 'F1', 'LEON', "
                    u"'GUANAJUATO'), ('S2', 'F2', 'SILAO', 'GUANAJUATO')"_s) &&
           Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) "
                    u"VALUES ('S1', '1', 'Matriz'), ('S2', '2', 'Norte')"_s) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN, PCAJA) VALUES ('CAJERO', 'Ana Cajera', 1, 1), "
                    u"('SINCAJA', 'Sin Caja', 1, 0), ('SINALMACEN', 'Sin Almacen', 9, 1)"_s) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION) VALUES "
                    u"('PUBLICO EN GENERAL', 'XAXX010101000', 'CONOCIDO'), ('JUAN PEREZ', 'PEJU800101AB1', "
                    u"'AV. UNO 12'), ('O''HARA', 'OHA900101AB2', 'CALLE 3')"_s) &&
           Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 40 WHERE CONCEPTO = 'VTA-'"_s) &&
           Ejecutar(u"DELETE FROM VARSIS"_s) && Ejecutar(u"DELETE FROM IMPRESORAS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, CP, LADA, "
                    u"TELEFONO) VALUES ('CAJA', 'CAJA', 'CAJ900101AB1', 'AV. JUAREZ 120', 'CENTRO', 'LEON', "
                    u"'37000', '477', '7123456')"_s) &&
           Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES (?, 'CARTA')"_s, {ImpresoraTickets});
}

bool Tickets()
{
    // The text fields are plain literals and are converted with fromLatin1 when the ticket is
    // built.
    struct Fila {
        qint32 folio;
        const char *sucursal;
        qint32 almacen;
        const char *serie;
        const char *cliente;
        QDateTime fecha;
        bool cancelada;
        bool facturado;
    };
    const QList<Fila> filas = {
        {1, "S1", 1, "A", "JUAN PEREZ", QDateTime(QDate(2026, 3, 1), QTime(0, 0)), false, false},
        {2, "S1", 1, "A", "JUAN PEREZ", QDateTime(QDate(2026, 3, 5), QTime(23, 59, 30)), false, false},
        {3, "S2", 2, "A", "JUAN PEREZ", QDateTime(QDate(2026, 3, 6), QTime(0, 0)), false, false},
        {4, "S2", 2, "B", "PUBLICO EN GENERAL", QDateTime(QDate(2026, 3, 3), QTime(10, 0)), true, false},
        {5, "S1", 1, "A", "PUBLICO EN GENERAL", QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), false, true},
        {6, "S2", 2, "", "PUBLICO EN GENERAL", QDateTime(QDate(2026, 3, 2), QTime(8, 0)), false, false}};
    for (const Fila &f : filas) {
        DatosTicket t;
        t.folio = f.folio;
        t.sucursal = QString::fromLatin1(f.sucursal);
        t.almacen = f.almacen;
        t.serie = QString::fromLatin1(f.serie);
        t.cancelada = f.cancelada;
        // An invoiced ticket points back to invoice F1-7 through its reference fields.
        if (f.facturado) {
            t.folioReferencia = 7;
            t.serieReferencia = u"F1"_s;
        }
        // The amount is ten times the folio, for example folio 3 gives "30". The same text is used
        // as the price and the amount of the ticket's single line.
        t.importe = QString::number(f.folio * 10);
        // The date and customer are written after crearTicket, because the row must exist before
        // they can be set. Cliente resolves the name to the ID that Empresa inserted.
        if (!crearTicket(t) ||
            !Ejecutar(u"UPDATE TICKET SET FECHA = ?, IDCLIENTE = ? WHERE FOLIO = ?"_s,
                      {f.fecha, Cliente(QString::fromLatin1(f.cliente)), f.folio}) ||
            !Ejecutar(u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                      u"PRECIO, IMPUESTO, DESCUENTOART, IMPORTE) VALUES (?, ?, ?, 1, 'A1', 'MONITOR', 1, ?, 0, 0, ?)"_s,
                      {f.almacen, f.folio, t.serie, t.importe, t.importe}))
            return false;
    }
    return true;
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"caja"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        return PrepararImpuestos() && Empresa() && Tickets();
    });
    // These are set even when preparation failed, so every case starts with CAJERO on CAJA1 and
    // printing flags off.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::TicketCobrado = false;
    ModEstandar::ImprimirPagare = false;
    return ok;
}

qint32 Cliente(const QString &contribuyente)
{
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {contribuyente}).toInt();
}

Decimal Importe(const QString &sql, const QVariantList &valores)
{
    const QVariant v = Valor(sql, valores);
    // An invalid QVariant means no row came back. A row is read as an amount with 4 places, for
    // example 30 gives 30.0000 exactly.
    return v.isValid() ? ModEstandar::LeerImporte(v, 4) : Decimal::Invalido();
}

} // namespace DatosCaja
