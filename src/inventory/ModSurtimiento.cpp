/*
 * Searches sold tickets or invoices by a range of days or by folio, reads a document's lines,
 * records a delivery and rebuilds the delivery note from what was recorded. The search and report
 * statements are built as text plus a list of values in placeholder order. GuardarSurtimiento runs
 * EscribirSurtimiento in one transaction on the main connection: the header is marked delivered,
 * then one DetaMovtosSerie row is written per serial. FilasNota reads those rows back under the
 * same key (Movimiento() as concept, folio, series and warehouse as text), joins them to
 * LeerLineas' lines and groups them by article; ImprimirNota hands those rows to the print layout.
 */
#include "ModSurtimiento.h"

#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "output/ImpresionSurtimiento.h"
#include "output/OrigenDatos.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModSurtimiento {

namespace {

// The line tables keep up to five decimals (a ticket's four).
constexpr int EscalaCantidad = 5;

// A null value stays a null QString; any other value is converted and trimmed, so blanks around a
// column's text never reach comparisons or the grid.
QString Texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// What a NOT NULL text column takes for a missing value: the drivers bind
// a null QString as NULL.
QString NoNulo(const QString &texto)
{
    // An empty but non-null string passes unchanged; only the null one is replaced.
    return texto.isNull() ? u""_s : texto;
}

// An invoice keeps its customer's number as text.
const QString UnionClienteFactura = u"CAST(C.ID AS VARCHAR(50)) = TRIM(F.CLIENTE)"_s;

} // namespace

// The value list is cleared first, so it holds exactly the values for this statement's
// placeholders, in their order.
QString SentenciaBusqueda(const Criterios &c, QVariantList &valores)
{
    valores.clear();
    // Both kinds join CLIENTES, so a document whose customer is missing is not found; a ticket
    // joins by IDCLIENTE, an invoice by its trimmed customer text against the id cast to text.
    QString sql = c.ticket ? u"SELECT T.FECHA, T.SERIE, T.FOLIO, T.ALMACEN, T.SUCURSAL, "
                             u"COALESCE(T.SURTIDO, 0) AS SURTIDO FROM TICKET T "
                             u"INNER JOIN CLIENTES C ON C.ID = T.IDCLIENTE WHERE "_s
                           : u"SELECT T.FECHA, T.SERIE, T.FOLIO, T.ALMACEN, T.SUCURSAL, "
                             u"COALESCE(T.SURTIDO, 0) AS SURTIDO FROM FACTURAS T "
                             u"INNER JOIN CLIENTES C ON CAST(C.ID AS VARCHAR(50)) = TRIM(T.CLIENTE) WHERE "_s;
    if (c.porFecha) {
        sql += u"T.FECHA >= ? AND T.FECHA < ?"_s;
        // Searching from 1 March to 3 March binds 1 March 00:00 and 4 March 00:00, so anything
        // sold late on 3 March is included.
        valores << QDateTime(c.desde, QTime(0, 0)) << QDateTime(c.hasta.addDays(1), QTime(0, 0));
    } else {
        // A folio search ignores the dates; a ticket's binds only the folio, so tickets of every
        // warehouse with that folio come back.
        sql += u"T.FOLIO = ?"_s;
        valores << c.folio;
        if (!c.ticket) {
            sql += u" AND T.SERIE = ?"_s;
            valores << c.serie.trimmed();
        }
    }
    // Cancelled documents are left out in both branches.
    sql += u" AND T.CANCELADA = 0 ORDER BY T.FECHA, T.FOLIO"_s;
    return sql;
}

