/*
 * Prepares the article tests' database on the main connection and inserts single rows for them.
 * PrepararArticulos creates each catalog and tax table only when it is missing and adds each
 * ARTICULOS column only when it is absent, so a database that already has them keeps its own
 * definitions. It then empties and refills the small catalogs with fixed rows and empties
 * ARTICULOS and IMPUESTOS_ARTICULOS. The create functions bind every value and report success as a
 * bool, and crearArticulo reads the new ID back through RETURNING. crearImpuestoArticulo writes
 * into IMPUESTOS_ARTICULOS, which PrepararArticulos creates when it is missing.
 */
#include "FabricaArticulos.h"

#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"

#include "core/db/Dialecto.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// An existing table is kept with whatever columns it has. The || short-circuits, so
// CrearTablaDePrueba runs only when HayTabla finds no table.
bool CrearSiFalta(const DefTabla &tabla)
{
    return HayTabla(tabla.nombre) || CrearTablaDePrueba(tabla);
}

bool AgregarSiFalta(const QString &tabla, const DefColumna &columna)
{
    if (HayColumna(tabla, columna.nombre))
        return true;
    // The dialect of the main connection may need several statements to add one column. They run
    // in turn, and the first failure stops the rest, leaving the earlier ones applied.
    for (const QString &sql : Dialecto::De(Principal()).SentenciasAgregarColumna(tabla, columna))
        if (!Ejecutar(sql))
            return false;
    return true;
}

// Replaces the table's whole contents: every row is deleted first, then one parameterized INSERT
// is reused for each row. The values in each row must follow the order of 'columnas'.
bool Filas(const QString &tabla, const QStringList &columnas, const QList<QVariantList> &filas)
{
    if (!Ejecutar(u"DELETE FROM "_s + tabla))
        return false;
    // The placeholder count follows the column count. For 3 columns, "(?" plus ", ?" repeated
    // twice plus ")" gives "(?, ?, ?)".
    const QString sql = u"INSERT INTO "_s + tabla + u" ("_s + columnas.join(u", "_s) + u") VALUES (?"_s +
                        QString(u", ?"_s).repeated(columnas.size() - 1) + u')';
    for (const QVariantList &fila : filas)
        if (!Ejecutar(sql, fila))
            return false;
    return true;
}

} // namespace

