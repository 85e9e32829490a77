/*
 * Keeps the taxes of a document being edited in two places at once: rows in TEMP_IMPUESTOS under a
 * temporary folio and the session's login, and the window's taxes grid. The loaders
 * AgregarImpuestosArticulo and CopiarImpuestosDocumento read all their source rows first and then
 * hand them to EscribirRenglon, which inserts each row into the table before filling a grid row.
 * CopiaDeTrabajo reads the window's tax row count and temporary folio when it is made and writes
 * them back when it goes out of scope, so the window's counters follow every row written. The
 * folio is taken from a shared counter only when the first row needs it. The remaining functions
 * test, delete, copy into IMPUESTOS or read the temporary rows of one folio and login.
 */
#include "ImpuestosTemporales.h"

#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporalesComun.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Contadores.h"
#include "core/db/Importes.h"

#include <QList>
#include <QTableWidget>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace ImpuestosInterno {

// An SQL expression giving the catalogue key for the value in 'columna': first a key equal to it
// ignoring case, otherwise a key whose description equals it; MIN picks one when several match,
// and the result is NULL when neither does. 'columna' is pasted into the statement as it stands,
// so it must be a column reference.
QString ClaveCatalogoImpuestoSql(const QString &columna)
{
    return u"COALESCE((SELECT MIN(CK.C_IMPUESTO) FROM CAT_IMPUESTO CK WHERE UPPER(CK.C_IMPUESTO) = UPPER("_s + columna +
           u")), (SELECT MIN(CD.C_IMPUESTO) FROM CAT_IMPUESTO CD WHERE UPPER(CD.DESCRIPCION) = UPPER("_s + columna +
           u")))"_s;
}

// Falls back to the column's own text when the catalogue has no match, so an unknown tax keeps
// what was stored.
QString ClaveImpuestoSql(const QString &columna)
{
    return u"COALESCE("_s + ClaveCatalogoImpuestoSql(columna) + u", "_s + columna + u')';
}

Decimal LeerSeis(const Consulta &consulta, const QString &columna)
{
    return ModEstandar::LeerImporte(consulta.Valor(columna), 6);
}

// When the window's counters are not valid, nothing is read here and nothing is written back
// later. Negative counters start at 0.
CopiaDeTrabajo::CopiaDeTrabajo(int origen_)
    : origen(origen_)
    , m_contadores(ContadoresDe(origen_))
{
    if (!m_contadores.valido())
        return;
    renglon = std::max(*m_contadores.renglonesImpuestos, 0);
    folio = std::max(*m_contadores.folioTemp, 0);
}

CopiaDeTrabajo::~CopiaDeTrabajo()
{
    // Stored back also after a failure: the rows already written stay in
    // the grid and the table, and the window must keep owning them.
    if (!m_contadores.valido())
        return;
    *m_contadores.renglonesImpuestos = renglon;
    *m_contadores.folioTemp = folio;
}

