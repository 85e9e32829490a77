/*
 * Reads a printed document by series and folio and flattens it into one table of print columns.
 * LeerTablasDocumento accepts only a header table paired with its own lines table from the known
 * document kinds, reads that pair and every child table in a full key order, turns SQLite's whole
 * amounts into Decimals and its dates into wall-clock times. ArmarImpresion then builds one print
 * row for each line joined with the header, electronic data and, for receipts, payment rows of the
 * same series and folio, each column taken from the source its list names. The four variants
 * differ only in their column lists: the common ones, plus payment columns for B and D, plus CFDI
 * 4.0 columns for A and B. LeerFilasDocumento runs both steps in order with a CFDI 4.0 variant.
 */
#include "ConsultaImpresion.h"

#include "cfdi/cfdi40/ArbolCfdi.h"
#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/SeriesDocumentos.h"
#include "pac/ModTimbre.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

// The documents whose rows print are the electronic documents' kinds:
// their table names reach SQL text only from that list.
using Clase = SeriesDocumentos::Clase;

// A receipt is the kind whose header table is PAGOS_FAC; only it reads the payment tables.
bool EsTablaRecibo(const Clase &clase)
{
    return QLatin1String(clase.tabla) == QLatin1String("PAGOS_FAC");
}

const QString TablaElectronica = u"DATOSELECTRONICA"_s;
const QString TablaPagos = u"RECEPCION_PAGOS"_s;

// A table of the document with the columns that order its rows completely
// (texts compared as both engines sort them).
struct TablaHija {
    // The table's name; it is put straight into SQL text.
    QString nombre;
    // Key columns used in ORDER BY as they are.
    QStringList numeros;
    // Key columns wrapped by the dialect's OrdenTexto, after the numeric ones.
    QStringList textos;
};

// Every document's, then a receipt's own.
const QList<TablaHija> &TablasComunes()
{
    // Built once and read by every document; a table with no numeric key, such as
    // COMP_RELACIONADOS, is ordered by its texts alone.
    static const QList<TablaHija> tablas = {
        {TablaElectronica, {u"FOLIO"_s}, {u"SERIE"_s}},
        {u"IMPUESTOS"_s,
         {u"PARTIDA"_s, u"CONTROL"_s},
         {u"RETENCIONOTRASLADO"_s, u"IMPUESTO"_s, u"TIPOFACTOR"_s}},
        {u"DATOSADUANALES"_s, {u"CONTROL"_s}, {u"NOPEDIMENTOCONCATENADO"_s, u"NOPEDIMENTO"_s}},
        {u"COMP_RELACIONADOS"_s, {}, {u"TIPORELACION"_s, u"UUID"_s}},
        {u"INFORMACIONGLOBAL"_s, {}, {u"SUCURSAL"_s}},
    };
    return tablas;
}

const QList<TablaHija> &TablasRecibo()
{
    // Added after the common tables only when the document is a receipt.
    static const QList<TablaHija> tablas = {
        {TablaPagos, {u"PARTIDA"_s, u"CONTROL_RP"_s}, {}},
        {u"PAGOS_DETDR"_s, {u"CONTROL_RP"_s, u"PARTIDA"_s}, {u"IDDOCUMENTO"_s}},
        {u"IMPUESTOS_PAGOS_DR"_s,
         {u"CONTROL_RP"_s, u"PARTIDA_DR"_s, u"PARTIDA_IMPUESTO"_s},
         {u"TIPO_IMPUESTO"_s}},
        {u"IMPUESTOS_TRASLADOSP"_s, {u"PARTIDA_RP"_s, u"PARTIDA"_s}, {}},
        {u"IMPUESTOS_RETENCIONESP"_s, {u"PARTIDA_RP"_s, u"PARTIDA"_s}, {}},
        {u"TOTALES_PAGOS"_s, {u"FOLIO"_s}, {u"SERIE"_s}},
    };
    return tablas;
}

// Where a print column's value comes from.
enum class Origen { Encabezado, Electronica, Linea, Pago, Vacia, Aniono, CadenaTimbre, Delegacion, PorIeps };

