/*
 * Builds the stored tickets that the invoice-from-tickets tests bill, on top of the counter sale's
 * world, and gives helpers that set up the invoice window and read its grids. Preparar hands
 * Tickets to DatosMostrador::PrepararCon under its own key, so the sales are first saved through
 * crearVentaMostrador and crearTicket and then reshaped by direct SQL. RegistrarFacturaPrueba
 * clears the shared invoice state through ReiniciarFactura before it registers the host.
 * LlenarLista fills a ticket list through the list routine and marks the requested folios, and
 * LineasFactura flattens invoice grid rows into comparable texts.
 */
#include "DatosTicketsFactura.h"

#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosMostrador.h"
#include "FabricaTickets.h"

#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/ListaTickets.h"

#include <QDateTime>
#include <QPixmap>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace DatosTicketsFactura {

namespace {

// Starts from DatosMostrador::Linea's defaults and then overrides the price and the whole tax
// list, so an empty list gives a line without taxes.
LineaVentaPrueba Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                       const QString &precio, const QList<ImpuestoPrueba> &impuestos)
{
    LineaVentaPrueba l = DatosMostrador::Linea(articulo, descripcion, cantidad);
    l.precio = precio;
    l.impuestos = impuestos;
    return l;
}

// The capture number is 900 plus the expected folio (folio 3 gives 903), so each sale has its own.
// Success needs captured lines and the returned folio equal to the expected one, so the Vender
// calls below must stay in the order of the folio constants.
bool Vender(qint32 folioEsperado, const QList<LineaVentaPrueba> &lineas)
{
    const ModVentaMostrador::TicketCapturado venta =
        crearVentaMostrador(lineas, 900 + folioEsperado, DatosMostrador::Cliente());
    return !venta.lineas.isEmpty() && crearTicket(venta) == folioEsperado;
}

bool Tickets()
{
    using DatosMostrador::Iva;
    using DatosMostrador::RetencionIsr;
    // The taxes sit on base 90, the price of 100 less the 10 % discount set on the next line.
    LineaVentaPrueba teclado = Linea(u"B2"_s, u"TECLADO"_s, u"1"_s, u"100"_s, {Iva(u"90"_s), RetencionIsr(u"90"_s)});
    teclado.descuento = u"10"_s;
    // The || chain stops at the first sale that fails, and later sales are not made.
    if (!Vender(TresLineas, {Linea(u"A1"_s, u"MONITOR 24"_s, u"2"_s, u"10.5"_s, {Iva(u"21"_s)}), teclado,
                             Linea(u"A1"_s, u"MONITOR 24"_s, u"1"_s, u"50"_s, {Iva(u"50"_s)})}) ||
        !Vender(SinImpuestos, {Linea(u"C3"_s, u"LLAVE D'ESTRIAS"_s, u"1"_s, u"30"_s, {})}) ||
        !Vender(DosLineas, {Linea(u"A1"_s, u"MONITOR 24"_s, u"1"_s, u"100"_s, {Iva(u"100"_s)}),
                            Linea(u"C3"_s, u"LLAVE D'ESTRIAS"_s, u"1"_s, u"40"_s, {Iva(u"40"_s)})}) ||
        !Vender(Legado, {Linea(u"A1"_s, u"MONITOR 24"_s, u"1"_s, u"100"_s, {Iva(u"100"_s)}),
                         Linea(u"B2"_s, u"TECLADO"_s, u"1"_s, u"20"_s, {Iva(u"20"_s), RetencionIsr(u"20"_s)})}))
        return false;
    // The sale's own control numbers, as tickets saved before kept them.
    if (!Ejecutar(u"UPDATE IMPUESTOS SET CONTROL = CONTROL + 6 WHERE SERIE = 'A' AND FOLIO = ?"_s, {Legado}))
        return false;
    // The cash income bypasses the sale capture: only the header amount is set, and its single
    // detail row is inserted by hand with an empty article.
    DatosTicket ingreso;
    ingreso.folio = Ingreso;
    ingreso.importe = u"-500"_s;
    if (!crearTicket(ingreso) ||
        !Ejecutar(
            u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, "
            u"UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, IMPORTE) VALUES (1, ?, 'A', 1, '', 'SALDO INICIAL', 1, "
            u"'NOAPLICA', -500, 0, 0, -500)"_s,
            {Ingreso}))
        return false;

    // The fixture's customer is read first, and the public customer's ID comes back through
    // RETURNING ID. The second row's name merely extends the first's and has the same RFC, so only
    // an exact name match finds one row.
    const qint32 cliente = DatosMostrador::Cliente();
    const QVariant publico = Valor(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION) "
                                   u"VALUES ('PUBLICO EN GENERAL', 'XAXX010101000', 'CONOCIDO') RETURNING ID"_s);
    // Deleting every user first leaves CAJERO, in warehouse 1, as the only login.
    if (!publico.isValid() ||
        !Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION) "
                  u"VALUES ('PUBLICO EN GENERALES', 'XAXX010101000', 'OTRA')"_s) ||
        !Ejecutar(u"DELETE FROM USUARIOS"_s) ||
        !Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN) VALUES ('CAJERO', 'Ana Cajera', 1)"_s))
        return false;
    // Dates and customers are overwritten after saving, by folio. Tickets 4 and 5 move to the
    // public customer, and midnight and the last second of a day put tickets right on day
    // boundaries.
    const QList<std::tuple<qint32, QDateTime, qint32>> fechas = {
        {TresLineas, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), cliente},
        {SinImpuestos, QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)), cliente},
        {DosLineas, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), cliente},
        {Legado, QDateTime(QDate(2026, 2, 28), QTime(12, 0)), publico.toInt()},
        {Ingreso, QDateTime(QDate(2026, 3, 3), QTime(9, 30)), publico.toInt()}};
    // The update filters by folio alone, which is enough because every ticket here is in warehouse
    // 1.
    for (const auto &[folio, fecha, id] : fechas)
        if (!Ejecutar(u"UPDATE TICKET SET FECHA = ?, IDCLIENTE = ? WHERE FOLIO = ?"_s, {fecha, id, folio}))
            return false;
    return true;
}

} // namespace

