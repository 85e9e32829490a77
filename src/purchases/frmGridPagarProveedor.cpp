/*
 * Sets up the shared purchases browser for the PAGAR table. Each payment is joined to PROVEEDORES
 * to show its supplier's name, with the same 'A'/'C' status mapping as the other browsers.
 * Requests go to the window registered as frmPagarProveedor.
 */
#include "frmGridPagarProveedor.h"

using namespace Qt::StringLiterals;

// Unlike the returns browser, relistarAlAgregar is true here. The PROVEEDOR search entry filters
// on P.PROVEEDOR, the supplier number, while the shown column holds the name.
frmGridPagarProveedor::frmGridPagarProveedor(QWidget *parent)
    : RejillaCompras(
          {.nombre = u"frmGridPagarProveedor"_s,
           .nombreTitulo = u"lbltitulos"_s,
           .titulo = u"Catálogo de Pagos al Proveedor"_s,
           .consulta = u"SELECT CASE WHEN P.STATUS = 'A' THEN 'GENERADA' WHEN P.STATUS = 'C' THEN 'CANCELADO' END "
                       u"AS STATUS, P.FOLIO, PR.NOMBRE AS PROVEEDOR, P.FECHA "
                       u"FROM PAGAR P INNER JOIN PROVEEDORES PR ON PR.PROVEEDOR = P.PROVEEDOR"_s,
           .orden = u"ORDER BY P.FOLIO"_s,
           .columnas = {{u"STATUS"_s, 1300},
                        {u"FOLIO"_s, 1300},
                        {u"PROVEEDOR"_s, 4500},
                        {.campo = u"FECHA"_s, .anchoTwips = 1500, .fecha = true}},
           .busqueda = {{u"FOLIO"_s, u"P.FOLIO"_s}, {u"PROVEEDOR"_s, u"P.PROVEEDOR"_s}},
           .mayusculas = true,
           .relistarAlAgregar = true,
           .vaciarAlActivarse = true,
           .sinRegistrosVisualizar = u"No existen Registros que Modificar"_s,
           .tituloVisualizar = u"Visualizar Pagos al Proveedor"_s,
           .tituloSinRegistrosCancelar = u"Cancelar Pagos al Proveedor"_s,
           .tituloYaCancelado = u"Cancelar Pago al Proveedor"_s,
           .yaCancelado = [](const QString &folio) -> QString {
               // The folio is inserted as the text given, with no "Folio" word before it.
               return u"El Registro de Pago al Proveedor "_s + folio + u" ya ha sido Cancelado"_s;
           }},
          u"frmPagarProveedor"_s, parent)
{
}