// Each row becomes an Encontrado; the document's kind comes from the criteria, since the statement
// does not return it. No match gives an empty list and true.
bool Buscar(const Criterios &c, QList<Encontrado> &encontrados, ErrorBD &error)
{
    encontrados.clear();
    QVariantList valores;
    Consulta q(SentenciaBusqueda(c, valores));
    for (const QVariant &v : std::as_const(valores))
        q << v;
    // The failure goes to 'error' and Fallo's result is returned.
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente()) {
        Encontrado e;
        e.documento.ticket = c.ticket;
        e.fecha = ModEstandar::TextoFechaLista(q.Valor(0));
        e.documento.serie = Texto(q.Valor(1));
        e.documento.folio = q.Valor(2).toInt();
        e.documento.almacen = q.Valor(3).toInt();
        e.documento.sucursal = Texto(q.Valor(4));
        // A null SURTIDO was already made 0 by COALESCE, so only a stored non-zero value counts as
        // delivered.
        e.surtido = q.Valor(5).toInt() != 0;
        encontrados.append(e);
    }
    return true;
}

// Blank series are dropped and repeats are compared without case, keeping the first spelling in
// branch order: "A", "a", "B" give "A", "B".
bool SeriesFactura(QStringList &series, ErrorBD &error)
{
    series.clear();
    Consulta q(u"SELECT SERIEFACTURA FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente()) {
        const QString serie = Texto(q.Valor(0));
        if (!serie.isEmpty() && !series.contains(serie, Qt::CaseInsensitive))
            series << serie;
    }
    return true;
}

// The LEFT JOINs bring the header back even when it has no lines or no customer row. An invoice's
// lines are matched by series and folio; a ticket's by warehouse and folio.
bool LeerLineas(const DocumentoVendido &d, QString &cliente, QList<Linea> &lineas, ErrorBD &error)
{
    cliente.clear();
    lineas.clear();
    Consulta q(d.ticket ? u"SELECT C.CONTRIBUYENTE, D.ARTICULO, D.DESCRIPCION, D.PARTIDA, D.CANTIDAD "
                          u"FROM TICKET T LEFT JOIN DETTICKET D ON D.ALMACEN = T.ALMACEN AND D.FOLIO = T.FOLIO "
                          u"LEFT JOIN CLIENTES C ON C.ID = T.IDCLIENTE "
                          u"WHERE T.ALMACEN = ? AND T.FOLIO = ? ORDER BY D.PARTIDA"_s
                        : u"SELECT C.CONTRIBUYENTE, D.ARTICULO, D.DESCRIPCION, D.PARTIDA, D.CANTIDAD "
                          u"FROM FACTURAS F LEFT JOIN DETFAC D ON D.SERIE = F.SERIE AND D.FOLIO = F.FOLIO "
                          u"LEFT JOIN CLIENTES C ON "_s +
                              UnionClienteFactura +
                              u" WHERE F.SUCURSAL = ? AND F.SERIE = ? AND F.FOLIO = ? ORDER BY D.PARTIDA"_s);
    // The values follow the placeholders: warehouse and folio for a ticket, branch, series and
    // folio for an invoice.
    if (d.ticket)
        q << d.almacen << d.folio;
    else
        q << d.sucursal << d.serie << d.folio;
    if (!q.NumerosExactos().Ejecutar())
        return q.Fallo(&error);
    // Every row repeats the same customer, so only the first row's is taken.
    bool primera = true;
    while (q.Siguiente()) {
        if (primera)
            cliente = Texto(q.Valor(0));
        primera = false;
        // A header without lines comes back once, its line columns null.
        if (q.Valor(3).isNull())
            continue;
        // The quantity is read at five decimals, the scale the line tables keep.
        lineas.append({q.Valor(3).toInt(), Texto(q.Valor(1)), Texto(q.Valor(2)),
                       ModEstandar::LeerImporte(q.Valor(4), EscalaCantidad)});
    }
    return true;
}

// For series "A" and folio 15 this gives "El documento A 15 ya fue surtido o cancelado".
QString MensajeYaSurtido(const DocumentoVendido &d)
{
    return u"El documento "_s + d.serie + u" "_s + QString::number(d.folio) + u" ya fue surtido o cancelado"_s;
}

