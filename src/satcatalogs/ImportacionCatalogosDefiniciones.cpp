/*
 * Builds the constant definition tables the import engine works from, one per module: for each
 * catalog its name, the sheets to read, the target table, the columns and the title of reading
 * failures. Helpers in the anonymous namespace build the usual column shapes (plain, key, cleaned
 * description, typed) and catalogs of one sheet or of numbered parts, so each entry fits in a
 * line. Each table is a function-local static built at its first call, and the returned reference
 * stays valid for the rest of the program.
 */
#include "ImportacionCatalogos.h"

using namespace Qt::StringLiterals;

namespace ImportacionCatalogos {

namespace {

const QString TituloError = u"Importaciòn de Catálogo"_s;
// Two readers always said it with the plain accent.
const QString TituloErrorAcento = u"Importación de Catálogo"_s;

// A column whose heading is the table's column.
Columna C(const QString &nombre, const QString &patron = {}, bool busqueda = false)
{
    // The sheet heading is kept as written and the table column is its upper-case form:
    // C(u"Nombre") reads heading Nombre into column NOMBRE. Treatment stays Tal and type Texto
    // unless a later step changes them.
    return {nombre, nombre.toUpper(), patron, Trato::Tal, Tipo::Texto, busqueda};
}
// A key: part of the repeat test.
Columna K(const QString &nombre, const QString &patron = {})
{
    // Same as C with busqueda set, so the column's value is among those compared to tell a
    // repeated row.
    return C(nombre, patron, true);
}
// A description passed through the cleaner.
Columna L(const QString &nombre)
{
    Columna c = C(nombre);
    // Only the treatment changes: the type stays Texto and the column stays out of the repeat
    // test.
    c.trato = Trato::Limpio;
    return c;
}
// Takes the column by value so calls nest, as in Tipada(K(...), Tipo::Tasa), which gives a key
// that must also be a six-decimal number.
Columna Tipada(Columna c, Tipo tipo)
{
    c.tipo = tipo;
    return c;
}

Catalogo Hoja(const QString &nombre, const QString &tabla, QList<Columna> columnas,
              const QString &titulo = TituloError)
{
    // A one-sheet catalog whose sheet is c_ plus the catalog name: Hoja(u"Pais"...) reads sheet
    // c_Pais into CAT_PAIS.
    return {nombre, {u"c_"_s + nombre}, tabla, std::move(columnas), titulo};
}

// Numbered part sheets from 1: Partes(u"Colonia", 3) gives c_Colonia_Parte_1, c_Colonia_Parte_2
// and c_Colonia_Parte_3, read one after the other into the same table; a count of 0 gives no
// sheets.
QStringList Partes(const QString &nombre, int cuantas)
{
    QStringList hojas;
    for (int i = 1; i <= cuantas; ++i)
        hojas << u"c_"_s + nombre + u"_Parte_"_s + QString::number(i);
    return hojas;
}

} // namespace

const QList<Catalogo> &Catalogos33()
{
    // The lambda runs once, at the first call; later calls get the same list.
    static const QList<Catalogo> catalogos = [] {
        // Heading shared by the description columns of this module; the foreign-trade table uses
        // C_DESCRIPCION instead.
        const QString desc = u"DESCRIPCION"_s;
        // Built apart because Tipada sets only the type: the currency's percentage column must be
        // a number and is also converted with the Porcentaje treatment.
        Columna porcentaje = Tipada(C(u"PORCENTAJEVARIACION"_s), Tipo::Entero);
        porcentaje.trato = Trato::Porcentaje;
        // clang-format off
        return QList<Catalogo>{
            Hoja(u"Aduana"_s, u"CAT_ADUANA"_s, {
                {u"c_aduana"_s, u"C_ADUANA"_s, u"00"_s, Trato::Tal, Tipo::Texto, true}, L(desc)}),
            // Product, unit and tax keys are unique: a repeated key is the
            // workbook's mistake, a repeated description is not.
            Hoja(u"ClaveProdServ"_s, u"CAT_CLAVEPRODSERV"_s, {K(u"C_CLAVEPRODSERV"_s, u"00000000"_s), L(desc)},
                 TituloErrorAcento),
            Hoja(u"ClaveUnidad"_s, u"CAT_CLAVEUNIDAD"_s, {K(u"C_CLAVEUNIDAD"_s), L(u"Nombre"_s)}),
            {u"CodigoPostal"_s, Partes(u"CodigoPostal"_s, 2), u"CAT_CODIGOPOSTAL"_s,
                {K(u"C_CODIGOPOSTAL"_s, u"00000"_s), K(u"C_ESTADO"_s), K(u"C_MUNICIPIO"_s), K(u"C_LOCALIDAD"_s)},
                TituloError},
            Hoja(u"FormaPago"_s, u"CAT_FORMAPAGO"_s, {K(u"C_FORMAPAGO"_s, u"00"_s), L(desc)}),
            Hoja(u"Impuesto"_s, u"CAT_IMPUESTO"_s, {K(u"C_IMPUESTO"_s, u"000"_s), L(desc)}),
            Hoja(u"MetodoPago"_s, u"CAT_METODOPAGO"_s, {K(u"C_METODOPAGO"_s), L(desc)}),
            Hoja(u"Moneda"_s, u"CAT_MONEDA"_s, {K(u"C_MONEDA"_s), L(desc), Tipada(C(u"DECIMALES"_s), Tipo::Entero),
                                                 porcentaje}),
            Hoja(u"NumPedimentoAduana"_s, u"CAT_NUMPEDIMENTOADUANA"_s, {
                {u"c_aduana"_s, u"C_ADUANA"_s, u"00"_s, Trato::Tal, Tipo::Texto, true},
                K(u"PATENTE"_s, u"0000"_s), K(u"Ejercicio"_s), K(u"cantidad"_s, u"000000"_s)}),
            Hoja(u"Pais"_s, u"CAT_PAIS"_s, {K(u"C_PAIS"_s), L(desc)}),
            Hoja(u"PatenteAduanal"_s, u"CAT_PATENTEADUANAL"_s, {K(u"C_PATENTEADUANAL"_s)}),
            Hoja(u"RegimenFiscal"_s, u"CAT_REGIMENFISCAL"_s, {K(u"C_REGIMENFISCAL"_s), L(desc)}),
            Hoja(u"TasaOCuota"_s, u"CAT_TASAOCUOTA"_s, {
                K(u"RANGOOFIJO"_s), K(u"C_TASAOCUOTA_VALORMINIMO"_s),
                Tipada(K(u"C_TASAOCUOTA_VALORMAXIMO"_s), Tipo::Tasa), K(u"impuesto"_s), K(u"FACTOR"_s),
                K(u"TRASLADO"_s), K(u"RETENCION"_s)}),
            Hoja(u"TipoDeComprobante"_s, u"CAT_TIPODECOMPROBANTE"_s, {
                K(u"C_TIPODECOMPROBANTE"_s), L(desc), Tipada(C(u"VALORMAXIMO"_s), Tipo::EnteroOCero),
                Tipada(C(u"VALORMAXIMONDS"_s), Tipo::EnteroOCero)}),
            Hoja(u"TipoFactor"_s, u"CAT_TIPOFACTOR"_s, {K(u"C_TIPOFACTOR"_s)}),
            Hoja(u"TipoRelacion"_s, u"CAT_TIPORELACION"_s, {K(u"C_TIPORELACION"_s, u"00"_s), L(desc)}),
            Hoja(u"UsoCFDI"_s, u"CAT_USOCFDI"_s, {K(u"C_USOCFDI"_s), L(desc), L(u"C_REGIMENFISCALRECEPTOR"_s)},
                 TituloErrorAcento),
            Hoja(u"Exportacion"_s, u"CAT_EXPORTACION"_s, {K(u"C_EXPORTACION"_s, u"00"_s), L(desc)}),
            Hoja(u"Periodicidad"_s, u"CAT_PERIODICIDAD"_s, {K(u"C_PERIODICIDAD"_s, u"00"_s), L(desc)}),
            Hoja(u"Meses"_s, u"CAT_MESES"_s, {K(u"C_MESES"_s, u"00"_s), L(desc)}),
            Hoja(u"ObjetoImp"_s, u"CAT_OBJETOIMP"_s, {K(u"C_ObjetoImp"_s), L(desc)}),
        };
        // clang-format on
    }();
    return catalogos;
}

const QList<Catalogo> &CatalogosComercioExterior()
{
    static const QList<Catalogo> catalogos = [] {
        // Every catalog of this module takes its description from C_DESCRIPCION except INCOTERM,
        // which names DESCRIPCION directly.
        const QString desc = u"C_DESCRIPCION"_s;
        // Colonies, localities and municipalities repeat their keys across
        // states and postal codes: every row is kept.
        // clang-format off
        return QList<Catalogo>{
            Hoja(u"ClavePedimento"_s, u"CAT_CLAVEPEDIMENTO"_s, {K(u"C_CLAVEPEDIMENTO"_s), L(desc)}),
            {u"Colonia"_s, Partes(u"Colonia"_s, 3), u"CAT_COLONIA"_s,
                {C(u"CLAVECOLONIA"_s, u"0000"_s), C(u"CLAVECP"_s, u"00000"_s), L(u"DESCOLONIA"_s)}, TituloError},
            Hoja(u"Estados"_s, u"CAT_ESTADOS"_s, {K(u"C_ESTADO"_s), C(u"C_PAIS"_s), L(desc)}),
            Hoja(u"FraccionArancelaria"_s, u"CAT_FRACCIONARANCELARIA"_s, {
                K(u"C_FRACCIONARANCELARIA"_s, u"00000000"_s), L(desc), C(u"C_CRITERIO"_s), C(u"C_UNIDAD"_s, u"00"_s),
                C(u"C_IMPUESTO"_s), C(u"C_EXP"_s)}),
            Hoja(u"INCOTERM"_s, u"CAT_INCOTERM"_s, {K(u"C_INCOTERM"_s), L(u"DESCRIPCION"_s)}),
            Hoja(u"Localidad"_s, u"CAT_LOCALIDAD"_s, {C(u"C_LOCALIDAD"_s, u"00"_s), C(u"C_ESTADO"_s), L(desc)}),
            Hoja(u"MotivoTraslado"_s, u"CAT_MOTIVOTRASLADO"_s, {K(u"C_MOTIVOTRASLADO"_s, u"00"_s), L(desc)}),
            Hoja(u"Municipio"_s, u"CAT_MUNICIPIO"_s, {C(u"C_MUNICIPIO"_s, u"000"_s), C(u"C_ESTADO"_s), L(desc)}),
            Hoja(u"TipoOperacion"_s, u"CAT_TIPOOPERACION"_s, {K(u"C_TIPOOPERACION"_s), L(desc)}),
            Hoja(u"UnidadAduana"_s, u"CAT_UNIDADADUANA"_s, {K(u"C_UNIDADMEDIDA"_s), L(desc)}),
        };
        // clang-format on
    }();
    return catalogos;
}

const QList<Catalogo> &CatalogosPagos()
{
    // A plain static initialiser, also built at the first call. Its key column is spelled out
    // field by field: a key with the pattern #####00, followed by a cleaned description.
    static const QList<Catalogo> catalogos = {
        Hoja(u"TipoCadenaPago"_s, u"CAT_TIPOCADENAPAGO"_s,
             {{u"C_TIPOCADENA"_s, u"C_TIPOCADENA"_s, u"#####00"_s, Trato::Tal, Tipo::Texto, true},
              L(u"DESCRIPCION"_s)}),
    };
    return catalogos;
}

} // namespace ImportacionCatalogos
