/*
 * Loads one stored quote and flattens it for printing. LeerFilasCotizacion reads the header, its
 * lines and its electronic data into three tables of a FilasDocumento. ComponerImpresion then
 * joins those tables into the print table. That table's columns, their order and their sources are
 * all set by the Columnas list. Columns marked De::Hecha are computed by Hecha from the header,
 * the electronic row and the voucher type. Each print value is looked up by its source column name
 * in the table read, so the SELECT lists must carry every source named in Columnas.
 */
#include "FilasCotizacion.h"

#include "GeneracionCotizacion.h"

#include "output/ConsultaImpresion.h"
#include "output/OrigenDatos.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace ModCotizaciones {

namespace {

// Where a print column comes from: the header (b), the electronic data (a),
// the line (c), or made here.
enum class De { Encabezado, Electronica, Linea, Hecha };

// One print column: nombre is its name in the print table. fuente is either the column read from
// the table that de names or, for De::Hecha, the key that Hecha switches on.
struct Columna {
    const char16_t *nombre;
    De de;
    const char16_t *fuente; // the column in its table; for a made one, its name
};

// The print table's columns, in order. Each row is built by walking this list, so adding an entry
// adds a column to every print row. Sources marked De::Electronica are read only if
// ColumnasElectronicas lists them.
constexpr std::array<Columna, 64> Columnas = {{
    {u"sucursal", De::Encabezado, u"SUCURSAL"},
    {u"FOLIO", De::Encabezado, u"FOLIO"},
    {u"SERIE", De::Encabezado, u"SERIE"},
    {u"FECHA", De::Encabezado, u"FECHA"},
    {u"TIPOCAMBIO", De::Encabezado, u"TIPOCAMBIO"},
    {u"IMGCBBPAC", De::Electronica, u"IMGCBBPAC"},
    {u"sellosat", De::Electronica, u"SELLOSAT"},
    {u"UUID", De::Electronica, u"UUID"},
    {u"FECHATIMBRADO", De::Electronica, u"FECHATIMBRADO"},
    {u"anioaprob", De::Electronica, u"ANIOAPROB"},
    {u"noaprob", De::Electronica, u"NOAPROB"},
    {u"aniono", De::Hecha, u"aniono"},
    {u"tipocomprobante", De::Hecha, u"tipocomprobante"},
    {u"CADENATIMBRE", De::Hecha, u"CADENATIMBRE"},
    {u"CADENAORIG", De::Electronica, u"CADENAORIG"},
    {u"nomvendedor", De::Encabezado, u"NOMVENDEDOR"},
    {u"cantidad", De::Linea, u"CANTIDAD"},
    {u"articulo", De::Linea, u"ARTICULO"},
    {u"descripcion", De::Linea, u"DESCRIPCION"},
    {u"precio", De::Linea, u"PRECIO"},
    {u"impuesto", De::Linea, u"IMPUESTO"},
    {u"importe", De::Linea, u"IMPORTE"},
    {u"total", De::Encabezado, u"TOTAL"},
    {u"UNIDAD", De::Linea, u"UNIDAD"},
    {u"colonia", De::Encabezado, u"COLONIA"},
    {u"ciudad", De::Encabezado, u"CIUDAD"},
    {u"estado", De::Encabezado, u"ESTADO"},
    {u"cp", De::Encabezado, u"CP"},
    {u"rfc", De::Encabezado, u"RFC"},
    {u"nombre", De::Encabezado, u"NOMBRE"},
    {u"direccion", De::Encabezado, u"DIRECCION"},
    {u"descuento", De::Encabezado, u"DESCUENTO"},
    {u"retiva", De::Encabezado, u"RETIVA"},
    {u"porcentajeieps", De::Encabezado, u"PORCENTAJEIEPS"},
    {u"PAIS", De::Encabezado, u"PAIS"},
    {u"cliente", De::Encabezado, u"CLIENTE"},
    {u"subtotal", De::Encabezado, u"SUBTOTAL"},
    {u"totalimpuesto", De::Encabezado, u"TOTALIMPUESTO"},
    {u"MONEDA", De::Hecha, u"MONEDA"},
    {u"porcentajeIVA", De::Encabezado, u"PORCENTAJEIVA"},
    {u"DELEGacion", De::Hecha, u"DELEGacion"},
    {u"Observaciones", De::Encabezado, u"OBSERVACIONES"},
    {u"vendedor", De::Encabezado, u"VENDEDOR"},
    {u"sello", De::Electronica, u"SELLO"},
    {u"certi", De::Electronica, u"CERTIFICADO"},
    {u"certificadoSAT", De::Electronica, u"CERTIFICADOSAT"},
    {u"PLAZO", De::Encabezado, u"PLAZO"},
    {u"certificado", De::Electronica, u"NOCERTIFICADO"},
    {u"ADDENDA", De::Hecha, u"ADDENDA"},
    {u"IEPS", De::Encabezado, u"IEPS"},
    {u"PORIEPS", De::Hecha, u"PORIEPS"},
    {u"RETENCION1", De::Encabezado, u"RETENCION1"},
    {u"RETENCION2", De::Encabezado, u"RETENCION2"},
    {u"DESCRIPRET1", De::Encabezado, u"DESCRIPRET1"},
    {u"DESCRIPRET2", De::Encabezado, u"DESCRIPRET2"},
    {u"DESCRIPDESCUENTO", De::Encabezado, u"DESCRIPDESCUENTO"},
    {u"RETISR", De::Encabezado, u"RETISR"},
    {u"letra", De::Encabezado, u"LETRA"},
    {u"MetodoPago", De::Encabezado, u"METODOPAGO"},
    {u"LugarExpedicion", De::Encabezado, u"LUGAREXPEDICION"},
    {u"Regimen", De::Encabezado, u"REGIMEN"},
    {u"NumCtaPag", De::Encabezado, u"NUMCTAPAG"},
    {u"totalimpuestostrasladados", De::Encabezado, u"TOTALIMPUESTOSTRASLADADOS"},
    {u"totalimpuestosretenidos", De::Encabezado, u"TOTALIMPUESTOSRETENIDOS"},
}};

// The electronic table's SELECT list: the eleven sources of the De::Electronica entries. ANIOAPROB
// and NOAPROB also feed the computed aniono.
const QStringList &ColumnasElectronicas()
{
    static const QStringList columnas = {u"IMGCBBPAC"_s,      u"SELLOSAT"_s,     u"UUID"_s,
                                         u"FECHATIMBRADO"_s,  u"ANIOAPROB"_s,    u"NOAPROB"_s,
                                         u"CADENAORIG"_s,     u"SELLO"_s,        u"CERTIFICADO"_s,
                                         u"CERTIFICADOSAT"_s, u"NOCERTIFICADO"_s};
    return columnas;
}

// Computes a made column for header row h and electronic row e, where e is -1 when there is no
// electronic row.
QVariant Hecha(const QString &nombre, const FilasInforme &encabezado, int h, const FilasInforme &electronica,
               int e, const QString &tipoComprobante)
{
    // aniono is the approval year and number, joined by a slash.
    if (nombre == u"aniono")
        return Reporte::UnirTextos(
            {electronica.Valor(e, u"ANIOAPROB"_s), u"/"_s, electronica.Valor(e, u"NOAPROB"_s)});
    if (nombre == u"tipocomprobante")
        return tipoComprobante;
    if (nombre == u"MONEDA")
        return NombreMoneda(encabezado.Valor(h, u"MONEDA"_s));
    if (nombre == u"DELEGacion")
        return Reporte::TextoDelegacion(encabezado.Valor(h, u"DELEGACION"_s));
    if (nombre == u"PORIEPS") {
        // A NULL or non-numeric percentage gives a null value rather than a label. Otherwise the
        // label is 'IEPS ', then the percentage at scale 2, then ' %'.
        const std::optional<Decimal> porcentaje = NumeroDeValor(encabezado.Valor(h, u"PORCENTAJEIEPS"_s));
        if (!porcentaje)
            return {};
        return QString(u"IEPS "_s + porcentaje->ConEscala(2).Texto() + u" %"_s);
    }
    // A quote is never stamped: no stamp string, no addenda.
    return u""_s;
}

// Runs one parameterised query into filas and returns OrigenSql::Leer's result.
bool Leer(const QString &sql, const QVariantList &valores, FilasInforme &filas, ErrorBD &error)
{
    OrigenSql origen(sql, valores);
    return origen.Leer(filas, error);
}

} // namespace