// One print column: its printed name, where its value comes from, and, when different from that
// name, its name in the source table.
struct ColumnaImpresion {
    const char16_t *nombre;
    Origen origen;
    const char16_t *columna = nullptr; // in its table, when not the same name
};

using O = Origen;

// The columns every variant has, in order.
constexpr std::array<ColumnaImpresion, 77> ColumnasComunes = {{
    {u"sucursal", O::Encabezado},
    {u"FOLIO", O::Encabezado},
    {u"SERIE", O::Encabezado},
    {u"FECHA", O::Encabezado},
    {u"TIPOCAMBIO", O::Encabezado},
    {u"IMGCBBPAC", O::Electronica},
    {u"sellosat", O::Electronica},
    {u"UUID", O::Electronica},
    {u"FECHATIMBRADO", O::Electronica},
    {u"anioaprob", O::Electronica},
    {u"noaprob", O::Electronica},
    {u"aniono", O::Aniono},
    {u"tipocomprobante", O::Vacia},
    {u"CADENATIMBRE", O::CadenaTimbre},
    {u"CADENAORIG", O::Electronica},
    {u"nomvendedor", O::Encabezado},
    {u"cantidad", O::Linea},
    {u"articulo", O::Linea},
    {u"descripcion", O::Linea},
    {u"precio", O::Linea},
    {u"impuesto", O::Linea},
    {u"importe", O::Linea},
    {u"total", O::Encabezado},
    {u"UNIDAD", O::Linea},
    {u"colonia", O::Encabezado},
    {u"ciudad", O::Encabezado},
    {u"estado", O::Encabezado},
    {u"cp", O::Encabezado},
    {u"rfc", O::Encabezado},
    {u"nombre", O::Encabezado},
    {u"direccion", O::Encabezado},
    {u"descuento", O::Encabezado},
    {u"retiva", O::Encabezado},
    {u"porcentajeieps", O::Encabezado},
    {u"PAIS", O::Encabezado},
    {u"cliente", O::Encabezado},
    {u"subtotal", O::Encabezado},
    {u"totalimpuesto", O::Encabezado},
    {u"MONEDA", O::Encabezado},
    {u"porcentajeIVA", O::Encabezado},
    {u"DELEGacion", O::Delegacion},
    {u"Observaciones", O::Encabezado},
    {u"vendedor", O::Encabezado},
    {u"sello", O::Electronica},
    {u"certi", O::Electronica, u"CERTIFICADO"},
    {u"certificadoSAT", O::Electronica},
    {u"PLAZO", O::Encabezado},
    {u"certificado", O::Electronica, u"NOCERTIFICADO"},
    {u"ADDENDA", O::Vacia},
    {u"IEPS", O::Encabezado},
    {u"PORIEPS", O::PorIeps},
    {u"RETENCION1", O::Encabezado},
    {u"RETENCION2", O::Encabezado},
    {u"DESCRIPRET1", O::Encabezado},
    {u"DESCRIPRET2", O::Encabezado},
    {u"DESCRIPDESCUENTO", O::Encabezado},
    {u"RETISR", O::Encabezado},
    {u"letra", O::Encabezado},
    {u"MetodoPago", O::Encabezado},
    {u"LugarExpedicion", O::Encabezado},
    {u"Regimen", O::Encabezado},
    {u"NumCtaPag", O::Encabezado},
    {u"Addenda", O::Encabezado},
    {u"complemento", O::Encabezado},
    {u"formapago", O::Encabezado},
    {u"tipodecomprobante", O::Encabezado},
    {u"confirmacion", O::Encabezado},
    {u"comp_relacionados", O::Encabezado},
    {u"residenciafiscal", O::Encabezado},
    {u"numregidtrib", O::Encabezado},
    {u"usocfdi", O::Encabezado},
    {u"totalimpuestostrasladados", O::Encabezado},
    {u"totalimpuestosretenidos", O::Encabezado},
    {u"claveunidad", O::Linea},
    {u"claveprodserv", O::Linea},
    {u"control", O::Linea},
    {u"descuentoart", O::Linea},
}};

