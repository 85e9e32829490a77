/*
 * Describes the article listing as data and leaves the work to ListadoCatalogo. It passes a title,
 * the name ARTICULOS and one entry per column. Each entry holds four strings: a heading, a control
 * name, the upper-case column name and a number pattern. The pattern is empty when the value
 * prints as it comes.
 */
#include "arRepArticulos.h"

using namespace Qt::StringLiterals;

namespace {

// Shared pattern for the money columns, in the usual notation: thousands grouped and two decimals,
// so 1234.5 would read 1,234.50.
const QString Importe = u"#,##0.00"_s;

} // namespace

// PRECIOCONIVA gets no pattern, although the other price columns do. The three cost columns also
// go without one.
arRepArticulos::arRepArticulos()
    : ListadoCatalogo(u"Reporte de Artículos"_s, u"ARTICULOS"_s,
                      {{u"Articulo"_s, u"txtArticulo"_s, u"ARTICULO"_s, {}},
                       {u"Descripcion"_s, u"txtDescripcion"_s, u"DESCRIPCION"_s, {}},
                       {u"Unidad"_s, u"txtUnidad"_s, u"UNIDAD"_s, {}},
                       {u"Precio"_s, u"txtprecio"_s, u"PRECIO"_s, Importe},
                       {u"Gravado"_s, u"txtGravado"_s, u"GRAVADO"_s, {}},
                       {u"PGravado"_s, u"txtPGravado"_s, u"PGRAVADO"_s, Importe},
                       {u"Descripdescuento"_s, u"txtDescripDescuento"_s, u"DESCRIPDESCUENTO"_s, {}},
                       {u"PDescuento"_s, u"txtPDescuento"_s, u"PDESCUENTO"_s, Importe},
                       {u"Precio 2"_s, u"txtPrecio2"_s, u"PRECIO2"_s, Importe},
                       {u"Precio 3"_s, u"txtPrecio3"_s, u"PRECIO3"_s, Importe},
                       {u"Precio 4"_s, u"txtprecio4"_s, u"PRECIO4"_s, Importe},
                       {u"Precio 5"_s, u"txtPrecio5"_s, u"PRECIO5"_s, Importe},
                       {u"Precio6"_s, u"txtPrecio6"_s, u"PRECIO6"_s, Importe},
                       {u"CostoUltimo"_s, u"txtCostoUltimo"_s, u"COSTOULTIMO"_s, {}},
                       {u"CostoPromedio"_s, u"txtCostoProm"_s, u"COSTOPROMEDIO"_s, {}},
                       {u"CostoAcumulado"_s, u"txtCostoAcum"_s, u"COSTOACUMULADO"_s, {}},
                       {u"Ubicacion"_s, u"txtUbicación"_s, u"UBICACION"_s, {}},
                       {u"Marca"_s, u"txtMarca"_s, u"MARCA"_s, {}},
                       {u"Sección"_s, u"txtSeccion"_s, u"SECCION"_s, {}},
                       {u"TipoArticulo"_s, u"txtTipoArticulo"_s, u"TIPOARTICULO"_s, {}},
                       {u"PrecioConIva"_s, u"txtPrecioCIva"_s, u"PRECIOCONIVA"_s, {}},
                       {u"CuentaContable"_s, u"Field1"_s, u"CUENTACONTABLE"_s, {}}})
{
}