// The conditional UPDATE is the guard against a double delivery: unless it changes exactly one
// row, no serial row is written.
bool EscribirSurtimiento(const QSqlDatabase &db, const DocumentoVendido &d, const QList<SerieSurtida> &series,
                         ErrorBD &error)
{
    // The header first, as every document save locks it; only a document
    // still valid and undelivered is taken, so a second workstation
    // delivering it meanwhile finds it taken.
    Consulta marca(db, d.ticket ? u"UPDATE TICKET SET SURTIDO = 1 WHERE ALMACEN = ? AND FOLIO = ? "
                                  u"AND COALESCE(SURTIDO, 0) = 0 AND CANCELADA = 0"_s
                                : u"UPDATE FACTURAS SET SURTIDO = 1 WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ? "
                                  u"AND COALESCE(SURTIDO, 0) = 0 AND CANCELADA = 0"_s);
    if (d.ticket)
        marca << d.almacen << d.folio;
    else
        marca << d.sucursal << d.serie << d.folio;
    if (!marca.Ejecutar())
        return marca.Fallo(&error);
    // Zero rows means the document is missing, cancelled or already delivered; all three give the
    // same refusal.
    if (marca.query().numRowsAffected() != 1) {
        error = ErrorBD::Rechazo(MensajeYaSurtido(d));
        return false;
    }
    // The server's clock, read once, so every row of this delivery carries the same CUANDO
    // regardless of the workstation's time.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    // The warehouse is stored as text, and FilasNota looks it up the same way.
    const QString almacen = QString::number(d.almacen);
    QList<QVariantList> filas;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const SerieSurtida &s = series.at(i);
        // Values follow the column list below; Partida is the serial's capture position from 1,
        // PartidaDetSer the document line it belongs to, and QUE is always "A".
        filas.append({almacen, d.Movimiento(), d.folio, NoNulo(d.serie), qint32(i + 1), NoNulo(s.serie),
                      NoNulo(s.articulo), s.partida, NoNulo(ModEstandar::UsuarioSesion), u"A"_s, ahora,
                      NoNulo(ModEstandar::NombreEquipo)});
    }
    Consulta inserta(db, Sentencias::Insertar(u"DetaMovtosSerie"_s,
                                              {u"Almacen"_s, u"Concepto"_s, u"Movimiento"_s, u"SerieRef"_s,
                                               u"Partida"_s, u"NumSerie"_s, u"Articulo"_s, u"PartidaDetSer"_s,
                                               u"QUIEN"_s, u"QUE"_s, u"CUANDO"_s, u"DONDE"_s}));
    // True when every row is inserted; otherwise Fallo fills 'error' and its result is returned.
    return inserta.EjecutarFilas(filas) || inserta.Fallo(&error);
}

// The error filled by EscribirSurtimiento is the one passed through Transaccion::EnUna to the
// caller.
bool GuardarSurtimiento(const DocumentoVendido &d, const QList<SerieSurtida> &series, ErrorBD &error)
{
    return Transaccion::EnUna(
        [&](ErrorBD &e) { return EscribirSurtimiento(ModEstandar::ConexionPrincipal(), d, series, e); }, error);
}