bool EscribirRenglon(QTableWidget *grid, CopiaDeTrabajo &copia, const RenglonImpuesto &renglon, qint32 control,
                     qint32 partida, ErrorBD *error)
{
    // The table first: the grid and the window's count only show rows that
    // were stored, so a failed insert leaves no tax that is never saved.
    if (copia.folio == 0) {
        // Zero means no folio yet. The first row takes one and keeps it in the copy, so every
        // later row of the load shares it; when no folio can be had the row is not written.
        copia.folio = NuevoFolioTemporal(copia.origen, error);
        if (copia.folio == 0)
            return false;
    }
    // DESCRIPCIONIMPUESTO is always stored empty, and the amounts go in at scale 6.
    Consulta insertar(u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, "
                      u"DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE, FOLIO_Temp, QUIEN) "
                      u"VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?)"_s);
    insertar.Reutilizable() << control << partida << renglon.articulo << renglon.tipo
             << ModEstandar::ValorSql(renglon.base.ConEscala(6)) << renglon.impuesto << renglon.tipoFactor
             << ModEstandar::ValorSql(renglon.tasa.ConEscala(6)) << ModEstandar::ValorSql(renglon.importe.ConEscala(6))
             << copia.folio << ModEstandar::UsuarioSesion;
    if (!insertar.Ejecutar())
        return insertar.Fallo(error);

    // A count of 0 means the grid still shows only its blank row, so the first row fills it and
    // each later row is appended. For example, count 0 fills row 1, and count 1 appends and fills
    // row 2.
    if (copia.renglon > 0)
        AgregarRenglon(grid);
    ++copia.renglon;
    const int r = copia.renglon;
    PonerCelda(grid, r, ColImpuesto::Articulo, renglon.articulo);
    PonerCelda(grid, r, ColImpuesto::TipoImpuesto, renglon.tipo);
    PonerCelda(grid, r, ColImpuesto::Base, Formato(renglon.base, PatronImporteGrid));
    PonerCelda(grid, r, ColImpuesto::Impuesto, renglon.impuesto);
    PonerCelda(grid, r, ColImpuesto::TipoFactor, renglon.tipoFactor);
    PonerCelda(grid, r, ColImpuesto::TasaOCuota, Formato(renglon.tasa, PatronTasaGrid));
    PonerCelda(grid, r, ColImpuesto::Importe, Formato(renglon.importe, PatronImporteGrid));
    // IndicePartida holds the document line's control number, by which the line's taxes are found;
    // Partida holds the row's position within its load.
    PonerCelda(grid, r, ColImpuesto::IndicePartida, QString::number(control));
    PonerCelda(grid, r, ColImpuesto::Partida, QString::number(partida));
    return true;
}

// Takes the next number from counter 'contador', never below the highest FOLIO_TEMP this login
// already has in 'tabla'; MAX on no rows gives NULL, read as 0. A number beyond qint32 range is
// refused, and 0 is returned for every failure.
qint32 TomarFolioTemporal(const QString &contador, const QString &tabla, ErrorBD *error)
{
    // The login's rows stay above the number too: those written before the
    // counter existed keep theirs.
    const Contadores::Piso mayorDelUsuario = [&tabla](ErrorBD *fallo) -> std::optional<qint64> {
        Consulta mayor(u"SELECT MAX(FOLIO_TEMP) FROM "_s + tabla + u" WHERE QUIEN = ?"_s);
        mayor << ModEstandar::UsuarioSesion;
        if (!mayor.Ejecutar() || !mayor.Siguiente()) {
            mayor.Fallo(fallo);
            return std::nullopt;
        }
        return mayor.Valor(0).isNull() ? 0 : mayor.Valor(0).toLongLong();
    };
    const qint64 folio = Contadores::Tomar(contador, mayorDelUsuario, error);
    if (folio > std::numeric_limits<qint32>::max()) {
        Anotar(error, ErrorBD::Rechazo(u"Se agotaron los folios temporales"_s));
        return 0;
    }
    return qint32(folio);
}

} // namespace ImpuestosInterno

using namespace ImpuestosInterno;

namespace {

// The source is read whole first: PostgreSQL drops the rest of a result
// when the connection runs another statement.
bool EscribirRenglones(QTableWidget *grid, CopiaDeTrabajo &copia, const QList<RenglonImpuesto> &renglones,
                       qint32 control, ErrorBD *error)
{
    // Positions count from 1 in the order the rows were read. The first failure stops the load,
    // and the rows already written stay in both the table and the grid.
    qint32 partida = 0;
    for (const RenglonImpuesto &renglon : renglones)
        if (!EscribirRenglon(grid, copia, renglon, control, ++partida, error))
            return false;
    return true;
}

} // namespace

// The origin is not used: every window draws from the same counter and table.
qint32 NuevoFolioTemporal(int, ErrorBD *error)
{
    return TomarFolioTemporal(ContadorFolioTemporal, u"TEMP_IMPUESTOS"_s, error);
}

