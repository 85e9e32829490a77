#pragma once

#include "EstadoMostrador.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>
#include <optional>

// The counter sale's lines as rules, without the window: the customer's
// price level, the article as the sale reads it, a new line and one more
// unit of a line. The window (frmVentaMostrador) writes what these give
// into its grid and into ModEstandar::ArregloMostrador.
namespace ModVentaMostrador {

inline const QString MensajeSinTipoPrecio =
    QStringLiteral("Diríjase al Catálogo Clientes y seleccione un Tipo de Precio");
// The article search and the add, with no customer to sell to.
inline const QString MensajeSinCliente = QStringLiteral("Primero seleccione un Cliente...");
inline const QString MensajePrecioCero = QStringLiteral("El Articulo tiene precio cero. ¿Desea Agregarlo?");
inline const QString MensajeSinPermisoPrecio =
    QStringLiteral("No cuenta con permisos para modificar precios");
inline const QString MensajeExcedeExistencia =
    QStringLiteral("Excede en la Cantidad ó No hay Existencias de Este Producto: ");

// The user's price permission (USUARIOS.PPRECIO is 1); nullopt when the
// read failed.
std::optional<bool> PermisoPrecio(const QString &login, ErrorBD *error = nullptr);

// The cells of the line grid and the amounts of the line array.
inline const QString PatronGrid = QStringLiteral("###,###,##0.00##; -###,###,##0.00##;");
inline const QString PatronArreglo = QStringLiteral("########0.00##; -###,###,##0.00##;");
// The discount of one unit in a line's description: the grid's, and the
// one a new line's array row keeps.
inline const QString PatronDescuentoGrid = QStringLiteral("$###,###,##0.00##; -$###,###,##0.00##;");
inline const QString PatronDescuentoArreglo = QStringLiteral("$########0.00##; -$###,###,##0.00##;");

// The customer's price level. A customer row whose level is 0, blank or
// NULL has none assigned (the sale refuses the article); no row at all
// sells at level 0, whose price is 0.
struct TipoPrecio {
    bool asignado = true;
    int nivel = 0;
};
std::optional<TipoPrecio> LeerTipoPrecio(qint32 idCliente, ErrorBD *error = nullptr);

// The article as the sale adds it, at a price level (outside 1 to 6 the
// price is 0). NULL percentages read 0.
struct ArticuloMostrador {
    qint32 id = 0;
    QString articulo;
    QString descripcion;
    QString unidad;
    Decimal precio;
    Decimal pgravado;
    Decimal pdescuento;
    Decimal costo;
};
// False only when the read failed; 'encontrado' is empty when no article
// has the code (trimmed; the catalog compares it without letter case).
bool LeerArticuloMostrador(const QString &codigo, int nivel, std::optional<ArticuloMostrador> &encontrado,
                           ErrorBD *error = nullptr);

// One unit's discount: 0 without a percentage.
Decimal DescuentoUnidad(const ArticuloMostrador &articulo);
// The line's description: with a discount, the description, a carriage
// return, " - ", the percentage, " % Desc " and one unit's discount in
// 'patron'.
QString DescripcionLinea(const ArticuloMostrador &articulo, const QString &patron);

// The same with a given discount amount in place of one unit's.
QString DescripcionLinea(const ArticuloMostrador &articulo, const Decimal &descuento, const QString &patron);

// The line of one unit of the article under the control number.
ModEstandar::LineaMostrador NuevaLinea(const ArticuloMostrador &articulo, qint32 control);
// One more unit on a line: quantity, discount and amount grow by one unit's;
// the cost becomes the article's current one; the description is rewritten
// when the article has a discount.
void SumarUnidad(ModEstandar::LineaMostrador &linea, const ArticuloMostrador &articulo);

// A line whose quantity or price was edited: amount = quantity × price,
// the discount the article's percentage of that amount (of the line's own
// price, whatever level it was sold at), the description showing it, the
// cost the article's current one.
void RecalcularLinea(ModEstandar::LineaMostrador &linea, const ArticuloMostrador &articulo);

// A line's tax base: amount less discount.
Decimal BaseLinea(const ModEstandar::LineaMostrador &linea);

// What the charge hands the checkout (frmCobrarTicket).
struct Cobro {
    Decimal importe;
    QString sucursal;
    qint16 almacen = 0;
    qint32 idCliente = 0;
};

} // namespace ModVentaMostrador