// A receipt's payment, after the common columns (B and D).
constexpr std::array<ColumnaImpresion, 16> ColumnasPago = {{
    {u"VERSION", O::Pago},
    {u"FECHAPAGO", O::Pago},
    {u"FORMADEPAGOP", O::Pago},
    {u"MONEDAP", O::Pago},
    {u"TIPOCAMBIOP", O::Pago},
    {u"MONTO", O::Pago},
    {u"NUMOPERACION", O::Pago},
    {u"RFCEMISORCTAORD", O::Pago},
    {u"NOMBANEXTORD", O::Pago},
    {u"CTAORDENANTE", O::Pago},
    {u"RFCEMISORCTABEN", O::Pago},
    {u"CTABENEFICIARIO", O::Pago},
    {u"TIPOCADPAGO", O::Pago},
    {u"CERTPAGO", O::Pago},
    {u"CADPAGO", O::Pago},
    {u"SELLOPAGO", O::Pago},
}};

// The CFDI 4.0 columns, last (A and B).
constexpr std::array<ColumnaImpresion, 5> ColumnasCfdi40 = {{
    {u"EXPORTACION", O::Encabezado},
    {u"REGIMENFISCALRECEPTOR", O::Encabezado},
    {u"OBJETOIMP", O::Linea},
    {u"VERSIONCFDI", O::Encabezado},
    {u"CANCELADA", O::Encabezado},
}};

// B and D are the variants that add the payment columns and a row per payment.
bool EsRecibo(VarianteImpresion v)
{
    return v == VarianteImpresion::B || v == VarianteImpresion::D;
}

// A and B are the variants that add the CFDI 4.0 columns and a different older-stamp string.
bool EsCfdi40(VarianteImpresion v)
{
    return v == VarianteImpresion::A || v == VarianteImpresion::B;
}

// The order here is the order of both the column names and the row values, so both must come from
// this function; A has 82 columns, B 98, C 77 and D 93.
QList<ColumnaImpresion> ColumnasDe(VarianteImpresion variante)
{
    QList<ColumnaImpresion> columnas(ColumnasComunes.begin(), ColumnasComunes.end());
    if (EsRecibo(variante))
        columnas.append(QList<ColumnaImpresion>(ColumnasPago.begin(), ColumnasPago.end()));
    if (EsCfdi40(variante))
        columnas.append(QList<ColumnaImpresion>(ColumnasCfdi40.begin(), ColumnasCfdi40.end()));
    return columnas;
}

// Null unless 'tabla' is a known kind's header table and 'tablaDetalle' matches that kind's lines
// table, ignoring case; so a header paired with another kind's lines is refused.
const Clase *ClaseDeTablas(const QString &tabla, const QString &tablaDetalle)
{
    const Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
    if (!clase || tablaDetalle.compare(QLatin1String(clase->tablaLineas), Qt::CaseInsensitive) != 0)
        return nullptr;
    return clase;
}

// The kind whose header table the rows hold.
const Clase *ClasePresente(const FilasDocumento &filas)
{
    // The first kind, in the order Clases() gives, whose header table is among the rows.
    for (const Clase &c : SeriesDocumentos::Clases())
        if (filas.Buscar(QLatin1String(c.tabla)))
            return &c;
    return nullptr;
}

// A date and time as the wall clock it holds, whatever zone the driver gave
// it: the printed date is the document's own, as its CFDI says it. A value
// that is no date stays as it is.
QVariant Reloj(const QVariant &valor)
{
    // A value LeerFecha cannot read as a date is returned unchanged, nulls included.
    const QDateTime f = ModEstandar::LeerFecha(valor);
    return f.isValid() ? QVariant(f) : valor;
}

// The columns kept as wall-clock times, by table.
void PonerReloj(FilasInforme &tabla, const QString &columna)
{
    // Nothing happens when the table lacks the column; rows too short to hold it are skipped.
    const int i = tabla.Indice(columna);
    if (i < 0)
        return;
    for (QVariantList &fila : tabla.filas)
        if (i < fila.size())
            fila[i] = Reloj(fila.at(i));
}

