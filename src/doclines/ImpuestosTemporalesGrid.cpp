/*
 * Moves a capture's tax rows between TEMP_IMPUESTOS and a QTableWidget whose data rows start at 1.
 * The readers select the folio's rows for the signed-in login, clear the grid and fill it row by
 * row: the first result fills the row the cleared grid keeps, and each later one appends a row.
 * The writers walk the rows the window's counter says the grid holds and rewrite each table row,
 * keyed by its control and tax numbers. That counter, reached through ContadoresDe, is the state
 * they share: VisualizarGridImpuestos and LimpiarGridImpuestos set it, and RenglonesContados reads
 * it.
 */
#include "ImpuestosTemporales.h"

#include "AnfitrionDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporalesComun.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"

#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

using namespace ImpuestosInterno;

namespace {

// The rows a window's counter says its grid holds; never more than the grid has.
int RenglonesContados(const QTableWidget *grid, int origen)
{
    // An origin with no counters counts no rows, so the writers below do nothing for it.
    const ContadoresOrigen contadores = ContadoresDe(origen);
    if (!contadores.valido())
        return 0;
    // A counter beyond the grid is cut to its row count and a negative one to 0: a counter of 5 on
    // a grid of 3 rows gives 3.
    return std::clamp(*contadores.renglonesImpuestos, 0, Renglones(grid));
}

// Writes one stored row as the grid shows it.
void LlenarRenglon(QTableWidget *grid, int r, const Consulta &consulta, const QString &impuesto)
{
    PonerCelda(grid, r, ColImpuesto::Articulo, consulta.Valor(u"ARTICULO"_s).toString());
    PonerCelda(grid, r, ColImpuesto::TipoImpuesto, consulta.Valor(u"RETENCIONOTRASLADO"_s).toString());
    PonerCelda(grid, r, ColImpuesto::Base, Formato(LeerSeis(consulta, u"BASE"_s), PatronSeis));
    PonerCelda(grid, r, ColImpuesto::Impuesto, impuesto);
    PonerCelda(grid, r, ColImpuesto::TipoFactor, consulta.Valor(u"TIPOFACTOR"_s).toString());
    PonerCelda(grid, r, ColImpuesto::TasaOCuota, Formato(LeerSeis(consulta, u"TASAOCUOTA"_s), PatronSeis));
    PonerCelda(grid, r, ColImpuesto::Importe, Formato(LeerSeis(consulta, u"IMPORTE"_s), PatronSeis));
    PonerCelda(grid, r, ColImpuesto::IndicePartida, QString::number(consulta.Valor(u"CONTROL"_s).toLongLong()));
    PonerCelda(grid, r, ColImpuesto::Partida, QString::number(consulta.Valor(u"PARTIDA"_s).toLongLong()));
}

// Shared by both SELECTs so that LlenarRenglon finds, by name, every column it reads.
const QString ColumnasRenglon =
    u"ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE, CONTROL, PARTIDA"_s;

qint32 EnteroCelda(const QTableWidget *grid, int r, int c)
{
    // A cell that yields no integer reads 0.
    return qint32(NumeroCelda(grid, r, c).Entero().value_or(0));
}

// Reads the row back in the shape ActualizarImpuestoTemporal writes, with the numbers parsed from
// the cells' text as they now stand.
FilaImpuestoTemporal ValoresDe(const QTableWidget *grid, int r)
{
    FilaImpuestoTemporal v;
    v.articulo = Celda(grid, r, ColImpuesto::Articulo);
    v.tipo = Celda(grid, r, ColImpuesto::TipoImpuesto);
    v.base = NumeroCelda(grid, r, ColImpuesto::Base);
    v.impuesto = Celda(grid, r, ColImpuesto::Impuesto);
    v.tipoFactor = Celda(grid, r, ColImpuesto::TipoFactor);
    v.tasa = NumeroCelda(grid, r, ColImpuesto::TasaOCuota);
    v.importe = NumeroCelda(grid, r, ColImpuesto::Importe);
    v.control = EnteroCelda(grid, r, ColImpuesto::IndicePartida);
    v.partida = EnteroCelda(grid, r, ColImpuesto::Partida);
    return v;
}

} // namespace

bool ActualizarImpuestoTemporal(const FilaImpuestoTemporal &fila, qint32 folio, ErrorBD *error)
{
    // DESCRIPCIONIMPUESTO is cleared to '' on every update. The row is found only by control,
    // partida, folio and login, so a key that matches no row changes nothing.
    Consulta actualizar(u"UPDATE TEMP_IMPUESTOS SET ARTICULO = ?, RETENCIONOTRASLADO = ?, BASE = ?, IMPUESTO = ?, "
                        u"DESCRIPCIONIMPUESTO = '', TIPOFACTOR = ?, TASAOCUOTA = ?, IMPORTE = ? "
                        u"WHERE CONTROL = ? AND PARTIDA = ? AND FOLIO_TEMP = ? AND QUIEN = ?"_s);
    // Base, rate and amount are bound at a scale of six decimals, the same precision the grid
    // shows.
    actualizar << fila.articulo << fila.tipo << ModEstandar::ValorSql(fila.base.ConEscala(6)) << fila.impuesto
               << fila.tipoFactor << ModEstandar::ValorSql(fila.tasa.ConEscala(6))
               << ModEstandar::ValorSql(fila.importe.ConEscala(6)) << fila.control << fila.partida << folio
               << ModEstandar::UsuarioSesion;
    return actualizar.Ejecutar() || actualizar.Fallo(error);
}

