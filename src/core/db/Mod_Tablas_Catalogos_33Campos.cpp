// The CFDI 3.3 column steps of Mod_Tablas_Catalogos_33: columns added to the
// documents, articles, branches and temporary tax tables, the widening of
// older column types, and the quote and purchase line columns. The table
// creation of the same module lives in its own file.

#include "BloqueEsquema.h"
#include "EsquemaInicial.h"
#include "PasosEsquema.h"

#include <QList>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct Columna {
    QString tabla;
    QString columna;
    QString tipo;
};

// One add-column block: the probed column decides for all of the block's
// columns, whichever tables they belong to.
struct BloqueAltas {
    QString tabla;
    QString columna;
    QList<Columna> altas;
    bool revisaCierre = false;
};

QList<Columna> EnTablas(const QStringList &tablas, const QString &columna, const QString &tipo)
{
    QList<Columna> altas;
    for (const QString &tabla : tablas)
        altas.append({tabla, columna, tipo});
    return altas;
}

QList<Columna> EnTabla(const QString &tabla, const QList<QPair<QString, QString>> &columnas)
{
    QList<Columna> altas;
    for (const auto &[columna, tipo] : columnas)
        altas.append({tabla, columna, tipo});
    return altas;
}

void CorrerAltas(const QList<BloqueAltas> &bloques, const QString &textoCierre = {},
                 const QString &tituloCierre = {})
{
    for (const BloqueAltas &b : bloques) {
        BloqueEsquema bloque;
        bloque.ProbarColumna(b.tabla, b.columna);
        if (bloque.Falta())
            for (const Columna &c : b.altas)
                bloque.AgregarColumna(c.tabla, c.columna, c.tipo);
        if (b.revisaCierre)
            bloque.RevisarCierre(textoCierre, tituloCierre);
    }
}

// What a widening block's probe must show for its columns to change.
enum class Prueba {
    CharMenorA200,   // char shorter than 200
    EnteroODecimal9, // int, or a decimal stored in 9 bytes (precision 10 to 19)
    Money,           // money
    Decimal9,        // a decimal stored in 9 bytes
    Existe,          // the column is there
    VarcharMenorA50, // a bounded varchar shorter than 50
};

bool Cumple(Prueba prueba, const QString &tipo, int longitud)
{
    switch (prueba) {
    case Prueba::CharMenorA200:
        return tipo == u"char" && longitud >= 0 && longitud < 200;
    case Prueba::EnteroODecimal9:
        return tipo == u"int" || (tipo == u"decimal" && longitud == 9);
    case Prueba::Money:
        return tipo == u"money";
    case Prueba::Decimal9:
        return tipo == u"decimal" && longitud == 9;
    case Prueba::Existe:
        return true;
    case Prueba::VarcharMenorA50:
        // A MAX column reports -1 and is the widest there is.
        return tipo == u"varchar" && longitud >= 0 && longitud < 50;
    }
    return false;
}

struct BloqueAmpliar {
    QString tabla;
    QString columna;
    Prueba prueba;
    QList<Columna> ampliaciones; // with their final types
    bool revisaImpuestos = false;
};

// Runs one widening block. A probe that could not run counts as a test
// met, so the widenings are tried; each of them still leaves a column that
// already has its final or a wider type untouched, so a current database
// sends nothing and no column is ever narrowed.
void CorrerAmpliacion(const BloqueAmpliar &b)
{
    static const QString titulo = u"ZORVATCFDIR"_s;
    BloqueEsquema bloque;
    bloque.ProbarColumna(b.tabla, b.columna);
    if (b.revisaImpuestos)
        bloque.RevisarConexion(
            u"Ha ocurrio un Error al procesar la conexion a IMPUESTOS para el Alter Table"_s, titulo);
    const bool hallada = bloque.SondaOk() && !bloque.Falta();
    if (!bloque.SondaOk() || (hallada && Cumple(b.prueba, bloque.TipoSondeado(), bloque.LongitudSondeada())))
        for (const Columna &c : b.ampliaciones)
            bloque.AmpliarColumna(c.tabla, c.columna, c.tipo);
    if (b.revisaImpuestos)
        bloque.RevisarCierre(u"Ha ocurrio un Error al procesar el Alter Table"_s, titulo);
}

