/*
 * Prepares and fills test data for the customer and supplier windows. prepararTablasTerceros adds
 * the regime column to CLIENTES when a probe finds it missing, then empties or creates two catalog
 * tables and seeds three rows in each. Each builder inserts one row through the main connection
 * and returns either the generated key or the statement's success flag. casosRFC serves one
 * shared, static table of tax ID cases, and textosDelLibro reads a workbook's shared strings by
 * running unzip. The Dialecto obtained for the connection supplies both the schema probes and the
 * DDL statements.
 */
#include "FabricaTerceros.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Mod_Tablas_Catalogos_33Datos.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Leaves the named table existing and empty. An existing table is cleared, and a missing one is
// created from its definition in the catalog list. Returns false when the probe fails, when a
// statement fails, or when the name is not in that list.
bool CrearSiFalta(const QString &nombre)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    const SondaTabla sonda = dialecto.ProbarTabla(db, nombre);
    if (!sonda.ok)
        return false;
    // Clearing instead of creating means the seeding INSERTs that follow always yield exactly
    // their three rows, even when this runs a second time on the same database.
    if (sonda.existe)
        return Ejecutar(u"DELETE FROM "_s + nombre);
    // A linear search by exact name; the first matching definition is used and its statements run
    // in the order the dialect returns them.
    for (const DefTabla &tabla : Mod_Tablas_Catalogos_33::Datos::TablasCatalogos33())
        if (tabla.nombre == nombre) {
            for (const QString &sql : dialecto.SentenciasCrearTabla(tabla))
                if (!Ejecutar(sql))
                    return false;
            return true;
        }
    // The table is absent and no catalog definition carries its name, so it cannot be created.
    return false;
}

} // namespace

// Steps run in order, and each && short-circuits, so the first failing step skips everything after
// it. Because CrearSiFalta empties both catalogs first, repeated calls still leave three rows in
// each.
bool prepararTablasTerceros()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    const SondaColumna regimen = dialecto.ProbarColumna(db, u"CLIENTES"_s, u"REGIMENFISCALRECEPTOR"_s);
    if (!regimen.ok)
        return false;
    // The column is added only when the probe reports it absent, so a database that already has it
    // is left unchanged.
    if (!regimen.existe)
        for (const QString &sql :
             dialecto.SentenciasAgregarColumna(u"CLIENTES"_s, {u"REGIMENFISCALRECEPTOR"_s, u"VARCHAR(20)"_s}))
            if (!Ejecutar(sql))
                return false;
    return CrearSiFalta(u"CAT_REGIMENFISCAL"_s) && CrearSiFalta(u"CAT_FORMAPAGO"_s) &&
           Ejecutar(u"INSERT INTO CAT_REGIMENFISCAL (C_REGIMENFISCAL, DESCRIPCION) VALUES (?, ?), (?, ?), (?, ?)"_s,
                    {u"612"_s, u"Personas Fisicas con Actividades Empresariales"_s, u"601"_s,
                     u"General de Ley Personas Morales"_s, u"616"_s, u"Sin obligaciones fiscales"_s}) &&
           Ejecutar(u"INSERT INTO CAT_FORMAPAGO (C_FORMAPAGO, DESCRIPCION) VALUES (?, ?), (?, ?), (?, ?)"_s,
                    {u"99"_s, u"Por definir"_s, u"01"_s, u"Efectivo"_s, u"03"_s,
                     u"Transferencia electronica de fondos"_s});
}

// Fills every column with fixed values except the five taken from DatosCliente. PLAZO is 15 and
// LIMITEDECREDITO is "2500.50". RETURNING ID hands back the generated key.
qint32 crearCliente(const DatosCliente &d)
{
    const QVariant id = Valor(
        u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, PLAZO, "
        u"CORREO, METODOPAGO, NUMCTAPAG, TIPOPRECIO, LIMITEDECREDITO, OBSERVACIONES, TELEFONO, "
        u"REGIMENFISCALRECEPTOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"_s,
        {d.nombre, d.rfc, u"CALLE 1"_s, u"CENTRO"_s, u"LEON"_s, u"LEON"_s, u"37000"_s, u"GUANAJUATO"_s, u"MEXICO"_s,
         15, u"cliente@ejemplo.mx"_s, d.metodoPago, u"1234"_s, d.tipoPrecio, u"2500.50"_s, u"SIN NOTAS"_s,
         u"4771234567"_s, d.regimen});
    // Returns 0 when Valor yields an invalid QVariant, that is, when the insert failed or returned
    // no value.
    return id.isValid() ? id.toInt() : 0;
}

