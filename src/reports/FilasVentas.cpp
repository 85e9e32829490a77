/*
 * Reads the sales report from invoices, credit notes and, when asked, tickets. FilasVentas gives
 * one row per document and LineasVentas one row per document line. Each reader runs its SQL under
 * the same customer and date conditions, turns each record into a Renglon that carries its sort
 * key and the row's values, and appends it to one shared list. Document costs and ticket line
 * totals and taxes are first gathered into hashes keyed by series and folio (and warehouse for
 * tickets), then looked up while the headers are read. The list is then stable-sorted by
 * upper-cased series, folio and kind, and its values are moved into the report's rows.
 */
#include "ModReportes.h"

#include "CondicionesSql.h"

#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModReportes {

namespace {

// Decimals of the money columns, and of the CFDI tax totals (DECIMAL(19,6))
// and the document lines' quantities.
constexpr int EscalaDinero = 4;
// TotalOPartes reads a stored total at this scale, but its fallback parts at the money scale of 4.
constexpr int EscalaSeis = 6;

// Tickets keep their taxes under this series, one sequence across branches.
const QString SerieTickets = u"A"_s;

// One kind of document: its header table, its lines table (joined to the header on SERIE and
// FOLIO) and the label printed in the kind column.
struct Parte {
    QString tabla;
    QString lineas;
    QString tipo;
};

const Parte Facturas{u"FACTURAS"_s, u"DETFAC"_s, u"Factura"_s};
const Parte Notas{u"NOTASCRED"_s, u"DETNCRED"_s, u"Notas"_s};
const QString Ticket = u"Ticket"_s;

using Llave = QPair<QString, qint64>;

// A series as the joins compare it: letter case ignored, blanks counted.
QString Clave(const QVariant &serie)
{
    // No trim here, unlike Renglon::orden. 'a ' and 'A' give different keys, so costs, lines and
    // headers meet only when their stored series agree up to case.
    return serie.toString().toUpper();
}

struct Renglon {
    QString orden; // the series as the rows are sorted by it
    qint64 folio = 0;
    int tipo = 0;  // the kind's place: invoices, notes, tickets
    QVariantList valores;
};

// Adds the conditions under the alias each query uses: F for invoices and notes, T for tickets.
// With no customer and no date filter nothing is added and every row is read.
void Filtrar(CondicionesSql &w, const CriteriosVentas &c, bool ticket)
{
    if (c.cliente) {
        // FACTURAS.CLIENTE is text holding the ID; TICKET.IDCLIENTE an int.
        if (ticket)
            w.Agregar(u"T.IDCLIENTE = ?"_s, {*c.cliente});
        else
            w.Agregar(u"F.CLIENTE = ?"_s, {QString::number(*c.cliente)});
    }
    if (c.porFecha)
        w.Dias(ticket ? u"T.FECHA"_s : u"F.FECHA"_s, c.desde, c.hasta);
}

CondicionesSql Filtro(const CriteriosVentas &c, bool ticket)
{
    CondicionesSql w;
    Filtrar(w, c, ticket);
    return w;
}

Decimal Dinero(const Consulta &q, int columna, int escala = EscalaDinero)
{
    return ModEstandar::LeerImporte(q.Valor(columna), escala);
}

// The stored total when there is one, else the sum of its parts, a NULL
// part 0.
Decimal TotalOPartes(const Consulta &q, int total, std::initializer_list<int> partes)
{
    // Example: a NULL TOTALIMPUESTOSTRASLADADOS with TOTALIMPUESTO 16 and IEPS 2.5 gives 18.5. A
    // stored 0 is used as it is, since only NULL falls back to the parts.
    if (!q.Valor(total).isNull())
        return Dinero(q, total, EscalaSeis);
    Decimal suma;
    for (int parte : partes)
        suma += Dinero(q, parte);
    return suma;
}

bool Cancelada(const QVariant &valor)
{
    // Only 1 marks a cancellation; the queries turn NULL into 0 with COALESCE, and any other value
    // counts as generated.
    return valor.toInt() == 1;
}

QVariantList Valores(bool cancelada, const QVariant &folio, const QString &serie, const QString &uuid,
                     const QString &nombre, const QVariant &fecha, const std::array<Decimal, 5> &importes,
                     const QString &tipo, const Decimal &costo)
{
    // Thirteen values: status, folio, series, UUID, name and date, then the five amounts
    // (subtotal, discount, transferred taxes, withheld taxes, total), the kind and the cost.
    QVariantList v{cancelada ? Cancelado : Generada, folio, serie, uuid, nombre, ModEstandar::LeerFecha(fecha)};
    for (const Decimal &importe : importes)
        v << QVariant::fromValue(importe);
    v << tipo << QVariant::fromValue(costo);
    return v;
}

// Reads every document of one kind; lugar is its place in the sort (0 invoices, 1 notes). Returns
// false as soon as either query fails, and rows appended before that stay in the list.
bool LeerDocumentos(const Parte &p, int lugar, const CriteriosVentas &c, QList<Renglon> &renglones,
                    ErrorBD &error)
{
    const CondicionesSql w = Filtro(c, false);
    // Each document's cost from one read of its lines.
    QHash<Llave, Decimal> costos;
    Consulta lineas(u"SELECT L.SERIE, L.FOLIO, L.COSTO, L.CANTIDAD FROM "_s + p.lineas + u" L INNER JOIN "_s +
                    p.tabla + u" F ON F.SERIE = L.SERIE AND F.FOLIO = L.FOLIO"_s + w.Texto());
    if (!CorrerReporte(lineas, w.Valores(), error))
        return false;
    while (lineas.Siguiente())
        costos[{Clave(lineas.Valor(0)), lineas.Valor(1).toLongLong()}] +=
            Dinero(lineas, 2) * Dinero(lineas, 3, EscalaSeis);

    // The LEFT JOIN keeps documents with no electronic data; their UUID reads as an empty string.
    Consulta q(u"SELECT COALESCE(F.CANCELADA, 0), F.FOLIO, F.SERIE, D.UUID, F.NOMBRE, F.FECHA, F.SUBTOTAL, "
               u"F.DESCUENTO, F.TOTALIMPUESTOSTRASLADADOS, F.TOTALIMPUESTO, F.IEPS, F.TOTALIMPUESTOSRETENIDOS, "
               u"F.RETIVA, F.RETISR, F.RETENCION1, F.RETENCION2, F.TOTAL FROM "_s +
               p.tabla + u" F LEFT JOIN DATOSELECTRONICA D ON D.FOLIO = F.FOLIO AND D.SERIE = F.SERIE"_s + w.Texto());
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        const bool cancelada = Cancelada(q.Valor(0));
        const QString serie = q.Valor(2).toString();
        // Transferred taxes come from TOTALIMPUESTOSTRASLADADOS, or else TOTALIMPUESTO + IEPS.
        // Withheld ones come from TOTALIMPUESTOSRETENIDOS, or else RETIVA + RETISR + RETENCION1 +
        // RETENCION2.
        std::array<Decimal, 5> importes{Dinero(q, 6), Dinero(q, 7), TotalOPartes(q, 8, {9, 10}),
                                        TotalOPartes(q, 11, {12, 13, 14, 15}), Dinero(q, 16)};
        // A document without lines has no entry, so value() gives a zero cost.
        Decimal costo = costos.value({Clave(q.Valor(2)), q.Valor(1).toLongLong()});
        // A cancelled document prints zeros.
        if (cancelada) {
            importes.fill(Decimal());
            costo = Decimal();
        }
        Renglon r;
        // Sorted by the trimmed, upper-cased series but printed with the trimmed series as stored.
        r.orden = serie.trimmed().toUpper();
        r.folio = q.Valor(1).toLongLong();
        r.tipo = lugar;
        r.valores = Valores(cancelada, q.Valor(1), serie.trimmed(), q.Valor(3).toString(), q.Valor(4).toString(),
                            q.Valor(5), importes, p.tipo, costo);
        renglones.append(r);
    }
    return true;
}