// Serial rows come back in Partida order, which is capture order. A document with no serial rows
// gives the columns but no rows.
bool FilasNota(const DocumentoVendido &d, FilasInforme &filas, ErrorBD &error)
{
    filas = {};
    filas.columnas = {u"ARTICULO"_s, u"DESCRIPCION"_s, u"Cantidad"_s, u"numSerie"_s};

    Consulta seriesLeidas(u"SELECT PartidaDetSer, NumSerie, Articulo FROM DetaMovtosSerie "
                          u"WHERE Concepto = ? AND Movimiento = ? AND SerieRef = ? AND Almacen = ? ORDER BY Partida"_s);
    seriesLeidas << d.Movimiento() << d.folio << NoNulo(d.serie) << QString::number(d.almacen);
    if (!seriesLeidas.Ejecutar())
        return seriesLeidas.Fallo(&error);
    QList<SerieSurtida> series;
    while (seriesLeidas.Siguiente())
        series.append(
            {Texto(seriesLeidas.Valor(1)), seriesLeidas.Valor(0).toInt(), Texto(seriesLeidas.Valor(2))});

    QString cliente;
    QList<Linea> lineas;
    if (!LeerLineas(d, cliente, lineas, error))
        return false;
    // Lines indexed by their number; if a number repeats, the first line read is kept.
    QHash<qint32, Linea> porPartida;
    for (const Linea &l : std::as_const(lineas))
        if (!porPartida.contains(l.partida))
            porPartida.insert(l.partida, l);

    // One group per article: its delivered lines in line order, then its
    // serials in capture order.
    struct Grupo {
        QString articulo;
        QString descripcion;
        Decimal cantidad;
        QList<qint32> partidas;
        QStringList series;
    };
    QList<Grupo> grupos;
    // Groups are matched without case, keeping the first spelling seen. The returned reference is
    // used before the next call, which may append and move the list's storage.
    const auto grupoDe = [&grupos](const QString &articulo) -> Grupo & {
        for (Grupo &g : grupos)
            if (g.articulo.compare(articulo, Qt::CaseInsensitive) == 0)
                return g;
        grupos.append({articulo, {}, {}, {}, {}});
        return grupos.last();
    };
    for (const SerieSurtida &s : std::as_const(series)) {
        const auto linea = porPartida.constFind(s.partida);
        // A serial goes to its line's article; if its line is not found it uses the article stored
        // with the serial, and no line adds to that group's quantity or description.
        Grupo &g = grupoDe(linea != porPartida.cend() ? linea->articulo : s.articulo);
        g.series << s.serie;
        if (linea != porPartida.cend() && !g.partidas.contains(s.partida))
            g.partidas << s.partida;
    }
    for (Grupo &g : grupos) {
        std::sort(g.partidas.begin(), g.partidas.end());
        for (qint32 p : std::as_const(g.partidas)) {
            // Each number in partidas was found in porPartida, so this lookup never adds an entry.
            const Linea &l = porPartida[p];
            // The description is the first non-empty one in line order.
            if (g.descripcion.isEmpty())
                g.descripcion = l.descripcion;
            g.cantidad += l.cantidad;
        }
    }
    // Case-insensitive order by article; the case-sensitive compare only decides between codes
    // that differ in case alone.
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo &a, const Grupo &b) {
        const int c = a.articulo.compare(b.articulo, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.articulo < b.articulo;
    });
    // One row per serial; every row of a group repeats its description and total quantity.
    for (const Grupo &g : std::as_const(grupos))
        for (const QString &serie : g.series)
            filas.filas.append({g.articulo, g.descripcion, QVariant::fromValue(g.cantidad.Normalizado()), serie});
    return true;
}

// Every column of the serial rows; with a date window, the capture time runs from the first day's
// midnight up to, not including, the midnight after the last.
ConsultaSeries ConsultaSeriesSurtidas(bool porFecha, const QDate &desde, const QDate &hasta)
{
    ConsultaSeries c;
    c.sql = u"SELECT * FROM DetaMovtosSerie DMS"_s;
    if (porFecha) {
        c.sql += u" WHERE DMS.CUANDO >= ? AND DMS.CUANDO < ?"_s;
        c.valores << QDateTime(desde, QTime(0, 0)) << QDateTime(hasta.addDays(1), QTime(0, 0));
    }
    c.sql += u" ORDER BY DMS.CUANDO, DMS.Concepto, DMS.Movimiento, DMS.Partida"_s;
    return c;
}

// Printing is tried only when the rows were built; either failure leaves its reason in 'error'.
bool ImprimirNota(const DocumentoVendido &d, ErrorBD &error)
{
    FilasInforme filas;
    return FilasNota(d, filas, error) &&
           Reporte::ImprimeSurtimiento(filas, d.serie, d.folio, d.Concepto(), d.sucursal, d.almacen, error);
}

} // namespace ModSurtimiento
