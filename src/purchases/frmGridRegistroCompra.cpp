/*
 * Sets up the shared purchases browser for the REGISTROS table. Each purchase register is joined
 * to its warehouse description and shows its supplier invoice folio and invoice date, the latter
 * flagged as a date. Requests go to the window registered as frmRegistroCompra.
 */
#include "frmGridRegistroCompra.h"

using namespace Qt::StringLiterals;

// This is the only one of the three browsers that sets mayusculas and vaciarAlActivarse to false.
// Searching is by folio or by the invoice folio.
frmGridRegistroCompra::frmGridRegistroCompra(QWidget *parent)
    : RejillaCompras(
          {.nombre = u"frmGridRegistroCompra"_s,
           .nombreTitulo = u"Label2"_s,
           .titulo = u"Catálogo de Registro de Compras"_s,
           .consulta = u"SELECT CASE WHEN R.STATUS = 'A' THEN 'GENERADA' WHEN R.STATUS = 'C' THEN 'CANCELADO' END "
                       u"AS STATUS, R.FOLIO, AL.DESCRIPCION AS ALMACEN, R.FOLIOFACTURA, R.FECHAFACTURA "
                       u"FROM REGISTROS R INNER JOIN ALMACENES AL ON AL.ALMACEN = R.ALMACEN"_s,
           .orden = u"ORDER BY R.FOLIO"_s,
           .columnas = {{u"STATUS"_s, 1300},
                        {u"FOLIO"_s, 1300},
                        {u"ALMACEN"_s, 3000},
                        {u"FOLIOFACTURA"_s, 1500},
                        {.campo = u"FECHAFACTURA"_s, .anchoTwips = 1500, .fecha = true}},
           .busqueda = {{u"FOLIO"_s, u"R.FOLIO"_s}, {u"FOLIOFACTURA"_s, u"R.FOLIOFACTURA"_s}},
           .mayusculas = false,
           .relistarAlAgregar = true,
           .vaciarAlActivarse = false,
           .sinRegistrosVisualizar = u"No existen Registros para visualizar"_s,
           .tituloVisualizar = u"Visualizar Registros de Compra"_s,
           .tituloSinRegistrosCancelar = u"Cancelar Registro de Compra"_s,
           .tituloYaCancelado = u"Cancelar Registro de Compra"_s,
           .yaCancelado = [](const QString &folio) -> QString {
               // Built from the folio text as given; for example, folio 8 yields "El Registro de
               // Compra con Folio 8 ya ha sido Cancelado".
               return u"El Registro de Compra con Folio "_s + folio + u" ya ha sido Cancelado"_s;
           }},
          u"frmRegistroCompra"_s, parent)
{
}