// A ticket's identity is its folio, upper-cased series and warehouse. Equality and qHash over the
// same three fields let it key a QHash.
struct LlaveTicket {
    qint64 folio;
    QString serie;
    qint64 almacen;
    friend bool operator==(const LlaveTicket &, const LlaveTicket &) = default;
    friend size_t qHash(const LlaveTicket &k, size_t semilla) { return qHashMulti(semilla, k.folio, k.serie, k.almacen); }
};

// Per-ticket sums over its lines: amount, article discount and COSTO × CANTIDAD.
struct LineasTicket {
    Decimal importe;
    Decimal descuento;
    Decimal costo;
};

// Reads tickets in three passes: line sums, then tax sums, then the headers, which take both from
// the hashes. lugar (2) is the kind's sort place. Returns false at the first failing query.
bool LeerTickets(int lugar, const CriteriosVentas &c, QList<Renglon> &renglones, ErrorBD &error)
{
    const CondicionesSql w = Filtro(c, true);
    QHash<LlaveTicket, LineasTicket> lineas;
    {
        Consulta q(u"SELECT L.FOLIO, L.SERIE, L.ALMACEN, L.IMPORTE, L.DESCUENTOART, L.COSTO, L.CANTIDAD "
                   u"FROM DETTICKET L INNER JOIN TICKET T ON T.FOLIO = L.FOLIO AND T.SERIE = L.SERIE "
                   u"AND T.ALMACEN = L.ALMACEN"_s +
                   w.Texto());
        if (!CorrerReporte(q, w.Valores(), error))
            return false;
        while (q.Siguiente()) {
            // operator[] creates a zero entry on a ticket's first line, so every line only adds to
            // it.
            LineasTicket &t = lineas[{q.Valor(0).toLongLong(), Clave(q.Valor(1)), q.Valor(2).toLongLong()}];
            t.importe += Dinero(q, 3);
            t.descuento += Dinero(q, 4);
            t.costo += Dinero(q, 5) * Dinero(q, 6);
        }
    }
    QHash<qint64, std::pair<Decimal, Decimal>> impuestos; // transferred, withheld
    {
        // A join, not IN (…): PostgreSQL plans a join well even before it has
        // statistics of freshly loaded tables.
        CondicionesSql wi;
        // Taxes are summed per folio alone, which series A's single sequence across branches
        // allows. The customer and date conditions reach them through the join with TICKET.
        wi.Agregar(u"I.SERIE = ?"_s, {SerieTickets});
        Filtrar(wi, c, true);
        Consulta q(u"SELECT I.FOLIO, I.RETENCIONOTRASLADO, I.IMPORTE FROM IMPUESTOS I INNER JOIN TICKET T "
                   u"ON T.FOLIO = I.FOLIO AND T.SERIE = I.SERIE"_s +
                   wi.Texto());
        if (!CorrerReporte(q, wi.Valores(), error))
            return false;
        while (q.Siguiente()) {
            // RETENCIONOTRASLADO is matched trimmed and in any case; a row with any other value
            // adds to neither sum.
            const QString tipo = q.Valor(1).toString().trimmed();
            auto &suma = impuestos[q.Valor(0).toLongLong()];
            if (tipo.compare(u"Traslado"_s, Qt::CaseInsensitive) == 0)
                suma.first += Dinero(q, 2, EscalaSeis);
            else if (tipo.compare(u"Retencion"_s, Qt::CaseInsensitive) == 0)
                suma.second += Dinero(q, 2, EscalaSeis);
        }
    }
    // The inner join with CLIENTES leaves out tickets whose IDCLIENTE names no customer;
    // CONTRIBUYENTE is the name printed.
    Consulta q(u"SELECT COALESCE(T.CANCELADA, 0), T.FOLIO, T.SERIE, C.CONTRIBUYENTE, T.FECHA, T.IMPORTE, "
               u"T.ALMACEN FROM TICKET T INNER JOIN CLIENTES C ON C.ID = T.IDCLIENTE"_s +
               w.Texto());
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        const qint64 folio = q.Valor(1).toLongLong();
        const QString serie = q.Valor(2).toString();
        const auto l = lineas.constFind({folio, Clave(q.Valor(2)), q.Valor(6).toLongLong()});
        // A ticket without lines is not listed.
        if (l == lineas.cend())
            continue;
        // A ticket with no tax rows gets two zeros from value().
        const auto [trasladados, retenidos] = impuestos.value(folio);
        Renglon r;
        r.orden = serie.trimmed().toUpper();
        r.folio = folio;
        r.tipo = lugar;
        // Tickets have no UUID. Their amount, discount and cost come from the lines and their
        // total from the header's IMPORTE. Here the amounts of a cancelled ticket are not zeroed;
        // only the status column marks it.
        r.valores = Valores(Cancelada(q.Valor(0)), q.Valor(1), serie.trimmed(), QString(), q.Valor(3).toString(),
                            q.Valor(4), {l->importe, l->descuento, trasladados, retenidos, Dinero(q, 5)}, Ticket,
                            l->costo);
        renglones.append(r);
    }
    return true;
}