const QStringList &Encabezados()
{
    static const QStringList tablas = {u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASDESC"_s, u"NOTASCARGO"_s};
    return tablas;
}

const QStringList &Lineas()
{
    static const QStringList tablas = {u"DETFAC"_s, u"DETNCRED"_s, u"DETNDESC"_s, u"DETNCARGO"_s};
    return tablas;
}

} // namespace

namespace Mod_Tablas_Catalogos_33 {

void ActualizarCamposCFDI33()
{
    const QString varchar200 = u"VARCHAR(200)"_s;
    const QString decimal19 = u"DECIMAL(19,6)"_s;
    // The property-tax key goes to the debit notes before the discount notes.
    const QStringList lineasPredial = {u"DETFAC"_s, u"DETNCRED"_s, u"DETNCARGO"_s, u"DETNDESC"_s};
    const QList<BloqueAltas> bloques = {
        {u"USUARIOS"_s, u"PIMPORTACAT"_s, EnTablas({u"USUARIOS"_s}, u"PIMPORTACAT"_s, u"INT"_s), true},
        {u"ARTICULOS"_s, u"CLAVEPRODSERV"_s, EnTablas({u"ARTICULOS"_s}, u"CLAVEPRODSERV"_s, varchar200),
         true},
        {u"ARTICULOS"_s, u"CLAVEUNIDAD"_s, EnTablas({u"ARTICULOS"_s}, u"CLAVEUNIDAD"_s, varchar200), true},
        {u"FACTURAS"_s, u"FORMAPAGO"_s, EnTablas(Encabezados(), u"FORMAPAGO"_s, varchar200)},
        {u"FACTURAS"_s, u"TIPODECOMPROBANTE"_s,
         EnTablas(Encabezados(), u"TIPODECOMPROBANTE"_s, u"VARCHAR(50)"_s)},
        {u"FACTURAS"_s, u"CONFIRMACION"_s, EnTablas(Encabezados(), u"CONFIRMACION"_s, u"VARCHAR(100)"_s)},
        {u"FACTURAS"_s, u"COMP_RELACIONADOS"_s, EnTablas(Encabezados(), u"COMP_RELACIONADOS"_s, u"INT"_s)},
        {u"FACTURAS"_s, u"RESIDENCIAFISCAL"_s,
         EnTablas(Encabezados(), u"RESIDENCIAFISCAL"_s, u"VARCHAR(100)"_s)},
        {u"FACTURAS"_s, u"NUMREGIDTRIB"_s, EnTablas(Encabezados(), u"NUMREGIDTRIB"_s, u"VARCHAR(50)"_s)},
        {u"FACTURAS"_s, u"USOCFDI"_s, EnTablas(Encabezados(), u"USOCFDI"_s, u"VARCHAR(500)"_s)},
        {u"DETFAC"_s, u"CLAVEPRODSERV"_s, EnTablas(Lineas(), u"CLAVEPRODSERV"_s, varchar200)},
        {u"DETFAC"_s, u"CLAVEUNIDAD"_s, EnTablas(Lineas(), u"CLAVEUNIDAD"_s, varchar200)},
        {u"DETFAC"_s, u"CONTROL"_s, EnTablas(Lineas(), u"CONTROL"_s, u"INT"_s)},
        {u"DATOSADUANALES"_s, u"PATENTE"_s,
         EnTabla(u"DATOSADUANALES"_s, {{u"PATENTE"_s, varchar200},
                                       {u"CONTROL"_s, u"INT"_s},
                                       {u"PARTIDA"_s, u"INT"_s},
                                       {u"NOPEDIMENTOCONCATENADO"_s, varchar200}})},
        {u"DETFAC"_s, u"CLAVEPREDIAL"_s, EnTablas(lineasPredial, u"CLAVEPREDIAL"_s, varchar200)},
        {u"FACTURAS"_s, u"TOTALIMPUESTOSTRASLADADOS"_s,
         EnTablas(Encabezados(), u"TOTALIMPUESTOSTRASLADADOS"_s, decimal19)},
        {u"FACTURAS"_s, u"TOTALIMPUESTOSRETENIDOS"_s,
         EnTablas(Encabezados(), u"TOTALIMPUESTOSRETENIDOS"_s, decimal19)},
        {u"SUCURSALES"_s, u"SERIEPAGO"_s,
         EnTabla(u"SUCURSALES"_s, {{u"SERIEPAGO"_s, u"VARCHAR(10)"_s}, {u"RUTAPAG"_s, varchar200}})},
        {u"TEMP_IMPUESTOS"_s,
         u"FOLIO_Temp"_s,
         {{u"TEMP_IMPUESTOS"_s, u"FOLIO_Temp"_s, u"int"_s},
          {u"TEMP_DATOSADUANALES"_s, u"FOLIO_Temp"_s, u"int"_s},
          {u"TEMP_IMPUESTOS"_s, u"QUIEN"_s, u"varchar(20)"_s},
          {u"TEMP_DATOSADUANALES"_s, u"QUIEN"_s, u"varchar(20)"_s}}},
    };
    CorrerAltas(bloques, u"Ha ocurrio un Error al procesar el Alter Table para USUARIOS"_s, u"ZORVATCFDI"_s);
    // With PIMPORTACAT now there, the administrator seeded without it gets
    // it; a failure leaves him as he was, and the menu says what he lacks.
    (void)EsquemaInicial::ConcederPermisosAdministrador();
}

void AmpliarTiposDeCampos()
{
    const QString decimal19 = u"DECIMAL(19,6)"_s;
    // Quantities and amounts of the lines go to the debit notes before the
    // credit notes, and to the quotes last.
    const QStringList lineas = {u"DETFAC"_s, u"DETNCARGO"_s, u"DETNCRED"_s, u"DETNDESC"_s, u"DETCOT"_s};
    const QStringList encabezadosYCotizaciones = Encabezados() + QStringList{u"COTIZACIONES"_s};

    const QList<BloqueAmpliar> bloques = {
        {u"FACTURAS"_s, u"MONEDA"_s, Prueba::CharMenorA200,
         EnTablas(Encabezados(), u"MONEDA"_s, u"VARCHAR(200)"_s)},
        {u"DETFAC"_s, u"CANTIDAD"_s, Prueba::EnteroODecimal9, EnTablas(lineas, u"CANTIDAD"_s, decimal19)},
        {u"DETFAC"_s, u"PRECIO"_s, Prueba::Money, EnTablas(lineas, u"PRECIO"_s, decimal19)},
        {u"DETFAC"_s, u"DESCUENTOART"_s, Prueba::Money, EnTablas(lineas, u"DESCUENTOART"_s, decimal19)},
        {u"DETFAC"_s, u"IMPORTE"_s, Prueba::Money, EnTablas(lineas, u"IMPORTE"_s, decimal19)},
        {u"IMPUESTOS"_s, u"BASE"_s, Prueba::Money,
         EnTabla(u"IMPUESTOS"_s, {{u"BASE"_s, u"decimal(19,6)"_s}, {u"IMPORTE"_s, u"decimal(19,6)"_s}}),
         true},
        {u"TEMP_IMPUESTOS"_s, u"BASE"_s, Prueba::Money,
         EnTabla(u"TEMP_IMPUESTOS"_s, {{u"BASE"_s, u"decimal(19,6)"_s}, {u"IMPORTE"_s, u"decimal(19,6)"_s}}),
         true},
        {u"FACTURAS"_s, u"TOTALIMPUESTOSTRASLADADOS"_s, Prueba::Decimal9,
         EnTablas(encabezadosYCotizaciones, u"TOTALIMPUESTOSTRASLADADOS"_s, decimal19) +
             EnTablas(encabezadosYCotizaciones, u"TOTALIMPUESTOSRETENIDOS"_s, decimal19)},
        // The exchange rate is written with up to six places into the CFDI:
        // money's four would change the rate of the document issued.
        {u"FACTURAS"_s, u"TIPOCAMBIO"_s, Prueba::Money,
         EnTablas(encabezadosYCotizaciones + QStringList{u"PAGOS_FAC"_s}, u"TIPOCAMBIO"_s, decimal19)},
        {u"DATOSELECTRONICA"_s, u"CADENAORIG"_s, Prueba::Existe,
         EnTablas({u"DATOSELECTRONICA"_s}, u"CADENAORIG"_s, u"VARCHAR(MAX)"_s)},
        // CAT_IMPUESTO.DESCRIPCION is declared wider than 50: the widening
        // leaves it so, since narrowing it would refuse or cut stored names.
        {u"CAT_TASAOCUOTA"_s,
         u"IMPUESTO"_s,
         Prueba::VarcharMenorA50,
         {{u"IMPUESTOS"_s, u"IMPUESTO"_s, u"VARCHAR(50)"_s},
          {u"TEMP_IMPUESTOS"_s, u"IMPUESTO"_s, u"VARCHAR(50)"_s},
          {u"IMPUESTOS_ARTICULOS"_s, u"IMPUESTO"_s, u"VARCHAR(50)"_s},
          {u"CAT_IMPUESTO"_s, u"DESCRIPCION"_s, u"VARCHAR(50)"_s},
          {u"CAT_TASAOCUOTA"_s, u"IMPUESTO"_s, u"VARCHAR(50)"_s}}},
    };
    for (const BloqueAmpliar &b : bloques)
        CorrerAmpliacion(b);
}

void ActualizarCamposCotizaciones()
{
    CorrerAltas({
        {u"COTIZACIONES"_s, u"FORMAPAGO"_s,
         EnTabla(u"COTIZACIONES"_s, {{u"FORMAPAGO"_s, u"VARCHAR(200)"_s},
                                     {u"TIPODECOMPROBANTE"_s, u"VARCHAR(50)"_s},
                                     {u"CONFIRMACION"_s, u"VARCHAR(100)"_s},
                                     {u"COMP_RELACIONADOS"_s, u"INT"_s},
                                     {u"RESIDENCIAFISCAL"_s, u"VARCHAR(100)"_s},
                                     {u"NUMREGIDTRIB"_s, u"VARCHAR(50)"_s},
                                     {u"USOCFDI"_s, u"VARCHAR(500)"_s},
                                     {u"TOTALIMPUESTOSTRASLADADOS"_s, u"DECIMAL(19,6)"_s},
                                     {u"TOTALIMPUESTOSRETENIDOS"_s, u"DECIMAL(19,6)"_s},
                                     {u"ADDENDA"_s, u"VARCHAR(20)"_s},
                                     {u"COMPLEMENTO"_s, u"VARCHAR(20)"_s}})},
        {u"DETCOT"_s, u"CLAVEPRODSERV"_s,
         EnTabla(u"DETCOT"_s, {{u"CLAVEPRODSERV"_s, u"VARCHAR(200)"_s},
                               {u"CLAVEUNIDAD"_s, u"VARCHAR(200)"_s},
                               {u"CONTROL"_s, u"INT"_s},
                               {u"CLAVEPREDIAL"_s, u"VARCHAR(200)"_s}})},
    });
    CorrerAmpliacion({u"COTIZACIONES"_s, u"MONEDA"_s, Prueba::CharMenorA200,
                      EnTablas({u"COTIZACIONES"_s}, u"MONEDA"_s, u"VARCHAR(200)"_s)});
}

void ActualizarCamposRegistros()
{
    // The rates are percentages such as 26.5 (IEPS) or 1.25 (ISR): a decimal
    // without places would store them rounded, so they keep six places, and
    // a column made without places gets them.
    for (const QString &columna : {u"IMPUESTOIEPS"_s, u"IMPUESTOISR"_s}) {
        BloqueEsquema bloque;
        bloque.ProbarColumna(u"DETREGISTROS"_s, columna);
        if (bloque.Falta())
            bloque.AgregarColumna(u"DETREGISTROS"_s, columna, u"DECIMAL(19,6)"_s);
        else
            bloque.AmpliarColumna(u"DETREGISTROS"_s, columna, u"DECIMAL(19,6)"_s);
    }
    // A supplier return's remarks were ten characters: any real remark
    // failed the save.
    BloqueEsquema observaciones;
    observaciones.ProbarColumna(u"DEVOLUCIONES"_s, u"OBSERVACIONES"_s);
    if (observaciones.SondaOk() && !observaciones.Falta())
        observaciones.AmpliarColumna(u"DEVOLUCIONES"_s, u"OBSERVACIONES"_s, u"VARCHAR(1000)"_s);
}

} // namespace Mod_Tablas_Catalogos_33
