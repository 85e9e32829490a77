/*
 * Creates the foreign-trade complement tables and their SAT catalogs when missing, and adds the
 * header and VARSIS columns the complement uses. The three complement tables are created together
 * under a single probe of COMERCIOEXTERIOR. ADDENDA and COMPLEMENTO are then added to the four
 * document headers, and CURP and REFERENCIA to VARSIS. Finally, each catalog gets its own probe,
 * connection check, create and closing check. Table definitions are rebuilt as values on every
 * call.
 */
#include "PasosEsquema.h"

#include "BloqueEsquema.h"

using namespace Qt::StringLiterals;

namespace {

// The complement tables and catalogs declare no key: every column is
// nullable and the SAT import fills the catalogs as its workbooks come.
DefTabla Tabla(const QString &nombre, const QList<QPair<QString, QString>> &columnas)
{
    // Copies the pairs into DefTabla columns in the given order, leaving the third member empty
    // for every table built here.
    DefTabla tabla{nombre, {}, {}};
    for (const auto &[columna, tipo] : columnas)
        tabla.columnas.append({columna, tipo});
    return tabla;
}

// clang-format off
QList<DefTabla> TablasComplemento()
{
    // Returned in creation order: the complement table, then its goods, then their specific
    // descriptions. All three carry SERIE and FOLIO, and the last two also carry PARTIDA.
    return {
        Tabla(u"COMERCIOEXTERIOR"_s, {
            {u"SERIE"_s, u"varchar(10)"_s},
            {u"FOLIO"_s, u"int"_s},
            {u"VERSION"_s, u"varchar(5)"_s},
            {u"MOTIVOTRASLADO"_s, u"varchar(50)"_s},
            {u"TIPOOPERACION"_s, u"varchar(50)"_s},
            {u"CLAVEDEPEDIMENTO"_s, u"varchar(50)"_s},
            {u"CERTIFICADOORIGEN"_s, u"varchar(1)"_s},
            {u"NUMEROCERTIFICADOORIGEN"_s, u"varchar(50)"_s},
            {u"NUMEROEXPORTADORCONFIABLE"_s, u"varchar(50)"_s},
            {u"INCOTERM"_s, u"varchar(50)"_s},
            {u"SUBDIVISION"_s, u"varchar(1)"_s},
            {u"OBSERVACIONES"_s, u"varchar(300)"_s},
            {u"TIPOCAMBIOUSD"_s, u"decimal(18, 2)"_s},
            {u"TOTALUSD"_s, u"decimal(18, 2)"_s},
            {u"ECURP"_s, u"varchar(20)"_s},
            {u"ECALLE"_s, u"varchar(100)"_s},
            {u"ENUMEXTERIOR"_s, u"varchar(50)"_s},
            {u"ENUMINTERIOR"_s, u"varchar(50)"_s},
            {u"ECOLONIA"_s, u"varchar(50)"_s},
            {u"ELOCALIDAD"_s, u"varchar(50)"_s},
            {u"EREFERENCIA"_s, u"varchar(100)"_s},
            {u"EMUNICIPIO"_s, u"varchar(100)"_s},
            {u"EESTADO"_s, u"varchar(50)"_s},
            {u"EPAIS"_s, u"varchar(50)"_s},
            {u"ECODIGOPOSTAL"_s, u"varchar(50)"_s},
            {u"PNUMREGIDTRIB"_s, u"varchar(50)"_s},
            {u"PRESIDENCIAFISCAL"_s, u"varchar(100)"_s},
            {u"RNUMREGIDTRIB"_s, u"varchar(50)"_s},
            {u"RCALLE"_s, u"varchar(100)"_s},
            {u"RNUMEROEXTERIOR"_s, u"varchar(50)"_s},
            {u"RNUMEROINTERIOR"_s, u"varchar(50)"_s},
            {u"RCOLONIA"_s, u"varchar(120)"_s},
            {u"RLOCALIDAD"_s, u"varchar(120)"_s},
            {u"RREFERENCIA"_s, u"varchar(50)"_s},
            {u"RMUNICIPIO"_s, u"varchar(120)"_s},
            {u"RESTADO"_s, u"varchar(50)"_s},
            {u"RPAIS"_s, u"varchar(50)"_s},
            {u"RCODIGOPOSTAL"_s, u"varchar(12)"_s},
            {u"DNUMREGIDTRIB"_s, u"varchar(50)"_s},
            {u"DNOMBRE"_s, u"varchar(300)"_s},
            {u"DCALLE"_s, u"varchar(100)"_s},
            {u"DNUMEROEXTERIOR"_s, u"varchar(50)"_s},
            {u"DNUMEROINTERIOR"_s, u"varchar(50)"_s},
            {u"DCOLONIA"_s, u"varchar(120)"_s},
            {u"DLOCALIDAD"_s, u"varchar(120)"_s},
            {u"DREFERENCIA"_s, u"varchar(50)"_s},
            {u"DMUNICIPIO"_s, u"varchar(120)"_s},
            {u"DESTADO"_s, u"varchar(50)"_s},
            {u"DPAIS"_s, u"varchar(50)"_s},
            {u"DCODIGOPOSTAL"_s, u"varchar(12)"_s},
        }),
        Tabla(u"COMERCIOEXTERIORMERCANCIA"_s, {
            {u"SERIE"_s, u"varchar(10)"_s},
            {u"FOLIO"_s, u"int"_s},
            {u"PARTIDA"_s, u"int"_s},
            {u"NOIDENTIFICACION"_s, u"varchar(50)"_s},
            {u"FRACCIONARANCELARIA"_s, u"varchar(50)"_s},
            {u"CANTIDADADUANA"_s, u"decimal(18, 3)"_s},
            {u"UNIDADADUANA"_s, u"varchar(50)"_s},
            {u"VALORUNITARIOADUANA"_s, u"decimal(18, 2)"_s},
            {u"VALORDOLARES"_s, u"decimal(18, 2)"_s},
        }),
        Tabla(u"DESCRIPCIONESESPECIFICAS"_s, {
            {u"SERIE"_s, u"varchar(10)"_s},
            {u"FOLIO"_s, u"int"_s},
            {u"PARTIDA"_s, u"int"_s},
            {u"NOIDENTIFICACION"_s, u"varchar(50)"_s},
            {u"MARCA"_s, u"varchar(50)"_s},
            {u"MODELO"_s, u"varchar(50)"_s},
            {u"SUBMODELO"_s, u"varchar(50)"_s},
            {u"NUMEROSERIE"_s, u"varchar(50)"_s},
        }),
    };
}

// In the order their blocks run. Some code and description columns break
// the C_ pattern; they keep the names the SAT workbooks give them.
QList<DefTabla> CatalogosComplemento()
{
    // Widths vary by catalog: the tariff-fraction and municipality descriptions take
    // varchar(5000), while the customs-unit description takes varchar(100).
    return {
        Tabla(u"CAT_CLAVEPEDIMENTO"_s, {{u"C_CLAVEPEDIMENTO"_s, u"varchar(50)"_s}, {u"C_DESCRIPCION"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_COLONIA"_s, {{u"CLAVECOLONIA"_s, u"varchar(50)"_s}, {u"CLAVECP"_s, u"varchar(50)"_s},
                                 {u"DESCOLONIA"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_ESTADOS"_s, {{u"C_ESTADO"_s, u"varchar(50)"_s}, {u"C_PAIS"_s, u"varchar(50)"_s},
                                 {u"C_DESCRIPCION"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_FRACCIONARANCELARIA"_s, {{u"C_FRACCIONARANCELARIA"_s, u"varchar(50)"_s},
                                             {u"C_DESCRIPCION"_s, u"varchar(5000)"_s},
                                             {u"C_CRITERIO"_s, u"varchar(50)"_s},
                                             {u"C_UNIDAD"_s, u"varchar(50)"_s},
                                             {u"C_IMPUESTO"_s, u"varchar(50)"_s},
                                             {u"C_EXP"_s, u"varchar(50)"_s}}),
        Tabla(u"CAT_INCOTERM"_s, {{u"C_INCOTERM"_s, u"varchar(10)"_s}, {u"DESCRIPCION"_s, u"varchar(500)"_s}}),
        Tabla(u"CAT_LOCALIDAD"_s, {{u"C_LOCALIDAD"_s, u"varchar(50)"_s}, {u"C_ESTADO"_s, u"varchar(50)"_s},
                                   {u"C_DESCRIPCION"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_MOTIVOTRASLADO"_s, {{u"C_MOTIVOTRASLADO"_s, u"varchar(50)"_s}, {u"C_DESCRIPCION"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_MUNICIPIO"_s, {{u"C_MUNICIPIO"_s, u"varchar(50)"_s}, {u"C_ESTADO"_s, u"varchar(50)"_s},
                                   {u"C_DESCRIPCION"_s, u"varchar(5000)"_s}}),
        Tabla(u"CAT_TIPOOPERACION"_s, {{u"C_TIPOOPERACION"_s, u"varchar(50)"_s}, {u"C_DESCRIPCION"_s, u"varchar(1000)"_s}}),
        Tabla(u"CAT_UNIDADADUANA"_s, {{u"C_UNIDADMEDIDA"_s, u"varchar(50)"_s}, {u"C_DESCRIPCION"_s, u"varchar(100)"_s}}),
    };
}
// clang-format on

const QStringList &CabecerasDocumento()
{
    // These four headers leave out PAGOS_FAC, which the CFDI 4.0 header list includes, so payment
    // receipts get no ADDENDA or COMPLEMENTO here.
    static const QStringList tablas = {u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASDESC"_s, u"NOTASCARGO"_s};
    return tablas;
}

// The probe and the statement target the same column, so once it exists, later runs send nothing.
void AgregarColumna(const QString &tabla, const QString &columna, const QString &tipo)
{
    BloqueEsquema b;
    b.ProbarColumna(tabla, columna);
    if (b.Falta())
        b.AgregarColumna(tabla, columna, tipo);
}

// The invoice alone is probed; the notes follow it.
void AgregarColumnaCabeceras(const QString &columna)
{
    // All four statements go through the block that made the probe; first() is FACTURAS, since the
    // static list is fixed and non-empty.
    BloqueEsquema b;
    b.ProbarColumna(CabecerasDocumento().first(), columna);
    if (b.Falta())
        for (const QString &tabla : CabecerasDocumento())
            b.AgregarColumna(tabla, columna, u"VARCHAR(20)"_s);
}

} // namespace

namespace Mod_Tablas_Complemento_CE {

void CrearTablasComercioExterior()
{
    {
        // The goods and their descriptions come with the complement's
        // table and are never probed on their own.
        BloqueEsquema b;
        // If COMERCIOEXTERIOR exists but one of its companion tables does not, that companion is
        // not created here.
        b.ProbarTabla(u"COMERCIOEXTERIOR"_s);
        // No closing check follows this block, unlike each catalog block below.
        b.RevisarConexion(u"Ha ocurrio un Error al procesar la conexion a MORDAVI para el Create Table"_s,
                          u"ZORVATCFDI"_s);
        if (b.Falta())
            for (const DefTabla &tabla : TablasComplemento())
                b.CrearTabla(tabla);
    }

    // ADDENDA and COMPLEMENTO are probed separately, so either one can be added without the other.
    AgregarColumnaCabeceras(u"ADDENDA"_s);
    AgregarColumnaCabeceras(u"COMPLEMENTO"_s);
    AgregarColumna(u"VARSIS"_s, u"CURP"_s, u"VARCHAR(20)"_s);
    AgregarColumna(u"VARSIS"_s, u"REFERENCIA"_s, u"VARCHAR(50)"_s);

    // Every catalog gets its own block, so an existing catalog does not stop a later missing one
    // from being created.
    for (const DefTabla &catalogo : CatalogosComplemento()) {
        BloqueEsquema b;
        b.ProbarTabla(catalogo.nombre);
        b.RevisarConexion(u"Ha ocurrio un Error al procesar la conexion a MORDAVI para el Create Table"_s,
                          u"ZORVATFACF"_s);
        if (b.Falta())
            b.CrearTabla(catalogo);
        // The closing check runs on every iteration, whether or not the catalog was created.
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, u"ZORVATFACF"_s);
    }
}

} // namespace Mod_Tablas_Complemento_CE
