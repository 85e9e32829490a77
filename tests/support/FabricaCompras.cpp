/*
 * Builds the rows the purchase tests run on. PrepararCompras first calls
 * ActualizarCamposRegistros, then lays the articles' fixture, replaces branches and warehouses,
 * and adds three suppliers. It then runs Articulos and Registros, in that order, in one chain that
 * stops at the first failed step. Registros finds ABC through ProveedorLlamado and names articles
 * A1 and E5, so it only works after the suppliers and articles exist. PrepararDevolucionesYPagos
 * runs the whole of PrepararCompras first and adds its own registers, lines, stock and balance on
 * top.
 */
#include "FabricaCompras.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "FabricaTerceros.h"

#include "core/db/PasosEsquema.h"

#include <QDateTime>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// Creates each article with its costs, then its tax rows, and adds the stock rows last; it stops
// at the first article or tax row that fails.
bool Articulos()
{
    // The cost fields are QVariants so an article can pass an empty QVariant, as E5 does for
    // PGRAVADO.
    struct Articulo {
        QString codigo, descripcion;
        QVariant ultimo, promedio, acumulado, gravado;
        // Each inner list is read by position: 0 is the type, 1 the tax, 2 the rate. Every entry
        // must hold all three.
        QList<QStringList> impuestos; // type, tax, rate
    };
    const QList<Articulo> articulos{
        {u"A1"_s, u"MONITOR"_s, 13, 10, 1000, 16, {{u"Traslado"_s, u"IVA"_s, u"0.16"_s}}},
        {u"B2"_s, u"GALLETAS"_s, 20, 20, 100, 16,
         {{u"Traslado"_s, u"IVA"_s, u"0.16"_s}, {u"Traslado"_s, u"IEPS"_s, u"0.265"_s}}},
        {u"C3"_s, u"HONORARIOS"_s, 100, 0, 0, 16,
         {{u"Retencion"_s, u"ISR"_s, u"0.10"_s}, {u"Traslado"_s, u"ISR"_s, u"0.0125"_s}}},
        {u"D4"_s, u"TORNILLO"_s, 1, 0, 0, 16, {{u"Retencion"_s, u"ISR"_s, u"0.10"_s}}},
        {u"E5"_s, u"LIMPIEZA"_s, 5, 0, 0, QVariant(), {}},
    };
    for (const Articulo &a : articulos) {
        const qint32 id = crearArticulo(a.codigo, a.descripcion,
                                        {{u"TIPOARTICULO"_s, u"M"_s},
                                         {u"COSTOULTIMO"_s, a.ultimo},
                                         {u"COSTOPROMEDIO"_s, a.promedio},
                                         {u"COSTOACUMULADO"_s, a.acumulado},
                                         {u"PGRAVADO"_s, a.gravado}});
        // An ID of 0 counts as a failed insert, and no tax rows are tried for it.
        if (id == 0)
            return false;
        // Tax rows are numbered from 1 in list order, so B2 gets IVA as partida 1 and IEPS as
        // partida 2.
        int partida = 0;
        for (const QStringList &i : a.impuestos)
            if (!crearImpuestoArticulo(id, ++partida, i.at(0), i.at(1), i.at(2)))
                return false;
    }
    // Stock goes only to A1 (60 in "1", 40 in "2") and B2 (5 in "1"), with INICIAL and APARTADO at
    // 0.
    return InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                         {{u"1"_s, u"A1"_s, 0, 60, 0}, {u"2"_s, u"A1"_s, 0, 40, 0}, {u"1"_s, u"B2"_s, 0, 5, 0}});
}

// Register 5's IMPORTE 130 is its line's 10 × 13, and 130 + 20.8 gives the TOTAL and SALDO 150.8.
// ABC's balance is set to that same 150.8. Cancelled register 12 is 2 × 5 = 10 with no tax.
bool Registros()
{
    // ABC's key as text for REGISTROS.PROVEEDOR; the payments and the UPDATE convert it back with
    // toInt. If no supplier matches, it is "0".
    const QString abc = QString::number(ProveedorLlamado(u"ABC"_s));
    const QString columnas = u"STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, PLAZO, IMPORTE, IMPUESTO, TOTAL, "
                             u"OBSERVACIONES, SALDO, VIMPUESTO"_s;
    // Rows already inserted stay when a later table in the chain fails.
    return InsertarFilas(u"REGISTROS"_s, columnas,
                         {{u"A"_s, 5, abc, u"1"_s, u"F-5"_s, 30, 130, u"20.8"_s, u"150.8"_s, u""_s, u"150.8"_s, 1},
                          {u"C"_s, 12, abc, u"1"_s, u"F-12"_s, 0, 10, 0, 10, u""_s, 0, 0}}) &&
           InsertarFilas(u"DETREGISTROS"_s,
                         u"FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPUESTO, IMPUESTOIEPS, "
                         u"IMPUESTOISR, IMPORTE"_s,
                         {{5, 1, u"A1"_s, u"MONITOR"_s, 10, 13, 16, 0, 0, 130},
                          {12, 1, u"E5"_s, u"LIMPIEZA"_s, 2, 5, 0, 0, 0, 10}}) &&
           InsertarFilas(u"PAGAR"_s, u"STATUS, FOLIO, PROVEEDOR, TOTAL"_s,
                         {{u"A"_s, 1, abc.toInt(), 50}, {u"C"_s, 2, abc.toInt(), 10}}) &&
           InsertarFilas(u"DETPAGAR"_s, u"FOLIO, PARTIDA, FOLIOFACTURA, ABONO"_s,
                         {{1, 1, u"F-5"_s, 50}, {2, 1, u"F-12"_s, 10}}) &&
           Ejecutar(u"UPDATE PROVEEDORES SET SALDO = 150.8 WHERE PROVEEDOR = ?"_s, {abc.toInt()});
}

} // namespace