const QStringList &ColumnasImpresion()
{
    // Built once, on first use, from Columnas, so its order is the array's.
    static const QStringList columnas = [] {
        QStringList c;
        for (const Columna &columna : Columnas)
            c << QString::fromUtf16(columna.nombre);
        return c;
    }();
    return columnas;
}

QVariant NombreMoneda(const QVariant &moneda)
{
    // The stored currency is trimmed, then the one-letter codes P, M, D and E are matched exactly.
    // Any other text yields the part before ' - ': for example, 'USD - Dolar' gives 'USD'. An
    // empty part gives a null value.
    const QString texto = moneda.toString().trimmed();
    static const QList<std::pair<QString, QString>> letras = {
        {u"P"_s, u"PESOS"_s}, {u"M"_s, u"MXN"_s}, {u"D"_s, u"DOLARES"_s}, {u"E"_s, u"EUROS"_s}};
    for (const auto &[letra, nombre] : letras)
        if (texto == letra)
            return nombre;
    const QString clave = texto.section(u" - "_s, 0, 0).trimmed();
    if (clave.isEmpty())
        return {};
    return clave;
}

void ComponerImpresion(FilasDocumento &filas, const QString &tipoComprobante)
{
    // The three tables are copied out before the print table is assigned.
    const FilasInforme encabezado = filas.Tabla(TablaCotizaciones);
    const FilasInforme lineas = filas.Tabla(TablaDetalleCotizaciones);
    const FilasInforme electronica = filas.Tabla(TablaElectronica);
    FilasInforme impresion;
    impresion.columnas = ColumnasImpresion();
    // Only the first electronic row is used, and -1 stands for no row.
    const int e = electronica.filas.isEmpty() ? -1 : 0;
    // Each header row gets at least one print row, so a quote with no lines still prints its
    // header. Three lines give three rows; zero lines give one.
    const int renglones = qMax(1, int(lineas.filas.size()));
    // Each header row repeats once per line, and its header and electronic values are copied into
    // every one of those rows.
    for (int h = 0; h < encabezado.filas.size(); ++h) {
        for (int l = 0; l < renglones; ++l) {
            QVariantList fila;
            fila.reserve(Columnas.size());
            for (const Columna &c : Columnas) {
                const QString fuente = QString::fromUtf16(c.fuente);
                switch (c.de) {
                case De::Encabezado:
                    fila << encabezado.Valor(h, fuente);
                    break;
                case De::Electronica:
                    fila << electronica.Valor(e, fuente);
                    break;
                case De::Linea:
                    // With no lines, line columns are read at -1, the same way as the missing
                    // electronic row.
                    fila << lineas.Valor(lineas.filas.isEmpty() ? -1 : l, fuente);
                    break;
                case De::Hecha:
                    fila << Hecha(fuente, encabezado, h, electronica, e, tipoComprobante);
                    break;
                }
            }
            impresion.filas << fila;
        }
    }
    // This replaces any earlier print table.
    filas.impresion = impresion;
}

