/*
 * Sets up the shared purchases browser for the DEVOLUCIONES table. Each return is joined to the
 * description of its warehouse. Status 'A' shows as GENERADA and 'C' as CANCELADO; any other
 * status comes out NULL, since the CASE has no ELSE. Rows are ordered by folio, and FECHA is the
 * one column flagged as a date. Each search entry maps a shown column to its qualified name.
 * Requests from the browser go to the window registered as frmDevoluciones.
 */
#include "frmGridDevolucionesProveedor.h"

using namespace Qt::StringLiterals;

// The second search entry is the return's own reference, the purchase
// register's folio: DEVOLUCIONES has no supplier invoice number.
frmGridDevolucionesProveedor::frmGridDevolucionesProveedor(QWidget *parent)
    : RejillaCompras(
          {.nombre = u"frmGridDevolucionesProveedor"_s,
           .nombreTitulo = u"Label2"_s,
           .titulo = u"Catálogo de Devoluciones al Proveedor"_s,
           .consulta = u"SELECT CASE WHEN D.STATUS = 'A' THEN 'GENERADA' WHEN D.STATUS = 'C' THEN 'CANCELADO' END "
                       u"AS STATUS, D.FOLIO, AL.DESCRIPCION AS ALMACEN, D.FOLIOREGISTRO, D.FECHA "
                       u"FROM DEVOLUCIONES D INNER JOIN ALMACENES AL ON AL.ALMACEN = D.ALMACEN"_s,
           .orden = u"ORDER BY D.FOLIO"_s,
           .columnas = {{u"STATUS"_s, 1300},
                        {u"FOLIO"_s, 1300},
                        {u"ALMACEN"_s, 3000},
                        {u"FOLIOREGISTRO"_s, 1500},
                        {.campo = u"FECHA"_s, .anchoTwips = 1500, .fecha = true}},
           .busqueda = {{u"FOLIO"_s, u"D.FOLIO"_s}, {u"FOLIOREGISTRO"_s, u"D.FOLIOREGISTRO"_s}},
           .mayusculas = true,
           .relistarAlAgregar = false,
           .vaciarAlActivarse = true,
           .sinRegistrosVisualizar = u"No existen Registros que Modificar"_s,
           .tituloVisualizar = u"Visualizar Devolución de Proveedor"_s,
           .tituloSinRegistrosCancelar = u"Cancelar Devolución de Proveedor"_s,
           .tituloYaCancelado = u"Cancelar Devolución de Proveedor"_s,
           .yaCancelado = [](const QString &folio) -> QString {
               // Built from the folio text as given; for example, folio 15 yields "...con Folio 15
               // ya ha sido Cancelado".
               return u"El Registro de Devolucion de Proveedor con Folio "_s + folio + u" ya ha sido Cancelado"_s;
           }},
          u"frmDevoluciones"_s, parent)
{
}
