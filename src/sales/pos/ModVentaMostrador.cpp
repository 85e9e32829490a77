/*
 * Reads a customer's price type, a user's price permission and one article at a chosen price
 * level, and builds or updates the counter sale's line from that article. NuevaLinea starts a line
 * with quantity 1, SumarUnidad adds one unit to an existing line, and RecalcularLinea recomputes
 * the amount, discount and cost from the line's quantity and price. Discounts come from the
 * article's percentage: DescuentoUnidad gives one unit's discount, and DescripcionLinea appends
 * the percentage and amount to the description. BaseLinea is the amount less the discount.
 */
#include "ModVentaMostrador.h"

#include "core/base/Formato.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModVentaMostrador {

namespace {

// The decimals prices and percentages are read with before the line's own
// rounding.
constexpr int EscalaLectura = 6;
// What the line array keeps: amounts at the array format's four decimals,
// the VAT percentage at two, the cost at two as the ticket stores it.
constexpr int DecimalesLinea = 4;
constexpr int DecimalesPorcentaje = 2;
constexpr int DecimalesCosto = 2;

} // namespace

std::optional<TipoPrecio> LeerTipoPrecio(qint32 idCliente, ErrorBD *error)
{
    Consulta consulta(u"SELECT TIPOPRECIO FROM CLIENTES WHERE ID = ?"_s);
    consulta << idCliente;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    TipoPrecio tipo;
    // A missing customer row gives a default TipoPrecio, not an error.
    if (!consulta.Siguiente())
        return tipo;
    bool numero = false;
    tipo.nivel = consulta.Valor(0).toString().trimmed().toInt(&numero);
    // A blank, non-numeric or zero TIPOPRECIO counts as not assigned.
    tipo.asignado = numero && tipo.nivel != 0;
    return tipo;
}

bool LeerArticuloMostrador(const QString &codigo, int nivel, std::optional<ArticuloMostrador> &encontrado,
                           ErrorBD *error)
{
    // The level picks one of six price columns; any other level gives 0 through COALESCE, as do a
    // null percentage or discount.
    Consulta consulta(u"SELECT A.ID, A.ARTICULO, A.DESCRIPCION, A.UNIDAD, "
                      u"COALESCE(CASE CAST(? AS INTEGER) WHEN 1 THEN A.PRECIO WHEN 2 THEN A.PRECIO2 "
                      u"WHEN 3 THEN A.PRECIO3 WHEN 4 THEN A.PRECIO4 WHEN 5 THEN A.PRECIO5 "
                      u"WHEN 6 THEN A.PRECIO6 END, 0), "
                      u"COALESCE(A.PGRAVADO, 0), COALESCE(A.PDESCUENTO, 0), A.COSTOPROMEDIO "
                      u"FROM ARTICULOS A WHERE A.ARTICULO = ?"_s);
    consulta << nivel << codigo.trimmed();
    consulta.NumerosExactos();
    if (!consulta.Ejecutar())
        return consulta.Fallo(error);
    // Reset only after the statement ran, so on failure encontrado keeps its earlier value.
    encontrado.reset();
    if (!consulta.Siguiente())
        return true;
    ArticuloMostrador a;
    a.id = consulta.Valor(0).toInt();
    a.articulo = consulta.Valor(1).toString();
    a.descripcion = consulta.Valor(2).toString();
    a.unidad = consulta.Valor(3).toString().trimmed();
    a.precio = ModEstandar::LeerImporte(consulta.Valor(4), EscalaLectura);
    a.pgravado = ModEstandar::LeerImporte(consulta.Valor(5), EscalaLectura);
    a.pdescuento = ModEstandar::LeerImporte(consulta.Valor(6), EscalaLectura);
    a.costo = ModEstandar::LeerImporte(consulta.Valor(7), EscalaLectura);
    encontrado = a;
    return true;
}

Decimal DescuentoUnidad(const ArticuloMostrador &articulo)
{
    if (articulo.pdescuento.EsCero())
        return Decimal();
    // For example, 10 % of a price of 25.50 gives 2.55.
    return (articulo.pdescuento * articulo.precio).Dividir(Decimal(100), 12).Normalizado();
}