// SQLite keeps a whole amount of a money or decimal column as an integer,
// which the reading takes for a count: the declared types tell the amounts.
bool ImportesEnteros(const QString &tabla, FilasInforme &filas, ErrorBD &error)
{
    Consulta q(u"SELECT name, type FROM pragma_table_info(?)"_s);
    q << tabla;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    static const QStringList importes = {u"money"_s,   u"smallmoney"_s, u"decimal"_s,
                                         u"numeric"_s, u"real"_s,       u"float"_s};
    while (q.Siguiente()) {
        // The declared type is compared by the name TipoDeclarado::Leer parses out of it, against
        // the six amount type names.
        if (!importes.contains(TipoDeclarado::Leer(q.Valor(1).toString()).nombre))
            continue;
        const int i = filas.Indice(q.Valor(0).toString());
        if (i < 0)
            continue;
        for (QVariantList &fila : filas.filas) {
            const QVariant &valor = fila.at(i);
            // Only integer cells change; a cell already read as a decimal or a text stays as it
            // is.
            if (valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int)
                fila[i] = QVariant::fromValue(ModEstandar::LeerImporte(valor, 0));
        }
    }
    return true;
}

bool Leer(const QString &tabla, const QString &sql, const QString &serie, qint32 folio, FilasInforme &filas,
          ErrorBD &error)
{
    // The series and folio fill the two placeholders of the WHERE clause in that order.
    OrigenSql origen(sql, {serie, folio});
    if (!origen.Leer(filas, error))
        return false;
    // Other engines return right after the read; SQLite also runs the amount conversion, whose
    // failure makes the whole read fail.
    return Dialecto::De(ModEstandar::ConexionPrincipal()).motor() != Motor::SQLite ||
           ImportesEnteros(tabla, filas, error);
}

QString Orden(const TablaHija &t, const Dialecto &dialecto)
{
    // Numbers first, then texts: IMPUESTOS sorts by PARTIDA, CONTROL, then its three text keys,
    // each through OrdenTexto.
    QStringList claves = t.numeros;
    for (const QString &texto : t.textos)
        claves << dialecto.OrdenTexto(texto);
    return claves.join(u", "_s);
}

bool EnBlanco(const QVariant &valor)
{
    // A null value and a text of only blanks both count as blank.
    return valor.toString().trimmed().isEmpty();
}

// The authority's original string of a stamp: its values in the order of
// cadenaoriginal_TFD_1_1.xslt, the legend only when the stamp has one, each
// with its blanks normalised.
QString CadenaTfd(const ModTimbre::Timbre &t)
{
    QStringList valores = {t.version, t.uuid, t.fechaTimbrado, t.rfcProvCertif};
    // LeerTimbre takes no empty legend: an empty one is none.
    if (!t.leyenda.isEmpty())
        valores << t.leyenda;
    valores << t.selloCfd << t.noCertificadoSat;
    // With no legend and values v, u, f, r, s, n the result is "||v|u|f|r|s|n||": one leading bar,
    // a bar before each value, two at the end.
    QString cadena = u"|"_s;
    for (const QString &valor : valores)
        cadena += u'|' + ArbolCfdi::NormalizarEspacios(valor);
    return cadena + u"||"_s;
}

// The identity of a row: its series and folio, when both are there.
struct Clave {
    QString serie;
    Decimal folio;
    bool valida = false;
};

// Invalid when SERIE is null or FOLIO is not a number; an invalid key never joins anything.
Clave ClaveDe(const FilasInforme &tabla, int fila)
{
    const QVariant serie = tabla.Valor(fila, u"SERIE"_s);
    const std::optional<Decimal> folio = NumeroDeValor(tabla.Valor(fila, u"FOLIO"_s));
    if (serie.isNull() || !folio)
        return {};
    return {serie.toString(), *folio, true};
}

// As both engines compare the keys: the series without regard to case,
// trailing blanks counting.
bool Junta(const Clave &a, const Clave &b)
{
    // "A" and "a" with the same folio join; "A " and "A" do not.
    return a.valida && b.valida && a.folio == b.folio && a.serie.compare(b.serie, Qt::CaseInsensitive) == 0;
}

QList<Clave> Claves(const FilasInforme &tabla)
{
    QList<Clave> claves;
    claves.reserve(tabla.filas.size());
    for (int i = 0; i < tabla.filas.size(); ++i)
        claves << ClaveDe(tabla, i);
    return claves;
}

