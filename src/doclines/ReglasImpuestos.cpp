/*
 * Holds the rules behind the per-line tax editor: catalog lookups for factor types, rates and tax
 * keys, the amount a rate gives on a base, and the save of one line's edited rows into
 * TEMP_IMPUESTOS. The catalog readers return std::nullopt with the failure in *error. The rates
 * found for a tax and factor become the editor's choices, and a range entry carries its maximum.
 * GuardarImpuestosLinea takes a folio first when the window has none, then, in one transaction,
 * deletes removed rows, updates kept ones and inserts new ones, numbering each within its line.
 */
#include "ReglasImpuestos.h"

#include "AnfitrionDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporales.h"

#include "core/base/Formato.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ReglasImpuestos {

namespace {

// A rate in its cell.
const QString PatronCeldaTasa = u"########0.000000"_s;

// Base and rate are rounded to six decimals but the amount to two, while Actualizar stores all
// three at a scale of six.
bool Insertar(const RenglonImpuesto &r, qint32 control, qint32 partida, qint32 folio, ErrorBD *error)
{
    Consulta q(u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, "
               u"DESCRIPCIONIMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE, FOLIO_TEMP, QUIEN) "
               u"VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?)"_s);
    q << control << partida << r.articulo << r.tipo << ModEstandar::ValorSql(r.base.Redondear(6))
      << r.impuesto << r.factor << ModEstandar::ValorSql(r.tasa.Redondear(6))
      << ModEstandar::ValorSql(r.importe.Redondear(2)) << folio << ModEstandar::UsuarioSesion;
    return q.Ejecutar() || q.Fallo(error);
}

bool Actualizar(const RenglonImpuesto &r, qint32 folio, ErrorBD *error)
{
    // A row without a control or tax number updates the row keyed by 0.
    return ModMSFlexGrid::ActualizarImpuestoTemporal({r.articulo, r.tipo, r.base, r.impuesto, r.factor, r.tasa,
                                                      r.importe, r.control.value_or(0), r.partida.value_or(0)},
                                                     folio, error);
}

bool Borrar(const PartidaQuitada &p, qint32 folio, ErrorBD *error)
{
    Consulta q(
        u"DELETE FROM TEMP_IMPUESTOS WHERE CONTROL = ? AND PARTIDA = ? AND FOLIO_TEMP = ? AND QUIEN = ?"_s);
    q << p.control << p.partida << folio << ModEstandar::UsuarioSesion;
    return q.Ejecutar() || q.Fallo(error);
}

// One above the line's largest PARTIDA in this capture, so an added tax
// never takes the number of a row the line keeps.
std::optional<qint32> SiguientePartida(qint32 control, qint32 folio, ErrorBD *error)
{
    // A line with no rows starts at 1; with rows 1, 2 and 4 the next is 5, so a gap is never
    // filled again.
    Consulta q(u"SELECT COALESCE(MAX(PARTIDA), 0) + 1 FROM TEMP_IMPUESTOS "
               u"WHERE CONTROL = ? AND FOLIO_TEMP = ? AND QUIEN = ?"_s);
    q << control << folio << ModEstandar::UsuarioSesion;
    // A query that returns no row is handled as a failure, the same as a failed statement.
    if (!q.Ejecutar() || !q.Siguiente()) {
        q.Fallo(error);
        return std::nullopt;
    }
    return q.Valor(0).toInt();
}

std::optional<bool> FolioConRenglones(qint32 folio, ErrorBD *error)
{
    // Any single row of the folio for the login is enough to say that the capture still has taxes.
    Consulta q(u"SELECT CONTROL FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ? LIMIT 1"_s);
    q << folio << ModEstandar::UsuarioSesion;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    return q.Siguiente();
}

} // namespace

bool EsExento(const QString &factor)
{
    // Surrounding spaces and letter case are ignored.
    return factor.trimmed().compare(Exento, Qt::CaseInsensitive) == 0;
}