// The short form always uses branch MATRIZ and series A and leaves TOTAL and FECHA out. The
// customer ID is bound as text.
bool crearFactura(qint32 cliente, int folio, const QString &saldo)
{
    return Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, SALDO) VALUES (?, ?, ?, ?, ?)"_s,
                    {u"MATRIZ"_s, u"A"_s, folio, QString::number(cliente), saldo});
}

// CANCELADA is always 0. A default QDateTime is bound as it stands, so FECHA gets whatever a null
// date binds to.
bool crearFactura(qint32 cliente, const QString &sucursal, const QString &serie, int folio, const QString &total,
                  const QString &saldo, const QDateTime &fecha)
{
    return Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, TOTAL, SALDO, FECHA, CANCELADA) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, 0)"_s,
                    {sucursal, serie, folio, QString::number(cliente), total, saldo, fecha});
}

// The key comes from RETURNING PROVEEDOR, and 0 means the insert gave nothing back.
// LIMITEDECREDITO is always "1000" and PLAZO is 30.
qint32 crearProveedor(const QString &nombre, const QString &saldo)
{
    const QVariant clave = Valor(
        u"INSERT INTO PROVEEDORES (NOMBRE, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, RFC, TELEFONO, "
        u"SALDO, LIMITEDECREDITO, PLAZO, CORREO, OBSERVACIONES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        u"RETURNING PROVEEDOR"_s,
        {nombre, u"AV. 2"_s, u"NORTE"_s, u"LEON"_s, u"LEON"_s, u"37100"_s, u"GUANAJUATO"_s, u"MEXICO"_s,
         u"AAA010101AAA"_s, u"4777654321"_s, saldo, u"1000"_s, 30, u"ventas@proveedor.mx"_s, u"NOTA"_s});
    return clave.isValid() ? clave.toInt() : 0;
}

// The register always has STATUS "C" and SALDO "0"; only the folio and supplier vary.
bool crearRegistroCompra(qint32 proveedor, int folio)
{
    return Ejecutar(u"INSERT INTO REGISTROS (STATUS, FOLIO, PROVEEDOR, SALDO) VALUES (?, ?, ?, ?)"_s,
                    {u"C"_s, folio, QString::number(proveedor), u"0"_s});
}

const QList<CasoRFC> &casosRFC()
{
    // A function-local static, built once on the first call; every caller gets a reference to that
    // same list.
    static const QList<CasoRFC> casos{
        {"generico nacional", u"XAXX010101000"_s, true},
        {"generico extranjero", u"XEXX010101000"_s, true},
        {"persona moral", u"ABC010101AB1"_s, true},
        {"persona fisica", u"GODE561231GR8"_s, true},
        {"enie en el nombre", u"MUÑO800101AB1"_s, true},
        {"enie en la posicion 13", u"GODE561231GRÑ"_s, true},
        {"ampersand como letra", u"A&B010101AB1"_s, true},
        {"minusculas", u"abc010101ab1"_s, false},
        {"minuscula en la homoclave", u"GODE561231GRa"_s, false},
        {"enie minuscula", u"MUñO800101AB1"_s, false},
        {"11 caracteres", u"ABC010101AB"_s, false},
        {"14 caracteres", u"ABC010101AB123"_s, false},
        {"digito entre las letras", u"AB1010101AB1"_s, false},
        {"letra entre los digitos", u"ABC01O101AB1"_s, false},
        {"signo en la posicion 13", u"GODE561231GR-"_s, false},
        {"blanco al final", u"ABC010101AB1 "_s, false},
        {"vocal con acento", u"ÁBC010101AB1"_s, false},
        {"vacio", QString(), false},
    };
    return casos;
}

QString textosDelLibro(const QString &libro)
{
    QProcess unzip;
    // unzip -p writes the single archive entry to standard output, so nothing is extracted to
    // disk.
    unzip.start(u"unzip"_s, {u"-p"_s, libro, u"xl/sharedStrings.xml"_s});
    // Gives empty when unzip does not finish within 30 s or exits non-zero, for example when the
    // file is not a zip or lacks that entry.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