// Whether each branch of the header rows exists, asked once per branch.
bool SucursalesPresentes(const FilasInforme &encabezado, QList<bool> &presente, ErrorBD &error)
{
    // Caches each branch text's answer, so a branch shared by many header rows is looked up once;
    // a null branch counts as absent without a query.
    QHash<QString, bool> vistas;
    presente.clear();
    for (int h = 0; h < encabezado.filas.size(); ++h) {
        const QVariant sucursal = encabezado.Valor(h, u"SUCURSAL"_s);
        if (sucursal.isNull()) {
            presente << false;
            continue;
        }
        const QString clave = sucursal.toString();
        if (!vistas.contains(clave)) {
            Consulta q(u"SELECT SUCURSAL FROM SUCURSALES WHERE SUCURSAL = ?"_s);
            q << clave;
            if (!q.Ejecutar()) {
                error = q.Error();
                return false;
            }
            // Present when the lookup returned at least one row.
            vistas.insert(clave, q.Siguiente());
        }
        presente << vistas.value(clave);
    }
    return true;
}

// The lines in PARTIDA order, a line without one last; lines of the same
// number keep the order they came in.
QList<int> OrdenLineas(const FilasInforme &lineas)
{
    // Each line's PARTIDA is parsed once, before the sort, not on each comparison.
    QList<std::optional<Decimal>> partidas;
    QList<int> orden;
    for (int i = 0; i < lineas.filas.size(); ++i) {
        partidas << NumeroDeValor(lineas.Valor(i, u"PARTIDA"_s));
        orden << i;
    }
    std::stable_sort(orden.begin(), orden.end(), [&partidas](int x, int y) {
        const std::optional<Decimal> &a = partidas.at(x);
        const std::optional<Decimal> &b = partidas.at(y);
        // When either PARTIDA is missing, x goes first only if it has one and y does not; two
        // missing ones compare equal and keep their order. PARTIDAs 2, none, 1 sort to line
        // indices 2, 0, 1.
        if (!a || !b)
            return a.has_value() && !b.has_value();
        return *a < *b;
    });
    return orden;
}

QVariant Aniono(const FilasInforme &electronica, int fila)
{
    // The first four characters of ANIOAPROB, a slash, then NOAPROB; a null in either gives a null
    // result through UnirTextos.
    const QVariant anio = electronica.Valor(fila, u"ANIOAPROB"_s);
    return UnirTextos({anio.isNull() ? anio : QVariant(anio.toString().left(4)), u"/"_s,
                       electronica.Valor(fila, u"NOAPROB"_s)});
}

// "IEPS ", the rate as the money column shows it in at most five
// characters, " %".
QVariant PorIeps(const FilasInforme &encabezado, int fila)
{
    // A missing or non-numeric rate gives a null value, not the prefix alone; a rate text longer
    // than five characters is cut to five.
    const std::optional<Decimal> porcentaje = NumeroDeValor(encabezado.Valor(fila, u"PORCENTAJEIEPS"_s));
    if (!porcentaje)
        return {};
    return QString(u"IEPS "_s + porcentaje->ConEscala(2).Texto().left(5) + u" %"_s);
}

// The print columns that hold money, rates and quantities.
const QStringList &ColumnasImporte()
{
    static const QStringList columnas = {u"TIPOCAMBIO"_s,
                                         u"cantidad"_s,
                                         u"precio"_s,
                                         u"impuesto"_s,
                                         u"importe"_s,
                                         u"total"_s,
                                         u"descuento"_s,
                                         u"retiva"_s,
                                         u"porcentajeieps"_s,
                                         u"subtotal"_s,
                                         u"totalimpuesto"_s,
                                         u"IEPS"_s,
                                         u"RETENCION1"_s,
                                         u"RETENCION2"_s,
                                         u"RETISR"_s,
                                         u"totalimpuestostrasladados"_s,
                                         u"totalimpuestosretenidos"_s,
                                         u"descuentoart"_s,
                                         u"TIPOCAMBIOP"_s,
                                         u"MONTO"_s};
    return columnas;
}