bool VisualizarGridImpuestos(AnfitrionDocumento &anfitrion, qint32 folio, ErrorBD *error)
{
    Consulta consulta(u"SELECT "_s + ColumnasRenglon + u", "_s + ClaveImpuestoSql(u"I.IMPUESTO"_s) +
                      u" AS CLAVE FROM TEMP_IMPUESTOS I WHERE I.FOLIO_TEMP = ? AND I.QUIEN = ? "
                      u"ORDER BY I.CONTROL, I.PARTIDA"_s);
    consulta.NumerosExactos() << folio << ModEstandar::UsuarioSesion;
    // A failed query leaves the grid and the counter as they were, because the clearing comes
    // after it.
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    LimpiarGridImpuestos(anfitrion);
    QTableWidget *grid = anfitrion.gridImpuestos();
    qint32 renglon = 0;
    while (consulta.Siguiente()) {
        // The cleared grid keeps one blank row, which the first result fills; each further result
        // appends one.
        if (renglon > 0)
            AgregarRenglon(grid);
        ++renglon;
        // The grid shows the catalog key that ClaveImpuestoSql gives, not the text stored in the
        // row.
        LlenarRenglon(grid, renglon, consulta, consulta.Valor(u"CLAVE"_s).toString());
    }
    const ContadoresOrigen contadores = ContadoresDe(anfitrion.origen());
    // With no rows the counter becomes 0 while the blank row stays.
    if (contadores.valido())
        *contadores.renglonesImpuestos = renglon;
    return true;
}

void LimpiarGridImpuestos(AnfitrionDocumento &anfitrion)
{
    // The counter is zeroed after the grid is reset, so the writers see no rows until it is filled
    // again.
    anfitrion.ConfiguraMSFGImpuestos();
    const ContadoresOrigen contadores = ContadoresDe(anfitrion.origen());
    if (contadores.valido())
        *contadores.renglonesImpuestos = 0;
}

bool ActualizarImpuestosPartida(QTableWidget *grid, qint32 control, const Decimal &base, qint32 folio, int origen,
                                ErrorBD *error)
{
    const Decimal nuevaBase = base.ConEscala(6);
    const int renglones = RenglonesContados(grid, origen);
    for (int r = 1; r <= renglones; ++r) {
        FilaImpuestoTemporal v = ValoresDe(grid, r);
        // Rows of other lines are skipped. So is a row with an empty control cell, which
        // EnteroCelda would read as 0 and would otherwise match a control of 0.
        if (v.control != control || Celda(grid, r, ColImpuesto::IndicePartida).isEmpty())
            continue;
        v.base = nuevaBase;
        v.tasa = v.tasa.ConEscala(6);
        // The amount is recomputed from the rate in the grid: a rate of 0.160000 on a base of
        // 100.000000 gives 16. Only the table is written; the grid cells keep the base and amount
        // they showed.
        v.importe = v.tasa * nuevaBase;
        // The first failed update stops the loop, and the rows updated before it stay.
        if (!ActualizarImpuestoTemporal(v, folio, error))
            return false;
    }
    return true;
}

bool GuardarGridImpuestos(QTableWidget *grid, qint32 folio, int origen, ErrorBD *error)
{
    // Every counted row is written back, whatever its line, with the amounts as the cells hold
    // them; the first failure stops the walk.
    const int renglones = RenglonesContados(grid, origen);
    for (int r = 1; r <= renglones; ++r)
        if (!ActualizarImpuestoTemporal(ValoresDe(grid, r), folio, error))
            return false;
    return true;
}

std::optional<ImpuestosCargados> TraerImpuestosPartida(QTableWidget *grid, const QString &articulo, qint32 control,
                                                       qint32 folio, ErrorBD *error)
{
    // The line is named by its control number within the capture; its
    // article may be a ticket folio on a global invoice, so it selects nothing.
    Q_UNUSED(articulo);
    Consulta consulta(u"SELECT "_s + ColumnasRenglon +
                      u" FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ? ORDER BY PARTIDA"_s);
    consulta.NumerosExactos() << folio << ModEstandar::UsuarioSesion << control;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        // A failed query leaves the editor's grid untouched.
        return std::nullopt;
    }
    VaciarGrid(grid);
    ImpuestosCargados cargados;
    while (consulta.Siguiente()) {
        if (cargados.partidaImp > 0)
            AgregarRenglon(grid);
        ++cargados.partidaImp;
        // The editor shows the tax as it was stored.
        LlenarRenglon(grid, cargados.partidaImp, consulta, consulta.Valor(u"IMPUESTO"_s).toString());
        // The WHERE clause gives every row the same CONTROL, so the last row read supplies it;
        // with no rows, idControl and partidaImp both stay 0.
        cargados.idControl = consulta.Valor(u"CONTROL"_s).toInt();
    }
    return cargados;
}

} // namespace ModMSFlexGrid