// The key "ticketsfactura" keeps this world apart from the plain counter sale's.
bool Preparar(BaseDePrueba &base, const QString &motor)
{
    return DatosMostrador::PrepararCon(base, motor, u"ticketsfactura"_s, &Tickets);
}

void RegistrarFacturaPrueba()
{
    ReiniciarFactura();
    ModVentanas::Registrar(
        FacturaPrueba, [] { return new AnfitrionPrueba(Origen::Factura); }, false);
}

// Resets the document counters, clears the global-invoice flag and turns off the tickets-document
// flag, so each case starts the same.
void ReiniciarFactura()
{
    ReiniciarContadores();
    ModEstandar::FacturaGlobal = 0;
    ModMSFlexGrid::DocumentoDeTickets = false;
}

// The match uses equality, so "PUBLICO EN GENERALES" is not found. toInt gives 0 when no row comes
// back.
qint32 Publico()
{
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'PUBLICO EN GENERAL'"_s).toInt();
}

// Ten columns and a single starting row are set before the list routine fills it. There is one
// placeholder per folio, so folios {1, 3} give "T.FOLIO IN (?, ?)", bound in the same order.
bool LlenarLista(QTableWidget *lista, const QList<qint32> &folios, const QList<qint32> &marcados)
{
    using namespace ModMSFlexGrid;
    lista->setColumnCount(10);
    lista->setRowCount(1);
    QStringList marcas(folios.size(), u"?"_s);
    Consulta consulta(SentenciaListaTickets(u"T.ALMACEN = 1 AND T.FOLIO IN ("_s + marcas.join(u", "_s) + u')'));
    for (qint32 folio : folios)
        consulta << folio;
    ErrorBD error;
    if (!LlenaListaTickets(lista, consulta, QPixmap(), &error))
        return false;
    // Data rows start at 1. A cell is marked only if it holds MarcaVacia, and a row without a
    // numeric folio counts as folio 0.
    for (int r = 1; r <= Renglones(lista); ++r)
        if (marcados.contains(NumeroCelda(lista, r, ColTicket::Folio).Entero().value_or(0)) &&
            Celda(lista, r, ColTicket::Marca) == MarcaVacia)
            PonerCelda(lista, r, ColTicket::Marca, MarcaPuesta);
    return true;
}

// Rows run from desde to hasta inclusive, and desde greater than hasta gives an empty list. Each
// row becomes fifteen cells in a fixed column order joined by '|'.
QStringList LineasFactura(const QTableWidget *grid, int desde, int hasta)
{
    using namespace ModMSFlexGrid;
    QStringList lineas;
    for (int r = desde; r <= hasta; ++r) {
        QStringList celdas;
        for (int c : {ColLinea::Articulo, ColLinea::Descripcion, ColLinea::Cantidad, ColLinea::Unidad,
                      ColLinea::Precio, ColLinea::Impuesto, ColLinea::Descuento, ColLinea::Importe, ColLinea::Marca,
                      ColLinea::Almacen, ColLinea::FolioReferencia, ColLinea::ClaveProdServ, ColLinea::ClaveUnidad,
                      ColLinea::Partida, ColLinea::ObjetoImp})
            celdas << Celda(grid, r, c);
        lineas << celdas.join(u'|');
    }
    return lineas;
}

} // namespace DatosTicketsFactura