// An amount as a Decimal, whether it came read (already one, or a whole
// number SQLite kept) or composed by a window (its text, a number).
QVariant Importe(const QVariant &valor)
{
    // Null values and Decimals pass through; anything else is parsed and normalised, and a value
    // that is no number, such as "abc", stays unchanged.
    if (valor.isNull() || valor.metaType() == QMetaType::fromType<Decimal>())
        return valor;
    const std::optional<Decimal> numero = NumeroDeValor(valor);
    return numero ? QVariant::fromValue(numero->Normalizado()) : valor;
}

// A source table's column for each print column, found once.
QList<int> Indices(const QList<ColumnaImpresion> &columnas, Origen origen, const FilasInforme &tabla)
{
    // -1 for columns of another origin or missing from the table, so Celda yields null for them.
    QList<int> indices;
    for (const ColumnaImpresion &c : columnas)
        indices << (c.origen == origen ? tabla.Indice(QString::fromUtf16(c.columna ? c.columna : c.nombre))
                                       : -1);
    return indices;
}

QVariant Celda(const FilasInforme &tabla, int fila, int indice)
{
    // A negative index gives null without touching the row; an index past the row's end also gives
    // null through value().
    return indice < 0 ? QVariant() : tabla.filas.at(fila).value(indice);
}

} // namespace

const QStringList &ColumnasImpresion(VarianteImpresion variante)
{
    // Each variant's name list is built once and kept for the life of the program, so callers may
    // hold the returned reference.
    static const auto nombres = [](VarianteImpresion v) {
        QStringList lista;
        for (const ColumnaImpresion &c : ColumnasDe(v))
            lista << QString::fromUtf16(c.nombre);
        return lista;
    };
    static const std::array<QStringList, 4> listas = {
        nombres(VarianteImpresion::A), nombres(VarianteImpresion::B), nombres(VarianteImpresion::C),
        nombres(VarianteImpresion::D)};
    // The array is indexed by the variant's underlying value, in the order A, B, C, D.
    return listas.at(static_cast<size_t>(variante));
}

VarianteImpresion VarianteDe(bool recibo, bool cfdi40)
{
    if (cfdi40)
        return recibo ? VarianteImpresion::B : VarianteImpresion::A;
    return recibo ? VarianteImpresion::D : VarianteImpresion::C;
}

bool LeerTablasDocumento(const QString &serie, qint32 folio, const QString &tabla,
                         const QString &tablaDetalle, FilasDocumento &filas, ErrorBD &error)
{
    // Cleared first; a failure partway leaves the tables read before it.
    filas = {};
    const Clase *clase = ClaseDeTablas(tabla, tablaDetalle);
    if (!clase) {
        error = ErrorBD::Rechazo(tabla + u" y "_s + tablaDetalle + u" no guardan un documento impreso"_s);
        return false;
    }
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    // Every table is filtered by the same series and folio, each with its own ORDER BY.
    const QString donde = u" WHERE SERIE = ? AND FOLIO = ? ORDER BY "_s;
    const QString documento = QLatin1String(clase->tabla);
    const bool recibo = EsTablaRecibo(*clase);
    // The header sorts by SUCURSAL; the lines by PARTIDA, CONTROL, ARTICULO and DESCRIPCION.
    QList<TablaHija> tablas = {
        {documento, {}, {u"SUCURSAL"_s}},
        {QLatin1String(clase->tablaLineas), {u"PARTIDA"_s, u"CONTROL"_s}, {u"ARTICULO"_s, u"DESCRIPCION"_s}}};
    tablas += TablasComunes();
    if (recibo)
        tablas += TablasRecibo();
    // Stops at the first table that fails, leaving its error in 'error'.
    for (const TablaHija &t : tablas)
        if (!Leer(t.nombre, u"SELECT * FROM "_s + t.nombre + donde + Orden(t, dialecto), serie, folio,
                  filas.Tabla(t.nombre), error))
            return false;
    // Runs after the reads, so the dates are fixed after any SQLite amount conversion.
    PonerReloj(filas.Tabla(documento), u"FECHA"_s);
    if (recibo)
        PonerReloj(filas.Tabla(TablaPagos), u"FECHAPAGO"_s);
    return true;
}

