/*
 * Fills the two ticket grids from statements built here. SentenciaListaTickets selects each ticket
 * with a computed status and a cash-income flag. LlenaListaTickets reads every row into
 * RenglonTicket values before touching the grid, then writes them with the picture and a mark
 * cell. LlenaGridDetTicket writes the lines statement's rows straight into the lines grid. Both
 * find columns by name through Posiciones and read them through Texto and Numero, so a missing
 * column gives an empty cell. SinRedibujar keeps redrawing off while a grid is rewritten, and
 * InvierteMarcas flips the marks in place.
 */
#include "ListaTickets.h"

#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "doclines/GridDocumento.h"

#include <QDateTime>
#include <QPixmap>
#include <QSqlRecord>
#include <QTableWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

// The money columns keep four decimals.
constexpr int EscalaImporte = 4;
const QString PatronImporteLista = u"$###,###,##0.00##; -$###,###,##0.00##;"_s;
const QString PatronNumeroLineas = u"###,###,##0.00##; -###,###,##0.00##;"_s;

// Redrawing off while a grid is rewritten, back as it was afterwards.
class SinRedibujar {
public:
    // Saves the earlier state, so a grid that was already frozen is left frozen afterwards.
    explicit SinRedibujar(QTableWidget *grid) : m_grid(grid), m_antes(grid->updatesEnabled())
    {
        m_grid->setUpdatesEnabled(false);
    }
    ~SinRedibujar() { m_grid->setUpdatesEnabled(m_antes); }
    SinRedibujar(const SinRedibujar &) = delete;
    SinRedibujar &operator=(const SinRedibujar &) = delete;

private:
    QTableWidget *m_grid;
    bool m_antes;
};

// The positions of the named columns, found once, without regard to case
// (PostgreSQL names them in lower case); -1 for a column the statement lacks,
// which then reads as empty.
template <std::size_t N>
std::array<int, N> Posiciones(Consulta &q, const std::array<const char *, N> &nombres)
{
    const QSqlRecord registro = q.query().record();
    std::array<int, N> posiciones{};
    for (std::size_t i = 0; i < N; ++i)
        posiciones[i] = registro.indexOf(QLatin1String(nombres[i]));
    return posiciones;
}

QVariant Valor(const Consulta &q, int posicion)
{
    // A negative position from Posiciones reads as a null value, which Texto and Numero turn into
    // an empty string.
    return posicion < 0 ? QVariant() : q.Valor(posicion);
}

QString Texto(const Consulta &q, int posicion)
{
    const QVariant v = Valor(q, posicion);
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString Numero(const Consulta &q, int posicion, const QString &patron)
{
    const QVariant v = Valor(q, posicion);
    // The amount is read to four decimals before formatting, and a NULL stays an empty cell rather
    // than 0.
    return v.isNull() ? QString() : Formato(ModEstandar::LeerImporte(v, EscalaImporte), patron).trimmed();
}

// A date and time as the lists show it. PostgreSQL gives a timestamp;
// SQLite keeps the ISO text the saves bound, with a "T" or a blank.
struct RenglonTicket {
    QString status;
    QString almacen;
    QString folio;
    QString fecha;
    QString idCliente;
    QString importe;
    QString folioRef;
    QString serieRef;
    // Set from the statement's INGRESO column; only Marcable reads it.
    bool ingreso = false;
};

// A row can be marked when it is not cancelled and its invoice folio reads as zero. For example,
// FolioRef "1203" leaves the mark cell empty, while "0" gives an unmarked cell. A Facturables list
// also drops cash incomes.
bool Marcable(const RenglonTicket &t, MarcasLista marcas)
{
    if (marcas == MarcasLista::Facturables && t.ingreso)
        return false;
    return t.status != StatusCancelada && Decimal::Leer(t.folioRef).EsCero();
}

} // namespace

QString CondicionIngreso()
{
    // An income has a line whose article is null or blank and whose unit, trimmed and upper-cased,
    // equals UnidadIngreso. The unit is joined in as text, not bound, so the condition adds no
    // values to bind.
    return u"EXISTS (SELECT 1 FROM DETTICKET I WHERE I.ALMACEN = T.ALMACEN AND I.FOLIO = T.FOLIO "
           u"AND COALESCE(TRIM(I.ARTICULO), '') = '' AND UPPER(TRIM(I.UNIDAD)) = '"_s +
           UnidadIngreso + u"')"_s;
}

QString SentenciaListaTickets(const QString &condicion)
{
    // STATUS is 'Cancelada' for any CANCELADA other than 0, which matches StatusCancelada; INGRESO
    // is 1 or 0.
    QString sql =
        u"SELECT CASE WHEN T.CANCELADA = 0 THEN '' ELSE 'Cancelada' END AS STATUS, T.ALMACEN, T.FOLIO, "
        u"T.FECHA, T.IDCLIENTE, T.IMPORTE, T.FOLIOREFERENCIA AS FOLIOREF, "
        u"T.SERIEREFERENCIA AS SERIEREF, CASE WHEN "_s +
        CondicionIngreso() + u" THEN 1 ELSE 0 END AS INGRESO FROM TICKET AS T"_s;
    if (!condicion.trimmed().isEmpty())
        sql += u" WHERE "_s + condicion;
    // PostgreSQL keeps no insertion order: the list is in folio order.
    return sql + u" ORDER BY T.FOLIO, T.ALMACEN LIMIT "_s + QString::number(LimiteListaTickets + 1);
}