// Each step returns false on failure and stops the chain, leaving the earlier steps done.
bool PrepararArticulos()
{
    const QString v10 = u"varchar(10)"_s;
    const QList<DefTabla> tablas = {
        {u"IMPUESTOS_ARTICULOS"_s,
         {{u"PARTIDA"_s, u"int"_s},
          {u"IDARTICULO"_s, u"int"_s},
          {u"ARTICULO"_s, u"varchar(25)"_s},
          {u"RETENCIONOTRASLADO"_s, v10},
          {u"IMPUESTO"_s, u"varchar(50)"_s},
          {u"TIPOFACTOR"_s, u"varchar(20)"_s},
          {u"TASAOCUOTA"_s, u"decimal(18, 6)"_s}},
         {}},
        {u"CAT_IMPUESTO"_s, {{u"C_IMPUESTO"_s, v10}, {u"DESCRIPCION"_s, u"varchar(50)"_s}}, {}},
        {u"CAT_TIPOFACTOR"_s, {{u"C_TIPOFACTOR"_s, u"varchar(20)"_s}}, {}},
        {u"CAT_TASAOCUOTA"_s,
         {{u"RANGOOFIJO"_s, u"varchar(20)"_s},
          {u"C_TASAOCUOTA_VALORMINIMO"_s, u"varchar(20)"_s},
          {u"C_TASAOCUOTA_VALORMAXIMO"_s, u"decimal(18, 6)"_s},
          {u"IMPUESTO"_s, u"varchar(50)"_s},
          {u"FACTOR"_s, v10},
          {u"TRASLADO"_s, v10},
          {u"RETENCION"_s, v10}},
         {}},
        {u"CAT_OBJETOIMP"_s, {{u"C_OBJETOIMP"_s, u"varchar(20)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}}, {}},
        {u"CAT_CLAVEPRODSERV"_s,
         {{u"C_CLAVEPRODSERV"_s, u"varchar(20)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}},
         {}},
        {u"CAT_CLAVEUNIDAD"_s, {{u"C_CLAVEUNIDAD"_s, u"varchar(20)"_s}, {u"NOMBRE"_s, u"varchar(200)"_s}}, {}},
    };
    for (const DefTabla &tabla : tablas)
        if (!CrearSiFalta(tabla))
            return false;
    // These code columns are appended to ARTICULOS only where the table lacks them.
    for (const DefColumna &columna : {DefColumna{u"CLAVEPRODSERV"_s, u"varchar(200)"_s},
                                      DefColumna{u"CLAVEUNIDAD"_s, u"varchar(200)"_s},
                                      DefColumna{u"OBJETOIMP"_s, u"varchar(20)"_s}})
        if (!AgregarSiFalta(u"ARTICULOS"_s, columna))
            return false;
    // The catalogs are refilled first and the two article tables are emptied last, so a successful
    // call leaves no articles and no article taxes. The && chain skips everything after the first
    // failing step.
    return Filas(u"CAT_IMPUESTO"_s, {u"C_IMPUESTO"_s, u"DESCRIPCION"_s},
                 {{u"001"_s, u"ISR"_s}, {u"002"_s, u"IVA"_s}, {u"003"_s, u"IEPS"_s}}) &&
           Filas(u"CAT_TIPOFACTOR"_s, {u"C_TIPOFACTOR"_s}, {{u"Tasa"_s}, {u"Cuota"_s}, {u"Exento"_s}}) &&
           Filas(u"CAT_TASAOCUOTA"_s,
                 {u"RANGOOFIJO"_s, u"C_TASAOCUOTA_VALORMINIMO"_s, u"C_TASAOCUOTA_VALORMAXIMO"_s, u"IMPUESTO"_s,
                  u"FACTOR"_s, u"TRASLADO"_s, u"RETENCION"_s},
                 {{u"Fijo"_s, u""_s, u"0.160000"_s, u"IVA"_s, u"Tasa"_s, u"Sí"_s, u"No"_s},
                  {u"Fijo"_s, u""_s, u"0.080000"_s, u"IVA"_s, u"Tasa"_s, u"Si"_s, u"No"_s},
                  {u"Rango"_s, u"0"_s, u"0.160000"_s, u"IVA"_s, u"Tasa"_s, u"No"_s, u"Sí"_s},
                  {u"Fijo"_s, u""_s, u"0.100000"_s, u"ISR"_s, u"Tasa"_s, u"No"_s, u"Sí"_s}}) &&
           Filas(u"CAT_OBJETOIMP"_s, {u"C_OBJETOIMP"_s, u"DESCRIPCION"_s},
                 {{u"01"_s, u"No objeto de impuesto."_s},
                  {u"02"_s, u"Sí objeto de impuesto."_s},
                  {u"03"_s, u"Sí objeto del impuesto y no obligado al desglose."_s}}) &&
           Filas(u"CAT_CLAVEPRODSERV"_s, {u"C_CLAVEPRODSERV"_s, u"DESCRIPCION"_s},
                 {{u"01010101"_s, u"No existe en el catálogo"_s}}) &&
           Filas(u"CAT_CLAVEUNIDAD"_s, {u"C_CLAVEUNIDAD"_s, u"NOMBRE"_s}, {{u"H87"_s, u"Pieza"_s}}) &&
           Ejecutar(u"DELETE FROM ARTICULOS"_s) && Ejecutar(u"DELETE FROM IMPUESTOS_ARTICULOS"_s);
}

qint32 crearArticulo(const QString &codigo, const QString &descripcion, const QVariantMap &otros)
{
    // Columns are ARTICULO, DESCRIPCION, then each key of 'otros' in the map's key order, with
    // values appended in the same order. The keys are spliced into the statement as column names.
    QStringList columnas = {u"ARTICULO"_s, u"DESCRIPCION"_s};
    // For example, code "A1" with an empty description stores "ARTICULO A1".
    QVariantList valores = {codigo, descripcion.isEmpty() ? u"ARTICULO "_s + codigo : descripcion};
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) {
        columnas << it.key();
        valores << it.value();
    }
    const QVariant id =
        Valor(u"INSERT INTO ARTICULOS ("_s + columnas.join(u", "_s) + u") VALUES (?"_s +
                  QString(u", ?"_s).repeated(columnas.size() - 1) + u") RETURNING ID"_s,
              valores);
    // RETURNING ID yields the new row's key. When Valor gives no valid value, 0 is returned.
    return id.isValid() ? id.toInt() : 0;
}

bool crearImpuestoArticulo(qint32 id, int partida, const QString &tipo, const QString &impuesto,
                           const QString &tasa, const QString &factor)
{
    // ARTICULO is copied from the article row by a subquery on the ID, so id is bound twice. Note
    // that factor is bound before tasa, matching the column order TIPOFACTOR, TASAOCUOTA, while
    // the parameters arrive as tasa, then factor.
    return Ejecutar(u"INSERT INTO IMPUESTOS_ARTICULOS (PARTIDA, IDARTICULO, ARTICULO, RETENCIONOTRASLADO, IMPUESTO, "
                    u"TIPOFACTOR, TASAOCUOTA) VALUES (?, ?, (SELECT ARTICULO FROM ARTICULOS WHERE ID = ?), ?, ?, ?, ?)"_s,
                    {partida, id, id, tipo, impuesto, factor, tasa});
}

// Like the two functions after it, this inserts one row with bound values and returns whether the
// insert succeeded.
bool crearMarca(int clave, const QString &descripcion)
{
    return Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {clave, descripcion});
}

bool crearSeccion(int clave, const QString &descripcion)
{
    return Ejecutar(u"INSERT INTO SECCIONES (SECCION, DESCRIPCION) VALUES (?, ?)"_s, {clave, descripcion});
}

bool crearUbicacion(int clave, const QString &descripcion, int almacen)
{
    return Ejecutar(u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (?, ?, ?)"_s,
                    {clave, descripcion, almacen});
}