// The article's configured taxes, in their PARTIDA order, with the base rounded to scale 6 once
// and each amount computed from it. For example, base 100 and rate 0.16 give an amount of 16.
bool AgregarImpuestosArticulo(QTableWidget *grid, qint32 idArticulo, const Decimal &base, qint32 control, int origen,
                              ErrorBD *error)
{
    CopiaDeTrabajo copia(origen);
    Consulta consulta(u"SELECT ARTICULO, RETENCIONOTRASLADO, "_s + ClaveImpuestoSql(u"I.IMPUESTO"_s) +
                      u" AS CLAVE, TIPOFACTOR, TASAOCUOTA FROM IMPUESTOS_ARTICULOS I WHERE IDARTICULO = ? "
                      u"ORDER BY PARTIDA"_s);
    consulta.NumerosExactos() << idArticulo;
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    const Decimal baseEscrita = base.ConEscala(6);
    QList<RenglonImpuesto> renglones;
    while (consulta.Siguiente()) {
        RenglonImpuesto renglon;
        renglon.articulo = consulta.Valor(u"ARTICULO"_s).toString();
        renglon.tipo = consulta.Valor(u"RETENCIONOTRASLADO"_s).toString();
        renglon.base = baseEscrita;
        renglon.impuesto = consulta.Valor(u"CLAVE"_s).toString();
        renglon.tipoFactor = consulta.Valor(u"TIPOFACTOR"_s).toString();
        renglon.tasa = LeerSeis(consulta, u"TASAOCUOTA"_s);
        renglon.importe = baseEscrita * renglon.tasa;
        renglones.append(renglon);
    }
    return EscribirRenglones(grid, copia, renglones, control, error);
}

bool CopiarImpuestosDocumento(QTableWidget *grid, qint32 controlDestino, qint32 control, qint32 folio,
                              const QString &serie, const QString &articulo, ErrorBD *error)
{
    // The copied rows always go into the invoice's counters.
    CopiaDeTrabajo copia(Origen::Factura);
    // By the source line; rows saved before lines had control numbers are
    // found by their article. A ticket's rows carry its line's position with
    // its article; tickets saved before that carry the sale's own numbers,
    // so a line none of whose rows match is found by its article.
    const bool ticket = serie == SerieTickets;
    const QString columnas = u"SELECT FOLIO, ARTICULO, RETENCIONOTRASLADO, BASE, "_s + ClaveImpuestoSql(u"I.IMPUESTO"_s) +
                             u" AS CLAVE, TIPOFACTOR, TASAOCUOTA, IMPORTE FROM IMPUESTOS I WHERE SERIE = ? AND FOLIO = ? "_s;
    QList<RenglonImpuesto> renglones;
    const auto leer = [&](const QString &condicion, const QVariantList &valores) {
        Consulta consulta(columnas + condicion + u" ORDER BY PARTIDA"_s);
        consulta.NumerosExactos().Reutilizable() << serie << folio;
        for (const QVariant &valor : valores)
            consulta << valor;
        if (!consulta.Ejecutar())
            return consulta.Fallo(error);
        while (consulta.Siguiente()) {
            RenglonImpuesto renglon;
            // With FacturaGlobal set to 1 the article column carries the source document's folio
            // as text instead of the article.
            renglon.articulo = ModEstandar::FacturaGlobal == 1
                                   ? QString::number(consulta.Valor(u"FOLIO"_s).toLongLong())
                                   : consulta.Valor(u"ARTICULO"_s).toString();
            renglon.tipo = consulta.Valor(u"RETENCIONOTRASLADO"_s).toString();
            renglon.base = LeerSeis(consulta, u"BASE"_s);
            renglon.impuesto = consulta.Valor(u"CLAVE"_s).toString();
            renglon.tipoFactor = consulta.Valor(u"TIPOFACTOR"_s).toString();
            renglon.tasa = LeerSeis(consulta, u"TASAOCUOTA"_s);
            renglon.importe = LeerSeis(consulta, u"IMPORTE"_s);
            renglones.append(renglon);
        }
        return true;
    };
    if (ticket) {
        // A ticket is looked up first by the line's position with its article, and only when that
        // finds nothing by its article alone.
        if (!leer(u"AND CONTROL = ? AND ARTICULO = ?"_s, {control, articulo}))
            return false;
        if (renglones.isEmpty() && !leer(u"AND ARTICULO = ?"_s, {articulo}))
            return false;
    } else if (!leer(u"AND (CONTROL = ? OR (CONTROL IS NULL AND ARTICULO = ?))"_s, {control, articulo})) {
        return false;
    }
    // The rows are written under the destination line's control number, not the source's.
    return EscribirRenglones(grid, copia, renglones, controlDestino, error);
}