QString SentenciaDetTicket()
{
    return u"SELECT FOLIO, ARTICULO, DESCRIPCION, PARTIDA, CANTIDAD, PRECIO, IMPORTE FROM DETTICKET "
           u"WHERE ALMACEN = ? AND FOLIO = ? ORDER BY PARTIDA"_s;
}

bool LlenaListaTickets(QTableWidget *grid, Consulta &consulta, const QPixmap &detalle, ErrorBD *error,
                       MarcasLista marcas)
{
    // The error is cleared first, so false with an empty error means the size limit was hit.
    Anotar(error, {});
    if (!consulta.NumerosExactos().Ejecutar())
        return consulta.Fallo(error);
    // The order of these names is the order of col[0] to col[8] below.
    const auto col = Posiciones<9>(consulta, {"Status", "almacen", "folio", "FECHA", "IdCliente", "Importe",
                                              "FolioRef", "SERIEREF", "INGRESO"});
    // Read whole before the grid is touched, so that a search refused for
    // its size leaves the previous list in place.
    QList<RenglonTicket> tickets;
    while (consulta.Siguiente()) {
        // The check runs before the append, so only a row beyond the limit refuses the search:
        // 15000 rows end the loop normally, and a 15001st returns false.
        if (tickets.size() == LimiteListaTickets) {
            Mensajes::Mostrar(MensajeDemasiadosRegistros, Mensajes::Icono::Ninguno);
            return false;
        }
        tickets.append({Texto(consulta, col[0]), Texto(consulta, col[1]), Texto(consulta, col[2]),
                        ModEstandar::TextoFechaLista(Valor(consulta, col[3])), Texto(consulta, col[4]),
                        Numero(consulta, col[5], PatronImporteLista), Texto(consulta, col[6]),
                        Texto(consulta, col[7]), Valor(consulta, col[8]).toInt() == 1});
    }

    // The guard starts only after the read, so a refused or failed search never freezes the grid.
    SinRedibujar sinRedibujar(grid);
    VaciarGrid(grid);
    // The mark delegate is installed once, on the grid's first fill.
    if (!grid->itemDelegateForColumn(ColTicket::Marca))
        DibujarMarcasEnColumna(grid, ColTicket::Marca);
    if (tickets.isEmpty())
        return true;
    grid->setRowCount(int(tickets.size()));
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const RenglonTicket &t = tickets.at(i);
        // PonerCelda counts rows from 1 and grid->item from 0, hence r - 1 below.
        const int r = int(i) + 1;
        PonerCelda(grid, r, ColTicket::Status, t.status);
        PonerCelda(grid, r, ColTicket::Almacen, t.almacen);
        PonerCelda(grid, r, ColTicket::Folio, t.folio);
        PonerCelda(grid, r, ColTicket::Fecha, t.fecha);
        PonerCelda(grid, r, ColTicket::IdCliente, t.idCliente);
        PonerCelda(grid, r, ColTicket::Importe, t.importe);
        PonerCelda(grid, r, ColTicket::FolioRef, t.folioRef);
        PonerCelda(grid, r, ColTicket::SerieRef, t.serieRef);
        PonerImagen(grid, r, ColTicket::Detalle, detalle);
        PonerCelda(grid, r, ColTicket::Marca, Marcable(t, marcas) ? MarcaVacia : QString());
        if (QTableWidgetItem *marca = grid->item(r - 1, ColTicket::Marca))
            marca->setTextAlignment(Qt::AlignCenter);
    }
    return true;
}

bool LlenaGridDetTicket(QTableWidget *grid, Consulta &consulta, ErrorBD *error)
{
    Anotar(error, {});
    if (!consulta.NumerosExactos().Ejecutar())
        return consulta.Fallo(error);
    const auto col = Posiciones<7>(
        consulta, {"folio", "Articulo", "DESCRIPCION", "Partida", "cantidad", "precio", "Importe"});
    SinRedibujar sinRedibujar(grid);
    int r = 0;
    while (consulta.Siguiente()) {
        // The first row reuses the empty row the caller left; each later row comes from
        // AgregarRenglon, which returns its number.
        r = r == 0 ? 1 : AgregarRenglon(grid);
        PonerCelda(grid, r, ColDetTicket::Folio, Texto(consulta, col[0]));
        PonerCelda(grid, r, ColDetTicket::Articulo, Texto(consulta, col[1]));
        PonerCelda(grid, r, ColDetTicket::Descripcion, Texto(consulta, col[2]));
        PonerCelda(grid, r, ColDetTicket::Partida, Texto(consulta, col[3]));
        PonerCelda(grid, r, ColDetTicket::Cantidad, Numero(consulta, col[4], PatronNumeroLineas));
        PonerCelda(grid, r, ColDetTicket::Precio, Numero(consulta, col[5], PatronNumeroLineas));
        PonerCelda(grid, r, ColDetTicket::Importe, Numero(consulta, col[6], PatronNumeroLineas));
    }
    // True even when the statement returned no row.
    return true;
}

void InvierteMarcas(QTableWidget *grid)
{
    {
        SinRedibujar sinRedibujar(grid);
        // Rows with an empty mark cell are skipped, so cancelled, invoiced or excluded tickets
        // never become marked.
        for (int r = Renglones(grid); r >= 1; --r) {
            const QString marca = Celda(grid, r, ColTicket::Marca);
            if (!marca.isEmpty())
                PonerCelda(grid, r, ColTicket::Marca, marca == MarcaVacia ? MarcaPuesta : MarcaVacia);
        }
    }
    // Repaints once the guard has restored updates, so the mark column shows the new texts.
    grid->viewport()->update();
}

} // namespace ModMSFlexGrid