bool PrepararCompras()
{
    // Runs before any insert, and its outcome is not checked.
    Mod_Tablas_Catalogos_33::ActualizarCamposRegistros();
    // The order matters: the suppliers and the articles must exist before Registros looks them up.
    return PrepararArticulos() && Ejecutar(u"DELETE FROM SUCURSALES"_s) &&
           InsertarFilas(u"SUCURSALES"_s, u"SUCURSAL, DESCRIPCION"_s, {{u"1"_s, u"MATRIZ"_s}, {u"2"_s, u"NORTE"_s}}) &&
           Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"1"_s, u"1"_s, u"BODEGA"_s}, {u"2"_s, u"2"_s, u"BODEGA"_s}, {u"1"_s, u"3"_s, u"TIENDA"_s}}) &&
           crearProveedor(u"ABARROTES DEL NORTE"_s) != 0 && crearProveedor(u"ABC"_s) != 0 &&
           crearProveedor(u"O'BRIEN"_s) != 0 && Articulos() && Registros();
}

qint32 ProveedorLlamado(const QString &nombre)
{
    // Any result that is not positive, including no matching row, gives 0. A positive key is
    // narrowed to qint32.
    const qint64 clave = ValorEntero(u"SELECT PROVEEDOR FROM PROVEEDORES WHERE NOMBRE = ?"_s, {nombre});
    return clave > 0 ? qint32(clave) : 0;
}

bool crearDevolucionProveedor(int folio, int folioRegistro, const QString &status)
{
    // The register folio is stored as text, and the warehouse is always "1".
    return InsertarFilas(u"DEVOLUCIONES"_s, u"STATUS, FOLIO, ALMACEN, FOLIOREGISTRO"_s,
                         {{status, folio, u"1"_s, QString::number(folioRegistro)}});
}

bool PrepararDevolucionesYPagos()
{
    // Builds on the full purchase world, so a failure there fails the whole call before any row of
    // its own is written.
    if (!PrepararCompras())
        return false;
    const QString abarrotes = QString::number(ProveedorLlamado(u"ABARROTES DEL NORTE"_s));
    const QString obrien = QString::number(ProveedorLlamado(u"O'BRIEN"_s));
    const QString columnas = u"STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOFACTURA, FECHAFACTURA, PLAZO, IMPORTE, "
                             u"IMPUESTO, TOTAL, SALDO, VIMPUESTO"_s;
    // Invoice dates in March 2026 at midnight; fecha(2) is 2 March.
    const auto fecha = [](int dia) { return QDateTime(QDate(2026, 3, dia), QTime(0, 0)); };
    // Register 20's IMPORTE 195 is the sum of its lines, 78 + 40 + 52 + 25. TOTAL 226.2 is 195 +
    // 31.2, and SALDO is 0. The O'BRIEN registers add up to 500 + 1200 + 300 = 2000, the balance
    // set by the UPDATE. E5's stock row in "1" does not clash with Articulos, which stocks only A1
    // and B2.
    return InsertarFilas(u"REGISTROS"_s, columnas,
                         {{u"A"_s, 20, abarrotes, u"1"_s, u"F-20"_s, fecha(1), 0, 195, u"31.2"_s, u"226.2"_s, 0, 1},
                          {u"A"_s, 30, obrien, u"1"_s, u"P-1"_s, fecha(1), 0, 500, 0, 500, 500, 0},
                          {u"A"_s, 31, obrien, u"1"_s, u"P-2"_s, fecha(2), 0, 1200, 0, 1200, 1200, 0},
                          {u"A"_s, 32, obrien, u"1"_s, u"P-3"_s, fecha(3), 0, 300, 0, 300, 300, 0}}) &&
           InsertarFilas(u"DETREGISTROS"_s, u"FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, COSTO, IMPUESTO, IMPORTE"_s,
                         {{20, 1, u"A1"_s, u"MONITOR"_s, 6, 13, 16, 78},
                          {20, 2, u"B2"_s, u"GALLETAS"_s, 2, 20, 16, 40},
                          {20, 3, u"A1"_s, u"MONITOR"_s, 4, 13, 16, 52},
                          {20, 4, u"E5"_s, u"LIMPIEZA"_s, 5, 5, 0, 25}}) &&
           InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                         {{u"1"_s, u"E5"_s, 0, u"4.996"_s, 0}}) &&
           Ejecutar(u"UPDATE PROVEEDORES SET SALDO = 2000 WHERE PROVEEDOR = ?"_s, {obrien.toInt()});
}
