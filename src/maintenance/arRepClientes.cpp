/*
 * Describes the customer listing for ListadoCatalogo: the title, the name CLIENTES and sixteen
 * column entries, each a heading, a control name, an upper-case column name and a pattern.
 */
#include "arRepClientes.h"

using namespace Qt::StringLiterals;

// Every entry leaves the pattern empty, LIMITEDECREDITO included, whereas the article listing
// passes its money pattern for prices.
arRepClientes::arRepClientes()
    : ListadoCatalogo(u"Reporte de Clientes"_s, u"CLIENTES"_s,
                      {{u"ID"_s, u"txtID"_s, u"ID"_s, {}},
                       {u"Contribuyente"_s, u"txtContribuyente"_s, u"CONTRIBUYENTE"_s, {}},
                       {u"RFC"_s, u"txtRFC"_s, u"RFC"_s, {}},
                       {u"Direccion"_s, u"txtDireccion"_s, u"DIRECCION"_s, {}},
                       {u"Colonia"_s, u"txtColonia"_s, u"COLONIA"_s, {}},
                       {u"Ciudad"_s, u"txtCiudad"_s, u"CIUDAD"_s, {}},
                       {u"Delegacion"_s, u"txtDelegacion"_s, u"DELEGACION"_s, {}},
                       {u"CP"_s, u"txtcp"_s, u"CP"_s, {}},
                       {u"Estado"_s, u"txtEstado"_s, u"ESTADO"_s, {}},
                       {u"Pais"_s, u"txtPais"_s, u"PAIS"_s, {}},
                       {u"Plazo"_s, u"txtPlazo"_s, u"PLAZO"_s, {}},
                       {u"Correo"_s, u"txtCorreo"_s, u"CORREO"_s, {}},
                       {u"MetodoPago"_s, u"txtMetodo"_s, u"METODOPAGO"_s, {}},
                       {u"NumCtaPag"_s, u"txtNumCtaPag"_s, u"NUMCTAPAG"_s, {}},
                       {u"TipoPrecio"_s, u"txtTipoPrecio"_s, u"TIPOPRECIO"_s, {}},
                       {u"LimiteDeCredito"_s, u"txtLimite"_s, u"LIMITEDECREDITO"_s, {}}})
{
}
