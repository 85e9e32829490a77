/*
 * Builds the receipts test database on top of the CFDI case. Preparar first runs
 * FabricaCfdi::PrepararCaso, which sets up the output folder in salida. Mundo then adds branches,
 * users and two customers, followed by seven payment receipts, their electronic data and one
 * invoice. Every step returns bool and the steps are chained with &&, so the first failure stops
 * the rest and makes the caller see false. Recibo looks up customers through Cliente, so Mundo
 * must run before any receipt; TodasLasClases is a separate step on a folder the caller provides.
 */
#include "DatosRecibos.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace DatosRecibos {

namespace {

bool Mundo(const QString &carpeta)
{
    // carpeta comes with a trailing slash and becomes S2's RUTAPAG; the S3 row gets a NULL payment
    // series and the S4 row a blank one.
    return FabricaPagos::Entorno(carpeta) &&
           Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = 'A' WHERE SUCURSAL = 'S1'"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIEPAGO, RUTAPAG, CP) "
                    u"VALUES ('S2', 'B', 'Q', ?, '64000'), ('S3', 'C', NULL, NULL, '64000'), "
                    u"('S4', 'D', '  ', NULL, '64000')"_s,
                    {carpeta}) &&
           Ejecutar(u"DELETE FROM USUARIOS WHERE LOGIN IN ('CAJERO', 'SINPERMISO', 'NULO')"_s) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, PFACTURA) VALUES ('CAJERO', 'Ana Cajera', 1), "
                    u"('SINPERMISO', 'Beto Sin Permiso', 0), ('NULO', 'Nulo', NULL)"_s) &&
           Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION) VALUES (?, 'PEJJ800101AB1', "
                    u"'CALLE 1'), "
                    u"(?, 'LOMM800101AB1', 'AV. 2')"_s,
                    {Juan, Maria});
}

} // namespace

qint32 Cliente(const QString &nombre)
{
    return qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}));
}

bool Recibo(const QString &serie, int folio, const QString &fecha, const QString &nombre,
            const QVariant &cancelada, const QString &sucursal)
{
    FabricaPagos::Recibo r;
    r.serie = serie;
    r.folio = folio;
    r.fecha = fecha;
    r.nombre = nombre;
    // FabricaPagos::Insertar creates the row, and the UPDATE then fills the columns that Insertar
    // is not given. Juan gets CorreoJuan and any other name gets the second address; the customer
    // ID is stored as text.
    return FabricaPagos::Insertar(r) &&
           Ejecutar(u"UPDATE PAGOS_FAC SET SUCURSAL = ?, CANCELADA = ?, CLIENTE = ?, CORREO = ? "
                    u"WHERE SERIE = ? AND FOLIO = ?"_s,
                    {sucursal, cancelada, QString::number(Cliente(nombre)),
                     nombre == Juan ? CorreoJuan : u"maria@example.com"_s, serie, folio});
}

bool TodasLasClases(const QTemporaryDir &salida)
{
    const QDir dir(salida.path());
    QStringList carpetas;
    // The order of the folders matches carpetas[0] to [3], which are bound to RUTAFACT, RUTANCR,
    // RUTANCA and RUTANDC in that order.
    for (const QString &nombre : {u"facturas"_s, u"notas"_s, u"cargo"_s, u"descuento"_s}) {
        if (!dir.mkpath(nombre))
            return false;
        carpetas << dir.filePath(nombre) + u"/"_s;
    }
    // Inserts folio 1 of the given series into the named table for Juan at S1, not cancelled.
    const auto nota = [](const char *tabla, const QString &serie) {
        return Ejecutar(u"INSERT INTO "_s + QLatin1String(tabla) +
                            u" (SUCURSAL, SERIE, FOLIO, CANCELADA, NOMBRE, CLIENTE, CORREO) "
                            u"VALUES ('S1', ?, 1, 0, ?, ?, ?)"_s,
                        {serie, Juan, QString::number(Cliente(Juan)), CorreoJuan});
    };
    return Ejecutar(u"UPDATE SUCURSALES SET SERIENOTACARGO = 'ND', SERIENOTADESCUENTO = 'NDS', RUTAFACT = ?, "
                    u"RUTANCR = ?, RUTANCA = ?, RUTANDC = ? WHERE SUCURSAL = 'S1'"_s,
                    {carpetas[0], carpetas[1], carpetas[2], carpetas[3]}) &&
           Ejecutar(u"UPDATE FACTURAS SET CORREO = ? WHERE SERIE = 'A' AND FOLIO = 1"_s, {CorreoJuan}) &&
           nota("NOTASCRED", u"NC"_s) && nota("NOTASCARGO", u"ND"_s) && nota("NOTASDESC", u"NDS"_s);
}

bool DatosElectronicos(const QString &serie, int folio, const QVariant &uuid, const QVariant &codigo,
                       const QByteArray &xml)
{
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION, XMLEMITIDO) "
                    u"VALUES (?, ?, ?, ?, ?)"_s,
                    {serie, folio, uuid, codigo, xml.isEmpty() ? QVariant() : QVariant(xml)});
}

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    // A zero marks a receipt as not cancelled; P3 passes a null QVariant for a NULL CANCELADA and
    // Q3 passes 1.
    const QVariant cero = 0;
    return FabricaCfdi::PrepararCaso(base, motor, salida) && Mundo(salida->path() + u"/"_s) &&
           Recibo(u"P"_s, 1, u"2026-03-10 09:00:00"_s, Juan, cero) &&
           DatosElectronicos(u"P"_s, 1, u"UUID-P1"_s, {}, "<cfdi:Comprobante Folio=\"1\"/>") &&
           Recibo(u"Q"_s, 1, u"2026-03-10 12:00:00"_s, Maria, cero, u"S2"_s) &&
           DatosElectronicos(u"Q"_s, 1, u"UUID-Q1"_s, u"211"_s) &&
           Recibo(u"P"_s, 2, u"2026-03-11 23:59:59"_s, Juan, cero) &&
           Recibo(u"Q"_s, 2, u"2026-03-12 00:00:00"_s, Juan, cero, u"S2"_s) &&
           DatosElectronicos(u"Q"_s, 2, u"UUID-Q2"_s, u"214"_s) &&
           Recibo(u"P"_s, 3, u"2026-03-12 10:00:00"_s, Maria, QVariant()) &&
           DatosElectronicos(u"P"_s, 3, u"UUID-P3"_s) &&
           Recibo(u"Q"_s, 3, u"2026-03-13 10:00:00"_s, Maria, 1, u"S2"_s) &&
           DatosElectronicos(u"Q"_s, 3, u"UUID-Q3"_s) &&
           Recibo(u"P"_s, 4, u"2026-03-14 10:00:00"_s, Juan, cero) &&
           DatosElectronicos(u"P"_s, 4, u"   "_s) &&
           Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, FECHA, NOMBRE, CLIENTE, CANCELADA) "
                    u"VALUES ('S1', 'A', 1, '2026-03-10 09:00:00', ?, ?, 0)"_s,
                    {Juan, QString::number(Cliente(Juan))});
}

} // namespace DatosRecibos