QString DescripcionLinea(const ArticuloMostrador &articulo, const Decimal &descuento, const QString &patron)
{
    if (articulo.pdescuento.EsCero())
        return articulo.descripcion;
    // Adds a carriage return, the percentage and the formatted discount after the description.
    return articulo.descripcion + u"\r - "_s + articulo.pdescuento.Normalizado().Texto() + u" % Desc "_s +
           Formato(descuento, patron);
}

QString DescripcionLinea(const ArticuloMostrador &articulo, const QString &patron)
{
    return DescripcionLinea(articulo, DescuentoUnidad(articulo), patron);
}

std::optional<bool> PermisoPrecio(const QString &login, ErrorBD *error)
{
    Consulta consulta(u"SELECT PPRECIO FROM USUARIOS WHERE LOGIN = ?"_s);
    consulta << login;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    return consulta.Siguiente() && consulta.Valor(0).toInt() == 1;
}

void RecalcularLinea(ModEstandar::LineaMostrador &linea, const ArticuloMostrador &articulo)
{
    // For example, 3 units at 12.50 with 10 % give an amount of 37.50 and a discount of 3.75.
    linea.importe = (linea.cantidad * linea.precio).Redondear(DecimalesLinea);
    if (articulo.pdescuento.EsCero()) {
        linea.descuento = Decimal();
    } else {
        linea.descuento =
            (linea.importe * articulo.pdescuento).Dividir(Decimal(100), 12).Redondear(DecimalesLinea);
        // The description is rewritten only when a discount exists; without one it is kept.
        linea.descripcion = DescripcionLinea(articulo, linea.descuento, PatronDescuentoGrid).trimmed();
    }
    linea.costo = articulo.costo.Redondear(DecimalesCosto);
}

ModEstandar::LineaMostrador NuevaLinea(const ArticuloMostrador &articulo, qint32 control)
{
    ModEstandar::LineaMostrador linea;
    linea.articulo = articulo.articulo.trimmed();
    // A new line's description uses the array pattern, while SumarUnidad and RecalcularLinea use
    // the grid pattern.
    linea.descripcion = DescripcionLinea(articulo, PatronDescuentoArreglo).trimmed();
    linea.cantidad = Decimal(1);
    linea.unidad = articulo.unidad.trimmed();
    linea.precio = articulo.precio.Redondear(DecimalesLinea);
    linea.pgravado = articulo.pgravado.Redondear(DecimalesPorcentaje);
    linea.descuento = DescuentoUnidad(articulo).Redondear(DecimalesLinea);
    linea.importe = linea.precio;
    linea.costo = articulo.costo.Redondear(DecimalesCosto);
    linea.control = control;
    return linea;
}

void SumarUnidad(ModEstandar::LineaMostrador &linea, const ArticuloMostrador &articulo)
{
    if (!articulo.pdescuento.EsCero()) {
        linea.descripcion = DescripcionLinea(articulo, PatronDescuentoGrid).trimmed();
        // The discount grows by one unit's discount: with the 2.55 example, a second unit gives
        // 5.10.
        linea.descuento = (linea.descuento + DescuentoUnidad(articulo)).Redondear(DecimalesLinea);
    } else {
        // An article without a percentage carries no discount on its line.
        linea.descuento = Decimal();
    }
    linea.cantidad = linea.cantidad + Decimal(1);
    // The amount grows by the article's price read now, and the cost is taken again from the
    // article.
    linea.importe = (linea.importe + articulo.precio).Redondear(DecimalesLinea);
    linea.costo = articulo.costo.Redondear(DecimalesCosto);
}

Decimal BaseLinea(const ModEstandar::LineaMostrador &linea)
{
    // The line's value before tax: amount less discount, e.g. 37.50 - 3.75 = 33.75.
    return linea.importe - linea.descuento;
}

} // namespace ModVentaMostrador