bool LeerFilasCotizacion(const QString &sucursal, const QString &serie, qint32 folio,
                         const QString &tipoComprobante, FilasDocumento &filas, ErrorBD &error)
{
    // Cleared first, so no table from an earlier quote survives.
    filas = {};
    // Lines and electronic data are keyed by series and folio only, while the header read also
    // filters by branch.
    const QVariantList clave = {serie, folio};
    // The reads short-circuit: the first failure returns false, keeping the tables read so far and
    // building no print table. ComponerImpresion runs only after all three reads succeed, with the
    // lines in PARTIDA order.
    if (!Leer(u"SELECT "_s + ColumnasEncabezado().join(u", "_s) + u" FROM "_s + TablaCotizaciones +
                  u" WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s,
              {sucursal, serie, folio}, filas.Tabla(TablaCotizaciones), error) ||
        !Leer(u"SELECT "_s + ColumnasLinea().join(u", "_s) + u" FROM "_s + TablaDetalleCotizaciones +
                  u" WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA"_s,
              clave, filas.Tabla(TablaDetalleCotizaciones), error) ||
        !Leer(u"SELECT "_s + ColumnasElectronicas().join(u", "_s) + u" FROM "_s + TablaElectronica +
                  u" WHERE SERIE = ? AND FOLIO = ?"_s,
              clave, filas.Tabla(TablaElectronica), error))
        return false;
    ComponerImpresion(filas, tipoComprobante);
    return true;
}

} // namespace ModCotizaciones