// The sort key of a row: series as the rows are sorted, folio, kind.
bool Antes(const Renglon &a, const Renglon &b)
{
    // QString::compare is case-sensitive and not locale-aware, so the order does not follow the
    // system's language. Example: 'B' folio 1 comes after 'A' folio 900, and an invoice and a note
    // both 'A' 5 fall in kind order 0 then 1.
    if (const int s = QString::compare(a.orden, b.orden); s != 0)
        return s < 0;
    return std::tie(a.folio, a.tipo) < std::tie(b.folio, b.tipo);
}

// sql is a SELECT without conditions, and w's text is appended to it. Its columns 0–7 must be
// SERIE, FOLIO, ARTICULO, DESCRIPCION, PARTIDA, CANTIDAD, PRECIO and IMPORTE, in that order.
bool LeerLineas(const QString &sql, const CondicionesSql &w, const QString &tipo, int lugar,
                QList<Renglon> &renglones, ErrorBD &error)
{
    Consulta q(sql + w.Texto());
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        const QString serie = q.Valor(0).toString().trimmed();
        Renglon r;
        r.orden = serie.toUpper();
        r.folio = q.Valor(1).toLongLong();
        r.tipo = lugar;
        // Lines keep their order inside the document through the stable sort.
        r.valores = {tipo, serie, q.Valor(1), q.Valor(2).toString(), q.Valor(3).toString(), q.Valor(4),
                     QVariant::fromValue(Dinero(q, 5, EscalaSeis)), QVariant::fromValue(Dinero(q, 6, EscalaSeis)),
                     QVariant::fromValue(Dinero(q, 7, EscalaSeis))};
        renglones.append(r);
    }
    return true;
}

} // namespace