std::optional<QStringList> FactoresDeTipo(const QString &tipo, ErrorBD *error)
{
    // Withholdings are offered every factor type except Exento; transfers and any other type get
    // them all, sorted.
    Consulta q(tipo == Retencion
                   ? u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR WHERE UPPER(C_TIPOFACTOR) <> 'EXENTO' "
                     u"ORDER BY C_TIPOFACTOR"_s
                   : u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR ORDER BY C_TIPOFACTOR"_s);
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    QStringList factores;
    while (q.Siguiente())
        factores << q.Valor(0).toString();
    return factores;
}

std::optional<Tasas> TasasDe(const QString &tipo, const QString &impuesto, const QString &factor,
                             bool desdeFactor, ErrorBD *error)
{
    // The tax is matched by its description or, through CAT_IMPUESTO, by the
    // key stored rows carry; what the user typed matches whatever its letter
    // case, on both engines (PostgreSQL's LIKE and = tell cases apart).
    QString sql = u"SELECT RANGOOFIJO, C_TASAOCUOTA_VALORMAXIMO FROM CAT_TASAOCUOTA WHERE "_s;
    const QString escape = BusquedaLike::Escape();
    // desdeFactor chooses which side is a prefix search: either the tax by prefix with the factor
    // exact, or the tax exact with the factor by prefix.
    if (desdeFactor)
        sql += u"(UPPER(IMPUESTO) LIKE UPPER(?)"_s + escape +
               u" OR IMPUESTO IN (SELECT DESCRIPCION FROM CAT_IMPUESTO WHERE UPPER(C_IMPUESTO) LIKE UPPER(?)"_s +
               escape + u")) AND UPPER(FACTOR) = UPPER(?)"_s;
    else
        sql += u"(UPPER(IMPUESTO) = UPPER(?) OR IMPUESTO IN (SELECT DESCRIPCION FROM CAT_IMPUESTO "
               u"WHERE UPPER(C_IMPUESTO) = UPPER(?))) AND UPPER(FACTOR) LIKE UPPER(?)"_s +
               escape;
    // A type other than Traslado or Retencion adds no filter.
    if (tipo == Traslado)
        sql += u" AND (TRASLADO = 'Si' OR TRASLADO = 'Sí')"_s;
    else if (tipo == Retencion)
        sql += u" AND (RETENCION = 'Si' OR RETENCION = 'Sí')"_s;
    // Rows come in order of their maximum, so each later range row overwrites tasas.maximo and the
    // largest maximum remains.
    Consulta q(sql + u" ORDER BY C_TASAOCUOTA_VALORMAXIMO, RANGOOFIJO"_s);
    q.NumerosExactos();
    if (desdeFactor)
        q << BusquedaLike::Prefijo(impuesto) << BusquedaLike::Prefijo(impuesto) << factor;
    else
        q << impuesto << impuesto << BusquedaLike::Prefijo(factor);
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    Tasas tasas;
    while (q.Siguiente()) {
        const Decimal maximo = ModEstandar::LeerImporte(q.Valor(1), 6);
        if (q.Valor(0).toString() == Rango) {
            tasas.maximo = maximo;
            // Each range row adds another Rango entry.
            tasas.elementos << Rango;
        } else {
            // A fixed rate is offered as its maximum, written with PatronTasa.
            tasas.elementos << Formato(maximo, PatronTasa);
        }
    }
    return tasas;
}

Decimal CalcularImporte(const QString &tasa, const Decimal &rango, const Decimal &base)
{
    // Rango takes the given range value. Any other text is parsed as the rate, so "0.16" on a base
    // of 100 gives 16; text that is not a number gives a default Decimal.
    if (tasa == Rango)
        return rango * base;
    if (const std::optional<Decimal> valor = Decimal::Interpretar(tasa))
        return *valor * base;
    return Decimal();
}

std::optional<ColumnasOrigen> ColumnasDe(int origen)
{
    using namespace ModMSFlexGrid;
    switch (origen) {
    case Origen::Factura:
    case Origen::NotaCredito:
    case Origen::Cotizacion:
        return ColumnasOrigen{ColLinea::Marca, ColLinea::Articulo, ColLinea::Partida, ColLinea::Importe,
                              ColLinea::Descuento};
    case Origen::Mostrador:
        // MSFGMostrador: "-Descto" 4, "SubTotal" 5, the mark 6, control 8.
        return ColumnasOrigen{6, 0, 8, 5, 4};
    default:
        // Other origins have no line columns, so LineaEnDocumento answers false for them.
        return std::nullopt;
    }
}

bool LineaEnDocumento(int origen, qint32 control)
{
    const std::optional<ColumnasOrigen> columnas = ColumnasDe(origen);
    ModMSFlexGrid::AnfitrionDocumento *anfitrion = ModMSFlexGrid::AnfitrionDe(origen);
    if (!columnas || !anfitrion)
        return false;
    const QTableWidget *lineas = anfitrion->gridLineas();
    // Control cells are compared as trimmed text with the decimal form of control: " 12 " matches
    // 12, but "012" does not.
    for (int r = 1; r <= ModMSFlexGrid::Renglones(lineas); ++r)
        if (ModMSFlexGrid::Celda(lineas, r, columnas->control).trimmed() == QString::number(control))
            return true;
    return false;
}

std::optional<qint32> GuardarImpuestosLinea(const Aceptacion &a, ErrorBD *error)
{
    // The capture number is committed on its own, before the rows' save:
    // one given up with a failed save is simply never used.
    qint32 folio = a.folio;
    // The folio is taken before the transaction opens, since NuevoFolioTemporal gives 0 while a
    // save is open on the main connection.
    if (folio == 0) {
        folio = ModMSFlexGrid::NuevoFolioTemporal(a.origen, error);
        if (folio == 0)
            return std::nullopt;
    }
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        if (error)
            *error = transaccion.Error();
        return std::nullopt;
    }
    // Option 1 writes the line afresh: removed rows are not deleted, and rows are numbered 1 to n
    // by their position. Every other option deletes the removed rows before writing the others.
    if (a.opcion != 1) {
        for (const PartidaQuitada &p : a.quitadas)
            if (!Borrar(p, folio, error))
                return std::nullopt;
    }
    for (qsizetype i = 0; i < a.renglones.size(); ++i) {
        const RenglonImpuesto &r = a.renglones.at(i);
        if (a.opcion == 1) {
            if (!Insertar(r, a.idControl, qint32(i + 1), folio, error))
                return std::nullopt;
        } else if (r.partida) {
            if (!Actualizar(r, folio, error))
                return std::nullopt;
        } else {
            // A row without a tax number takes the next free one, asked for each row after the
            // inserts before it.
            const std::optional<qint32> partida = SiguientePartida(a.idControl, folio, error);
            if (!partida || !Insertar(r, a.idControl, *partida, folio, error))
                return std::nullopt;
        }
    }
    // The check runs inside the transaction, after every write.
    const std::optional<bool> hay = FolioConRenglones(folio, error);
    if (!hay)
        return std::nullopt;
    if (!transaccion.Confirmar()) {
        if (error)
            *error = transaccion.Error();
        return std::nullopt;
    }
    // 0 tells the caller that the capture holds no tax rows, even when a folio was just taken.
    return *hay ? folio : 0;
}