// Empty when the query fails; otherwise whether this login's folio holds at least one row for the
// line.
std::optional<bool> LineaTieneImpuestos(qint32 folio, qint32 control, ErrorBD *error)
{
    Consulta consulta(u"SELECT 1 FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL = ? LIMIT 1"_s);
    consulta << folio << ModEstandar::UsuarioSesion << control;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    return consulta.Siguiente();
}

// True when the delete runs, even if it removes nothing; otherwise the failure goes through Fallo.
bool BorrarImpuestosLinea(qint32 folio, qint32 control, ErrorBD *error)
{
    Consulta borrar(u"DELETE FROM TEMP_IMPUESTOS WHERE CONTROL = ? AND FOLIO_TEMP = ? AND QUIEN = ?"_s);
    borrar << control << folio << ModEstandar::UsuarioSesion;
    return borrar.Ejecutar() || borrar.Fallo(error);
}

bool BorrarImpuestosDocumento(qint32 folio, ErrorBD *error)
{
    Consulta borrar(u"DELETE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s);
    borrar << folio << ModEstandar::UsuarioSesion;
    return borrar.Ejecutar() || borrar.Fallo(error);
}

// One statement copies every row of this folio and login; the temporary rows are not removed here.
bool GuardarImpuestosDocumento(qint32 folioTemp, const QString &serie, qint32 folio, ErrorBD *error)
{
    // The casts give the bound series and folio a type where PostgreSQL
    // could not infer one.
    Consulta copiar(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, "
                    u"IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE) "
                    u"SELECT CAST(? AS VARCHAR), CAST(? AS INTEGER), CONTROL, PARTIDA, ARTICULO, "
                    u"RETENCIONOTRASLADO, BASE, IMPUESTO, DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE "
                    u"FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s);
    copiar << serie << folio << folioTemp << ModEstandar::UsuarioSesion;
    return copiar.Ejecutar() || copiar.Fallo(error);
}

// Built once. The order matches the rows LeerImpuestosDocumento builds: series and folio first,
// then the ten stored columns.
const QStringList &ColumnasImpuestosDocumento()
{
    static const QStringList columnas = {u"SERIE"_s,      u"FOLIO"_s,     u"CONTROL"_s,
                                         u"PARTIDA"_s,    u"ARTICULO"_s,  u"RETENCIONOTRASLADO"_s,
                                         u"BASE"_s,       u"IMPUESTO"_s,  u"DESCRIPCIONIMPUESTO"_s,
                                         u"TIPOFACTOR"_s, u"TASAOCUOTA"_s, u"IMPORTE"_s};
    return columnas;
}

bool LeerImpuestosDocumento(qint32 folioTemp, const QString &serie, qint32 folio, QList<QVariantList> &filas,
                            ErrorBD *error)
{
    Consulta q(u"SELECT CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, DESCRIPCIONIMPUESTO, "
               u"TIPOFACTOR, TASAOCUOTA, IMPORTE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? "
               u"ORDER BY CONTROL, PARTIDA"_s);
    q.NumerosExactos() << folioTemp << ModEstandar::UsuarioSesion;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // The caller's list is cleared only once the query has run, so on failure it is left as it
    // was.
    filas.clear();
    while (q.Siguiente()) {
        // Every row starts with the given series and folio, making twelve values in the order of
        // ColumnasImpuestosDocumento.
        QVariantList fila{serie, folio};
        for (int c = 0; c < 10; ++c)
            fila << q.Valor(c);
        filas << fila;
    }
    return true;
}

} // namespace ModMSFlexGrid
