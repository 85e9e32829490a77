/*
 * Test helpers write rows straight through Ejecutar, and each boolean helper returns false when
 * any of its statements fails. They clear articles and stock, set the settings row and add stock
 * rows. PonerLinea types document lines into a grid, and ConsultaBusquedaArticulos supplies the
 * search query's text.
 */
#include "DatosExistencias.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"

#include "doclines/GridDocumento.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

bool VaciarArticulos()
{
    // If the article delete fails, short-circuiting leaves the stock table untouched.
    return Ejecutar(u"DELETE FROM ARTICULOS"_s) && Ejecutar(u"DELETE FROM EXISTENCIAS"_s);
}

bool PonerVExistencias(const QVariant &valor)
{
    // An invalid value is bound as a typed null string, so the column is stored as NULL.
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(
               u"INSERT INTO VARSIS (CONTRIBUYENTE, VEXISTENCIAS) VALUES (?, ?)"_s,
               {u"EMPRESA DE PRUEBA"_s, valor.isValid() ? valor : QVariant(QMetaType::fromType<QString>())});
}

bool crearExistencia(const QString &articulo, const QString &almacen, const QString &existencia)
{
    return Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES (?, ?, ?)"_s,
                    {almacen, articulo, existencia});
}

bool crearArticuloConExistencia(const QString &codigo, const QString &tipo, const QString &existencia)
{
    // A zero from crearArticulo counts as failure, and then no stock row is written.
    return crearArticulo(codigo, {}, {{u"TIPOARTICULO"_s, tipo}}) != 0 &&
           crearExistencia(codigo, u"1"_s, existencia);
}

void PonerLinea(QTableWidget *grid, int r, const QString &articulo, const QString &cantidad)
{
    // Rows are added until the grid has r lines, so r may lie past the current end.
    while (ModMSFlexGrid::Renglones(grid) < r)
        ModMSFlexGrid::AgregarRenglon(grid);
    ModMSFlexGrid::PonerCelda(grid, r, ModMSFlexGrid::ColLinea::Articulo, articulo);
    ModMSFlexGrid::PonerCelda(grid, r, ModMSFlexGrid::ColLinea::Descripcion, u"ARTICULO "_s + articulo);
    ModMSFlexGrid::PonerCelda(grid, r, ModMSFlexGrid::ColLinea::Cantidad, cantidad);
}

QString ConsultaBusquedaArticulos()
{
    // The stock join yields no row for an article without stock, so COALESCE reports 0. The
    // placeholders bind in order: the stock warehouse, the location warehouse, then the LIKE
    // pattern.
    return u"SELECT A.ARTICULO AS Articulo, A.DESCRIPCION, A.PRECIO AS precio, A.PDESCUENTO AS DSCTO, "
           u"COALESCE(E.EXISTENCIA, 0) AS Existencia, U.DESCRIPCION AS ubicacion, "
           u"A.COSTOPROMEDIO AS CostoPromedio, A.TIPOARTICULO "
           u"FROM ARTICULOS A "
           u"LEFT JOIN EXISTENCIAS E ON E.ARTICULO = A.ARTICULO AND E.ALMACEN = ? "
           u"LEFT JOIN UBICACIONES U ON U.UBICACION = A.UBICACION AND U.ALMACEN = ? "
           u"WHERE A.DESCRIPCION LIKE ? ORDER BY A.DESCRIPCION"_s;
}