// Clears error and lineas first and fills lineas only after every read succeeds, so a failure
// leaves it empty.
bool LineasVentas(const CriteriosVentas &c, FilasInforme &lineas, ErrorBD &error)
{
    error = {};
    lineas = {};
    QList<Renglon> renglones;
    const CondicionesSql w = Filtro(c, false);
    // Invoices and notes share one filter on alias F, which both SELECTs give their header table.
    for (const auto &[p, lugar] : {std::pair{Facturas, 0}, std::pair{Notas, 1}})
        if (!LeerLineas(u"SELECT L.SERIE, L.FOLIO, L.ARTICULO, L.DESCRIPCION, L.PARTIDA, L.CANTIDAD, L.PRECIO, "
                        u"L.IMPORTE FROM "_s + p.lineas + u" L INNER JOIN "_s + p.tabla +
                            u" F ON F.SERIE = L.SERIE AND F.FOLIO = L.FOLIO"_s,
                        w, p.tipo, lugar, renglones, error))
            return false;
    // Ticket lines join TICKET on folio, series and warehouse and are filtered on T. With no
    // CLIENTES join, lines of a ticket whose customer is unknown are still listed.
    if (c.tickets && !LeerLineas(u"SELECT L.SERIE, L.FOLIO, L.ARTICULO, L.DESCRIPCION, L.PARTIDA, L.CANTIDAD, "
                                 u"L.PRECIO, L.IMPORTE FROM DETTICKET L INNER JOIN TICKET T ON T.FOLIO = L.FOLIO "
                                 u"AND T.SERIE = L.SERIE AND T.ALMACEN = L.ALMACEN"_s,
                                 Filtro(c, true), Ticket, 2, renglones, error))
        return false;
    // Rows of one document (neither Antes-before the other) are ordered by PARTIDA, value 5. Lines
    // with equal PARTIDA keep the order the query returned them in.
    std::stable_sort(renglones.begin(), renglones.end(), [](const Renglon &a, const Renglon &b) {
        if (Antes(a, b) || Antes(b, a))
            return Antes(a, b);
        return a.valores.at(5).toInt() < b.valores.at(5).toInt();
    });
    // Nine headers, one for each value LeerLineas puts in a row.
    lineas.columnas = {u"Tipo"_s,     u"Serie"_s,    u"Folio"_s,  u"ARTICULO"_s, u"DESCRIPCION"_s,
                       u"PARTIDA"_s,  u"CANTIDAD"_s, u"PRECIO"_s, u"IMPORTE"_s};
    for (Renglon &r : renglones)
        lineas.filas.append(std::move(r.valores));
    return true;
}

// Reads invoices, then notes, then tickets if asked, stopping at the first failure. filas is
// filled only after all reads succeed.
bool FilasVentas(const CriteriosVentas &c, FilasInforme &filas, ErrorBD &error)
{
    error = {};
    filas = {};
    QList<Renglon> renglones;
    if (!LeerDocumentos(Facturas, 0, c, renglones, error) || !LeerDocumentos(Notas, 1, c, renglones, error) ||
        (c.tickets && !LeerTickets(2, c, renglones, error)))
        return false;
    // The layout breaks its groups where the series changes: one order on
    // both engines, by code point of the upper-cased series.
    std::stable_sort(renglones.begin(), renglones.end(), Antes);
    filas.columnas = ColumnasVentas;
    filas.filas.reserve(renglones.size());
    for (Renglon &r : renglones)
        filas.filas.append(std::move(r.valores));
    return true;
}

} // namespace ModReportes
