/*
 * Lays the inventory movement fixture and reads back an article's costs. PrepararMovimientos
 * empties only ALMACENES and EXISTENCIAS. It then inserts warehouses, concepts, articles and stock
 * in one chain that stops at the first failure. CONCEPTOS and ARTICULOS are added to whatever rows
 * they already hold, so a second run inserts those keys again. CostosArticulo reads the three cost
 * columns of one article and returns them as one line of text for tests to compare.
 */
#include "FabricaMovimientos.h"

#include "BaseDePrueba.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QStringList>

using namespace Qt::StringLiterals;

bool PrepararMovimientos()
{
    const QString existencias = u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s;
    // EXISTENCIAS is emptied too, so the only stock rows are the six below, and every one names a
    // warehouse inserted here.
    return Ejecutar(u"DELETE FROM ALMACENES"_s) && Ejecutar(u"DELETE FROM EXISTENCIAS"_s) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"1"_s, u"1"_s, u"BODEGA"_s}, {u"2"_s, u"2"_s, u"BODEGA"_s}, {u"1"_s, u"3"_s, u"TIENDA"_s}}) &&
           InsertarFilas(u"CONCEPTOS"_s, u"CONCEPTO, DESCRIPCION, FOLIO, TIPO"_s,
                         {{u"ENT"_s, u"ENTRADA POR AJUSTE"_s, 0, u"E"_s},
                          {u"SAL"_s, u"SALIDA POR AJUSTE"_s, 0, u"S"_s},
                          {u"AJU"_s, u"AJUSTE SIN EFECTO"_s, 0, u"X"_s},
                          {u"com+"_s, u"COMPRA EN MINUSCULAS"_s, 0, u"E"_s}}) &&
           InsertarFilas(u"ARTICULOS"_s, u"ARTICULO, DESCRIPCION, TIPOARTICULO, COSTOACUMULADO, COSTOPROMEDIO, "
                                         u"COSTOULTIMO"_s,
                         {{u"T-1"_s, u"TORNILLO 3/8"_s, u"M"_s, 1000, 10, 10},
                          {u"T-2"_s, u"TORNILLO 1/4"_s, u"M"_s, 0, 2, 2},
                          {u"T-9"_s, u"TUERCA"_s, u"M"_s, 1000, 10, 10},
                          {u"O'BRIEN"_s, u"LLAVE O'BRIEN"_s, u"M"_s, 10, 2, 2},
                          {u"SINEX"_s, u"ARANDELA"_s, u"M"_s, 0, 1, 1},
                          {u"SINCOSTO"_s, u"CABLE"_s, u"M"_s, QVariant(), QVariant(), QVariant()}}) &&
           InsertarFilas(u"EXISTENCIAS"_s, existencias,
                         {{u"1"_s, u"T-1"_s, 0, 60, 0},
                          {u"2"_s, u"T-1"_s, 0, 40, 0},
                          {u"3"_s, u"T-1"_s, 0, 0, 0},
                          {u"1"_s, u"T-2"_s, 0, u"2.6"_s, 0},
                          {u"2"_s, u"T-9"_s, 0, 100, 0},
                          {u"1"_s, u"O'BRIEN"_s, 0, 5, 0}});
}

QString CostosArticulo(const QString &articulo)
{
    Consulta q(u"SELECT COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO FROM ARTICULOS WHERE ARTICULO = ?"_s);
    // The article code is bound as the query's one parameter.
    q.NumerosExactos() << articulo;
    // A failed query and a missing article both give "sin fila".
    if (!q.Ejecutar() || !q.Siguiente())
        return u"sin fila"_s;
    QStringList cifras;
    // Reads in the order COSTOACUMULADO, COSTOPROMEDIO, COSTOULTIMO. An empty cost becomes "NULL",
    // and any other is read with 4 decimals, then normalized. SINCOSTO gives "NULL NULL NULL".
    for (int i = 0; i < 3; ++i)
        cifras << (q.Valor(i).isNull() ? u"NULL"_s : ModEstandar::LeerImporte(q.Valor(i), 4).Normalizado().Texto());
    return cifras.join(u' ');
}