bool LeerFilasDocumento(const QString &serie, qint32 folio, const QString &tabla, const QString &tablaDetalle,
                        FilasDocumento &filas, ErrorBD &error)
{
    if (!LeerTablasDocumento(serie, folio, tabla, tablaDetalle, filas, error))
        return false;
    // Always a CFDI 4.0 variant: B when the header read is a receipt's, A otherwise.
    return ArmarImpresion(filas, VarianteDe(EsTablaRecibo(*ClasePresente(filas)), true), error);
}

QVariant CadenaTimbre(const FilasInforme &electronica, int fila, VarianteImpresion variante)
{
    const QVariant timbrado = electronica.Valor(fila, u"TIMBRADO"_s);
    const QVariant uuid = electronica.Valor(fila, u"UUID"_s);
    // Neither a stamp nor a UUID gives an empty text, not a null.
    if (EnBlanco(timbrado) && EnBlanco(uuid))
        return u""_s;
    ModTimbre::Timbre timbre;
    QString motivo;
    // When the stamp text does not parse, the code falls through to the older form.
    if (!EnBlanco(timbrado) && ModTimbre::LeerTimbre(timbrado.toString(), timbre, motivo))
        return CadenaTfd(timbre);
    // A stamp of an older form: the string the printouts made of the row,
    // with the provider's RFC field empty where the variant has one (the
    // stamp does not give it).
    QVariantList partes = {EsRecibo(variante) ? u"||1.0|"_s : u"||1.1|"_s, uuid, u"|"_s,
                           electronica.Valor(fila, u"FECHATIMBRADO"_s), u"|"_s};
    // For A the result is "||1.1|U|F||S|C||", for D "||1.0|U|F|S|C||"; any null part makes the
    // whole string null.
    if (EsCfdi40(variante))
        partes << u"|"_s;
    partes << electronica.Valor(fila, u"SELLO"_s) << u"|"_s << electronica.Valor(fila, u"CERTIFICADOSAT"_s)
           << u"||"_s;
    return UnirTextos(partes);
}

