/*
 * Builds the ticket-list databases. Preparar empties the tables, then adds articles, stock and
 * tickets under the key "listatickets". PrepararMuchos makes a separate "listatickets15001"
 * database from one seed ticket. Ticket creates each header through crearTicket, and Lineas adds
 * that header's DETTICKET rows. After preparation, both Preparar functions set the signed-in user
 * and machine.
 */
#include "DatosListaTickets.h"

#include "BaseDePrueba.h"
#include "FabricaTickets.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace DatosListaTickets {

namespace {

bool Vaciar()
{
    // Tables are emptied one by one; the first failing DELETE stops the loop and returns false.
    for (const QString &tabla :
         {u"TICKET"_s, u"DETTICKET"_s, u"ARTICULOS"_s, u"EXISTENCIAS"_s, u"MOVTOS"_s, u"DETAMOVTOS"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    return true;
}

bool Articulos()
{
    // In SQL, a doubled quote stands for one quote, so 'D''4' stores the code D'4. The last
    // statement sets the "VTA+" concept's folio to 7.
    return Ejecutar(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, COSTOPROMEDIO, TIPOARTICULO) VALUES "
                    u"('A1', 'MONITOR 24', 55.5, 'M'), ('B2', 'TECLADO', 40.125, 'M'), "
                    u"('D''4', 'LLAVE D''4', 12.5, 'M'), ('SRV', 'INSTALACION', 0, 'S'), "
                    u"('NX', 'SIN EXISTENCIA', 7, 'M')"_s) &&
           Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) VALUES "
                    u"('1', 'A1', 0, 10, 0), ('1', 'B2', 0, 5, 0), ('1', 'D''4', 0, 3, 0), "
                    u"('2', 'A1', 0, 7, 0), ('2', 'SRV', 0, 0, 0)"_s) &&
           Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 7 WHERE CONCEPTO = 'VTA+'"_s);
}

// The fields are UTF-8 text, so quantities and prices reach the database as exact decimal strings,
// not doubles.
struct Linea {
    const char *articulo;
    const char *cantidad;
    const char *precio;
};

// Each line is stored with series 'A', unit PZA, tax 16 and discount 0. The pre-increment numbers
// lines from 1. IMPORTE is cantidad × precio computed with Decimal; for B2 × 2.5 at 100 it is the
// product 250. A ticket that never calls Lineas, such as 1/5, has no lines.
bool Lineas(qint32 almacen, qint32 folio, std::initializer_list<Linea> lineas)
{
    qint32 partida = 0;
    for (const Linea &l : lineas) {
        const QString articulo = QString::fromUtf8(l.articulo);
        if (!Ejecutar(
                u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
                u"UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, IMPORTE) "
                u"VALUES (?, ?, 'A', ?, ?, ?, ?, 'PZA', ?, 16, 0, ?)"_s,
                {almacen, folio, ++partida, articulo, QString(u"ARTICULO "_s + articulo),
                 QString::fromUtf8(l.cantidad), QString::fromUtf8(l.precio),
                 (Decimal::Leer(QString::fromUtf8(l.cantidad)) * Decimal::Leer(QString::fromUtf8(l.precio)))
                     .Texto()}))
            return false;
    }
    return true;
}

// Warehouse 1 maps to branch S1 and any other warehouse to S2. The default invoice folio is 0, not
// NULL; passing an empty QVariant, as ticket 1/6 does, stores NULL.
bool Ticket(qint32 almacen, qint32 folio, const QString &importe, bool cancelada = false,
            const QVariant &folioReferencia = 0, const QString &serieReferencia = {})
{
    DatosTicket t;
    t.sucursal = almacen == 1 ? u"S1"_s : u"S2"_s;
    t.almacen = almacen;
    t.folio = folio;
    t.cancelada = cancelada;
    t.folioReferencia = folioReferencia;
    t.serieReferencia = serieReferencia;
    t.importe = importe;
    return crearTicket(t);
}

bool Tickets()
{
    // The FECHA update must follow the creation of ticket 1/1, and it matches on folio alone. Only
    // warehouse 1 has folio 1 at that point, so only that ticket changes. Any false result ends
    // the chain.
    return Ticket(1, 1, u"1234.5"_s) &&
           Ejecutar(u"UPDATE TICKET SET FECHA = ? WHERE FOLIO = 1"_s,
                    {QDateTime(QDate(2026, 3, 9), QTime(17, 5, 9))}) &&
           Lineas(1, 1, {{"A1", "1", "1234.5"}, {"B2", "2.5", "100"}, {"D'4", "0.250", "20"}}) &&
           Ticket(1, 2, u"1.2345"_s, true) && Lineas(1, 2, {{"A1", "1", "1.2345"}}) &&
           Ticket(1, 3, u"1.23456"_s, false, 77, u"F1"_s) && Lineas(1, 3, {{"B2", "1", "1.23456"}}) &&
           Ticket(1, 4, u"100"_s) && Lineas(1, 4, {{"B2", "1", "100"}}) && Ticket(2, 4, u"350"_s) &&
           Lineas(2, 4, {{"A1", "2", "100"}, {"SRV", "1", "50"}, {"NX", "1", "50"}, {"A1", "0.5", "100"}}) &&
           Ticket(1, 5, u"0"_s) && Ticket(1, 6, u"-5"_s, false, QVariant());
}

// Both Preparar functions call this after PrepararConPasos whatever its result, so these globals
// are set even when preparation fails.
void Sesion()
{
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok =
        base.PrepararConPasos(motor, u"listatickets"_s, [] { return Vaciar() && Articulos() && Tickets(); });
    Sesion();
    return ok;
}

bool PrepararMuchos(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"listatickets15001"_s, [] {
        // One statement: fifteen thousand inserts one by one would take the
        // class's time.
        return Vaciar() && Ticket(1, 1, u"10"_s) &&
               Ejecutar(u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, "
                        u"IMPORTE, "
                        u"FOLIOREFERENCIA, SERIEREFERENCIA) "
                        u"WITH RECURSIVE N(I) AS (SELECT 2 UNION ALL SELECT I + 1 FROM N WHERE I < 15001) "
                        u"SELECT T.CANCELADA, T.SUCURSAL, T.ALMACEN, N.I, T.SERIE, T.IDCLIENTE, T.FECHA, "
                        u"T.IMPORTE, "
                        u"T.FOLIOREFERENCIA, T.SERIEREFERENCIA FROM N, TICKET T WHERE T.FOLIO = 1"_s);
    });
    Sesion();
    return ok;
}

} // namespace DatosListaTickets