std::optional<QString> ClaveImpuesto(const QString &impuesto, ErrorBD *error)
{
    // The catalog is a handful of rows; comparing here keeps letter case out
    // of the engines' hands.
    Consulta consulta(u"SELECT C_IMPUESTO, DESCRIPCION FROM CAT_IMPUESTO ORDER BY C_IMPUESTO"_s);
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    const QString buscado = impuesto.trimmed();
    QString porDescripcion;
    while (consulta.Siguiente()) {
        const QString clave = consulta.Valor(0).toString().trimmed();
        // A key match returns at once. Otherwise the first row whose description matches gives its
        // key, and text matching neither comes back unchanged and untrimmed.
        if (clave.compare(buscado, Qt::CaseInsensitive) == 0)
            return clave;
        if (porDescripcion.isEmpty() &&
            consulta.Valor(1).toString().trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            porDescripcion = clave;
    }
    return porDescripcion.isEmpty() ? impuesto : porDescripcion;
}

QString TextoTasa(const Decimal &tasa)
{
    // Trimmed of any spaces the pattern leaves around the figure.
    return Formato(tasa, PatronCeldaTasa).trimmed();
}

std::optional<TasaAplicada> AplicarTasa(const QString &texto, const Decimal &base)
{
    const std::optional<Decimal> tasa = Decimal::Interpretar(texto);
    if (!tasa)
        return std::nullopt;
    // Text that is not a number gives nullopt. Otherwise the rate is rewritten with the cell
    // pattern, "0.16" becoming "0.160000", and the amount is the normalized text of the product.
    return TasaAplicada{TextoTasa(*tasa), (*tasa * base).Normalizado().Texto()};
}

} // namespace ReglasImpuestos
