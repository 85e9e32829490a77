/*
 * Holds the CFDI 4.0 schema steps: creating small catalogs and payment tables when they are
 * missing, adding 4.0 columns to existing tables, and rewriting the regimes stored for branches as
 * catalog keys. Table creation goes through CrearSiFalta, which runs one probe, connection check,
 * create and closing check per table. Column additions go through AgregarSiFalta, where a single
 * probed column decides whether a whole group of statements is sent. ActualizarRegimenSucursales
 * does nothing until TraerClaveCatalogo has been assigned.
 */
#include "Mod_Tablas_Catalogos_40.h"

#include "BloqueEsquema.h"
#include "Consulta.h"
#include "PasosEsquema.h"

#include <QList>

#include <optional>

using namespace Qt::StringLiterals;

namespace Mod_Tablas_Catalogos_40 {

namespace {

// One title shared by the connection and closing checks of every CrearSiFalta block.
const QString TituloCreacion = u"ZORVATFACF"_s;

// One create-table block with both checks.
void CrearSiFalta(const DefTabla &tabla)
{
    BloqueEsquema b;
    b.ProbarTabla(tabla.nombre);
    b.RevisarConexion(u"Ha ocurrio un Error al procesar la conexion a Base de Datos para el Create Table"_s,
                      TituloCreacion);
    // When the probe finds the table, the definition is not applied, so a later change to these
    // column lists reaches only databases where the table is still missing.
    if (b.Falta())
        b.CrearTabla(tabla);
    b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, TituloCreacion);
}

// Builds a two-column catalog with an empty third member. For example, Catalogo("CAT_MESES",
// "C_MESES") gives C_MESES varchar(20) and DESCRIPCION varchar(200).
DefTabla Catalogo(const QString &tabla, const QString &clave)
{
    return {tabla, {{clave, u"varchar(20)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}}, {}};
}

// The columns a document's tax of a payment receipt shares with its capture.
const QList<DefColumna> &ImpuestoDocumentoRelacionado()
{
    // Static, so both payment-tax tables concatenate the same list. Impuestos_pagos_dr puts Serie
    // and Folio before it, and the temporary table puts FOLIO_Temp and QUIEN after it.
    static const QList<DefColumna> columnas = {
        {u"Tipo_impuesto"_s, u"varchar(30)"_s},
        {u"Base"_s, u"decimal(18, 6)"_s},
        {u"Impuesto"_s, u"varchar(30)"_s},
        {u"Tipo_factor"_s, u"varchar(30)"_s},
        {u"Tasa_ocuota"_s, u"decimal(18, 6)"_s},
        {u"Importe"_s, u"decimal(18, 6)"_s},
        {u"Control_rp"_s, u"int"_s},
        {u"Partida_dr"_s, u"int"_s},
        {u"Partida_impuesto"_s, u"int"_s},
    };
    return columnas;
}

// One column to add: the target table, the column name and its type text.
struct Alta {
    QString tabla;
    QString columna;
    QString tipo;
};

// One add-columns block: the probed column decides for all its statements.
// A table no step creates is probed first, so that while it is missing the
// block sends nothing instead of statements bound to fail at every start.
void AgregarSiFalta(const QString &tabla, const QString &columna, const QList<Alta> &altas,
                    bool tablaAjena = false)
{
    // If the probed column exists, the whole group is skipped even when other columns of the group
    // are absent. For example, a CLAFIEL that has TIPO_DOCUMENTO but lacks SUCURSAL gets no
    // SUCURSAL.
    BloqueEsquema b;
    b.ProbarColumna(tabla, columna);
    if (!b.Falta())
        return;
    if (tablaAjena) {
        BloqueEsquema existe;
        existe.ProbarTabla(tabla);
        // Only a confirmed absence stops the group; when the table probe is inconclusive, the
        // statements are still sent.
        if (existe.FaltaConfirmada())
            return;
    }
    for (const Alta &alta : altas) {
        // One column already there must not keep the next from recording
        // its declared type, so each statement keeps its own failure state
        // (the block has no check to report it).
        BloqueEsquema sentencia;
        sentencia.AgregarColumna(alta.tabla, alta.columna, alta.tipo);
    }
}

// Spreads one column over several tables. For example, the five headers with VersionCFDI give five
// Alta entries, from FACTURAS through PAGOS_FAC.
QList<Alta> EnCadaTabla(const QStringList &tablas, const QString &columna, const QString &tipo)
{
    QList<Alta> altas;
    for (const QString &tabla : tablas)
        altas.append({tabla, columna, tipo});
    return altas;
}

} // namespace

void CrearTablasCatalogos40()
{
    // Each catalog is probed and created in its own block, independently of the others.
    CrearSiFalta(Catalogo(u"CAT_EXPORTACION"_s, u"C_EXPORTACION"_s));
    CrearSiFalta(Catalogo(u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD"_s));
    CrearSiFalta(Catalogo(u"CAT_MESES"_s, u"C_MESES"_s));
    CrearSiFalta(Catalogo(u"CAT_OBJETOIMP"_s, u"C_OBJETOIMP"_s));
}

void CrearTablasPagos20()
{
    // clang-format off
    CrearSiFalta({u"INFORMACIONGLOBAL"_s, {
        {u"Sucursal"_s, u"varchar(20)"_s},
        {u"Serie"_s, u"varchar(20)"_s},
        {u"Folio"_s, u"int"_s},
        {u"Periodicidad"_s, u"varchar(50)"_s},
        {u"Meses"_s, u"varchar(50)"_s},
        {ColumnaAnio, u"varchar(4)"_s},
        {u"Que"_s, u"char(1)"_s},
        {u"Quien"_s, u"varchar(15)"_s},
        {u"Cuando"_s, u"datetime"_s},
        {u"Donde"_s, u"varchar(15)"_s},
    }, {}});
    // Totals keep two decimals, while the per-document tax tables below keep six.
    CrearSiFalta({u"Totales_pagos"_s, {
        {u"Serie"_s, u"varchar(50)"_s},
        {u"Folio"_s, u"int"_s},
        {u"Total_retenciones_iva"_s, u"decimal(18, 2)"_s},
        {u"Total_retenciones_isr"_s, u"decimal(18, 2)"_s},
        {u"Total_retenciones_ieps"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_base_iva16"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_iva16"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_base_iva8"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_iva8"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_base_iva0"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_iva0"_s, u"decimal(18, 2)"_s},
        {u"Total_traslado_base_iva_exento"_s, u"decimal(18, 2)"_s},
        {u"Monto_total_pagos"_s, u"decimal(18, 2)"_s},
        {u"Que"_s, u"varchar(1)"_s},
        {u"Quien"_s, u"varchar(20)"_s},
        {u"Cuando"_s, u"datetime"_s},
        {u"Donde"_s, u"varchar(20)"_s},
    }, {}});
    // Concatenation keeps the order: Serie and Folio first, then the nine shared tax columns.
    CrearSiFalta({u"Impuestos_pagos_dr"_s,
                  QList<DefColumna>{{u"Serie"_s, u"varchar(50)"_s}, {u"Folio"_s, u"int"_s}} +
                      ImpuestoDocumentoRelacionado(),
                  {}});
    // The shared columns come first, then FOLIO_Temp and QUIEN; this capture table carries no
    // Serie or Folio.
    CrearSiFalta({u"Temp_Impuestos_pagos_dr"_s,
                  ImpuestoDocumentoRelacionado() +
                      QList<DefColumna>{{u"FOLIO_Temp"_s, u"int"_s}, {u"QUIEN"_s, u"varchar(20)"_s}},
                  {}});
    CrearSiFalta({u"Impuestos_retencionesp"_s, {
        {u"Serie"_s, u"varchar(50)"_s},
        {u"Folio"_s, u"int"_s},
        {u"Partida_rp"_s, u"int"_s},
        {u"Partida"_s, u"int"_s},
        {u"Impuestop"_s, u"varchar(10)"_s},
        {u"Importep"_s, u"decimal(18, 6)"_s},
    }, {}});
    // Unlike the retentions table, transfers also record the base, the factor type and the rate or
    // quota for each tax.
    CrearSiFalta({u"Impuestos_trasladosp"_s, {
        {u"Serie"_s, u"varchar(50)"_s},
        {u"Folio"_s, u"int"_s},
        {u"Partida_rp"_s, u"int"_s},
        {u"Partida"_s, u"int"_s},
        {u"Basep"_s, u"decimal(18, 6)"_s},
        {u"Tipofactorp"_s, u"varchar(20)"_s},
        {u"Impuestop"_s, u"varchar(50)"_s},
        {u"Tasaocuotap"_s, u"decimal(18, 6)"_s},
        {u"Importep"_s, u"decimal(18, 6)"_s},
    }, {}});
    // clang-format on
}

void ActualizarCamposCFDI40()
{
    const QStringList encabezados = {u"FACTURAS"_s, u"NOTASCRED"_s, u"NOTASCARGO"_s, u"NOTASDESC"_s,
                                     u"PAGOS_FAC"_s};
    // The first entry, DETFAC, is the table probed for the ObjetoImp group below.
    const QStringList lineas = {u"DETFAC"_s, u"DETNCRED"_s, u"DETNDESC"_s, u"DETNCARGO"_s, u"DETPAGOS_FAC"_s};

    AgregarSiFalta(u"VARSIS"_s, u"Denominacion"_s, {{u"VARSIS"_s, u"Denominacion"_s, u"VARCHAR(300)"_s}});
    AgregarSiFalta(u"VARSIS"_s, u"FacAtrAdquirente"_s,
                   {{u"VARSIS"_s, u"FacAtrAdquirente"_s, u"VARCHAR(10)"_s}});
    // CLAFIEL is flagged tablaAjena, so a database where it is confirmed missing sends nothing.
    // SUCURSAL and CERTIFICADO depend on the TIPO_DOCUMENTO probe.
    AgregarSiFalta(u"CLAFIEL"_s, u"TIPO_DOCUMENTO"_s,
                   {{u"CLAFIEL"_s, u"TIPO_DOCUMENTO"_s, u"VARCHAR(20)"_s},
                    {u"CLAFIEL"_s, u"SUCURSAL"_s, u"VARCHAR(20)"_s},
                    {u"CLAFIEL"_s, u"CERTIFICADO"_s, u"VARCHAR(20)"_s}},
                   true);
    // Only FACTURAS is probed for each header column; if the invoice already has it, the notes and
    // PAGOS_FAC get no statement.
    AgregarSiFalta(u"FACTURAS"_s, u"VersionCFDI"_s,
                   EnCadaTabla(encabezados, u"VersionCFDI"_s, u"VARCHAR(20)"_s));
    AgregarSiFalta(u"FACTURAS"_s, u"RegimenFiscalReceptor"_s,
                   EnCadaTabla(encabezados, u"RegimenFiscalReceptor"_s, u"VARCHAR(20)"_s));
    AgregarSiFalta(u"FACTURAS"_s, u"Exportacion"_s,
                   EnCadaTabla(encabezados, u"Exportacion"_s, u"VARCHAR(20)"_s));
    AgregarSiFalta(u"DETFAC"_s, u"ObjetoImp"_s, EnCadaTabla(lineas, u"ObjetoImp"_s, u"VARCHAR(20)"_s));
    AgregarSiFalta(u"CAT_USOCFDI"_s, u"C_REGIMENFISCALRECEPTOR"_s,
                   {{u"CAT_USOCFDI"_s, u"C_REGIMENFISCALRECEPTOR"_s, u"VARCHAR(200)"_s}});
    AgregarSiFalta(u"CLIENTES"_s, u"RegimenFiscalReceptor"_s,
                   {{u"CLIENTES"_s, u"RegimenFiscalReceptor"_s, u"VARCHAR(20)"_s}});
    AgregarSiFalta(u"ARTICULOS"_s, u"ObjetoImp"_s, {{u"ARTICULOS"_s, u"ObjetoImp"_s, u"VARCHAR(20)"_s}});
    AgregarSiFalta(
        u"RECEPCION_PAGOS"_s, u"PARTIDA"_s,
        {{u"RECEPCION_PAGOS"_s, u"PARTIDA"_s, u"int"_s}, {u"RECEPCION_PAGOS"_s, u"CONTROL_RP"_s, u"int"_s}});
    // The three columns both receipt-detail tables receive. EQUIVALENCIA_DR is the probed one, so
    // CONTROL_RP and OBJETO_IMP_DR are added only when it is missing.
    const auto pagoRelacionado = [](const QString &tabla) {
        return QList<Alta>{{tabla, u"CONTROL_RP"_s, u"int"_s},
                           {tabla, u"EQUIVALENCIA_DR"_s, u"decimal(18,6)"_s},
                           {tabla, u"OBJETO_IMP_DR"_s, u"varchar(10)"_s}};
    };
    AgregarSiFalta(u"PAGOS_DETDR"_s, u"EQUIVALENCIA_DR"_s, pagoRelacionado(u"PAGOS_DETDR"_s));
    // The temporary table is flagged tablaAjena, so its statements are sent only when the table is
    // not confirmed missing.
    AgregarSiFalta(u"TEMP_PAGOS_DETDR"_s, u"EQUIVALENCIA_DR"_s, pagoRelacionado(u"TEMP_PAGOS_DETDR"_s), true);
}

namespace {

// Nothing when the catalog cannot be read.
std::optional<bool> CatalogoRegimenVacio()
{
    // Gives true for a count of zero, false for any higher count, and nullopt when the query fails
    // or yields no row.
    Consulta q(u"SELECT COUNT(*) FROM CAT_REGIMENFISCAL"_s);
    if (!q.Ejecutar() || !q.Siguiente())
        return std::nullopt;
    return q.Valor(0).toLongLong() == 0;
}

} // namespace

// Rewrites each branch's stored REGIMEN as the key TraerClaveCatalogo returns from catalog 10,
// writing only rows whose value changes. A lookup error, an unreadable or empty catalog, or a
// failed update ends the whole step, and rows already written stay written.
void ActualizarRegimenSucursales()
{
    if (!TraerClaveCatalogo)
        return;
    // Read whole before writing: the updates run on the same connection.
    Consulta sucursales(u"SELECT SUCURSAL, REGIMEN FROM SUCURSALES ORDER BY SUCURSAL"_s);
    if (!sucursales.Ejecutar())
        return;
    // Copies every row first, so no UPDATE runs while the SELECT is still being read.
    QList<QPair<QString, QVariant>> filas;
    while (sucursales.Siguiente())
        filas.append({sucursales.Valor(0).toString(), sucursales.Valor(1)});

    // Filled on the first unknown regime and reused afterwards, so the catalog is counted at most
    // once per run.
    std::optional<bool> catalogoVacio;
    for (const auto &[sucursal, regimen] : std::as_const(filas)) {
        // A branch without a regime has nothing to convert.
        if (regimen.isNull() || regimen.toString().isEmpty())
            continue;
        ErrorBD error;
        const QString clave = TraerClaveCatalogo(regimen.toString(), 10, &error);
        if (error.hay())
            return;
        // A value that is already a key comes back unchanged and needs no write. A description
        // comes back as its key and is rewritten.
        if (clave == regimen.toString())
            continue;
        // A regime the catalog does not know is emptied, so that the document
        // windows ask for it instead of sending it to be refused at stamping;
        // an unloaded catalog knows none, and leaves every regime as stored.
        if (clave.isEmpty()) {
            if (!catalogoVacio)
                catalogoVacio = CatalogoRegimenVacio();
            // Returning stops the loop for all remaining branches. When the catalog is loaded
            // (false), execution falls through and writes the empty key.
            if (!catalogoVacio || *catalogoVacio)
                return;
        }
        // Binds clave and then sucursal, matching the order of the two placeholders; clave may be
        // empty, which stores an empty regime.
        Consulta cambio(u"UPDATE SUCURSALES SET REGIMEN = ? WHERE SUCURSAL = ?"_s);
        cambio << clave << sucursal;
        if (!cambio.Ejecutar())
            return;
    }
}

} // namespace Mod_Tablas_Catalogos_40