bool ArmarImpresion(FilasDocumento &filas, VarianteImpresion variante, ErrorBD &error)
{
    // Works only on tables already in 'filas'; the kind comes from whichever header table is
    // present.
    const Clase *clase = ClasePresente(filas);
    if (!clase) {
        error = ErrorBD::Rechazo(u"Las filas no traen el encabezado de un documento"_s);
        return false;
    }
    // A table missing from the rows is replaced by this empty one, so the references below stay
    // valid and give no rows.
    static const FilasInforme ninguna;
    const auto tabla = [&filas](const QString &nombre) -> const FilasInforme & {
        const FilasInforme *t = filas.Buscar(nombre);
        return t ? *t : ninguna;
    };
    const FilasInforme &encabezado = tabla(QLatin1String(clase->tabla));
    const FilasInforme &lineas = tabla(QLatin1String(clase->tablaLineas));
    const FilasInforme &electronica = tabla(TablaElectronica);
    const FilasInforme &pagos = tabla(TablaPagos);
    const bool recibo = EsRecibo(variante);

    QList<bool> sucursal;
    if (!SucursalesPresentes(encabezado, sucursal, error))
        return false;
    // Keys are built once per table rather than for each comparison in the join loops.
    const QList<Clave> claveEnc = Claves(encabezado), claveLin = Claves(lineas),
                       claveEle = Claves(electronica), clavePag = Claves(pagos);
    // The stamp string of each electronic row, built once and reused for every line joined to that
    // row.
    QList<QVariant> cadenas;
    for (int a = 0; a < electronica.filas.size(); ++a)
        cadenas << CadenaTimbre(electronica, a, variante);

    const QList<ColumnaImpresion> columnas = ColumnasDe(variante);
    const QList<int> deEnc = Indices(columnas, O::Encabezado, encabezado);
    const QList<int> deLin = Indices(columnas, O::Linea, lineas);
    const QList<int> deEle = Indices(columnas, O::Electronica, electronica);
    const QList<int> dePag = Indices(columnas, O::Pago, pagos);
    // Per column flags: FECHA and FECHAPAGO become wall-clock times, the amount columns become
    // Decimals; no column is both.
    QList<bool> reloj, importe;
    for (const ColumnaImpresion &c : columnas) {
        const QString nombre = QString::fromUtf16(c.nombre);
        reloj << (nombre == u"FECHA"_s || nombre == u"FECHAPAGO"_s);
        importe << ColumnasImporte().contains(nombre);
    }

    FilasInforme impresion;
    impresion.columnas = ColumnasImpresion(variante);
    // Appends one print row from header h, line c, electronic row a and payment e; non-receipts
    // pass -1 for e, and since they have no payment columns it is never read.
    const auto fila = [&](int h, int c, int a, int e) {
        QVariantList valores;
        valores.reserve(columnas.size());
        for (int i = 0; i < columnas.size(); ++i) {
            QVariant v;
            switch (columnas.at(i).origen) {
            case O::Encabezado:
                v = Celda(encabezado, h, deEnc.at(i));
                break;
            case O::Linea:
                v = Celda(lineas, c, deLin.at(i));
                break;
            case O::Electronica:
                v = Celda(electronica, a, deEle.at(i));
                break;
            case O::Pago:
                v = Celda(pagos, e, dePag.at(i));
                break;
            case O::Vacia:
                v = u""_s;
                break;
            case O::Aniono:
                v = Aniono(electronica, a);
                break;
            case O::CadenaTimbre:
                v = cadenas.at(a);
                break;
            case O::Delegacion:
                v = TextoDelegacion(encabezado.Valor(h, u"DELEGACION"_s));
                break;
            case O::PorIeps:
                v = PorIeps(encabezado, h);
                break;
            }
            if (reloj.at(i))
                v = Reloj(v);
            else if (importe.at(i))
                v = Importe(v);
            valores << v;
        }
        impresion.filas << valores;
    };

    // Lines are the outer loop, so the printed rows follow PARTIDA order. A line gives a row for
    // each header of its key whose branch exists, times each matching electronic row and, for
    // receipts, each matching payment; a header with no electronic row prints none of its lines.
    for (int c : OrdenLineas(lineas))
        for (int h = 0; h < encabezado.filas.size(); ++h) {
            if (!sucursal.at(h) || !Junta(claveEnc.at(h), claveLin.at(c)))
                continue;
            for (int a = 0; a < electronica.filas.size(); ++a) {
                if (!Junta(claveEle.at(a), claveEnc.at(h)))
                    continue;
                if (!recibo) {
                    fila(h, c, a, -1);
                    continue;
                }
                for (int e = 0; e < pagos.filas.size(); ++e)
                    if (Junta(clavePag.at(e), claveEnc.at(h)))
                        fila(h, c, a, e);
            }
        }
    // Replaces any print table an earlier call left.
    filas.impresion = impresion;
    return true;
}

// Any null part makes the result null: {"A", "/", null} gives null, not "A/".
QVariant UnirTextos(const QVariantList &partes)
{
    QString texto;
    for (const QVariant &parte : partes) {
        if (parte.isNull())
            return {};
        texto += parte.toString();
    }
    return texto;
}

// Trailing blanks only decide whether the text counts as empty; "X  " gives "DELEG. X  " with its
// blanks, "   " gives an empty text.
QVariant TextoDelegacion(const QVariant &delegacion)
{
    if (delegacion.isNull())
        return delegacion;
    QString texto = delegacion.toString();
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto.isEmpty() ? u""_s : QString(u"DELEG. "_s + delegacion.toString());
}

// Only the first matching row is read; a failed query, no row or a stamp that does not parse all
// give an empty text, with 'error' passed to Fallo only in the first case.
QString TraeRfcProvCertif(const QString &serie, qint32 folio, ErrorBD *error)
{
    Consulta q(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return {};
    }
    if (!q.Siguiente())
        return {};
    ModTimbre::Timbre timbre;
    QString motivo;
    if (!ModTimbre::LeerTimbre(q.Valor(0).toString(), timbre, motivo))
        return {};
    return timbre.rfcProvCertif;
}

} // namespace Reporte
