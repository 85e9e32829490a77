#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>
#include <QVariant>

#include <optional>

// A picked article becomes a line of the document window's line grid: priced
// at the customer's level, with its discount, SAT keys and default taxes, or
// it raises the line that already holds it; the window's totals follow and
// its "load tickets" button goes off.
//
// An article the catalog lacks changes nothing. A customer whose price level
// is not 1 to 6 is refused with a message and changes nothing, where the
// level prices the line. The routines
// return false, with the failure in *error, only when a statement failed;
// what they wrote before stays.
namespace ModMSFlexGrid {

class AnfitrionDocumento;

// The invoice's line: SAT keys looked up in their catalogs.
bool AgregarArticuloDocumento(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                              qint32 almacen, const Decimal &cantidad, ErrorBD *error = nullptr);
// The quote's line: keys as the article stores them, no tax-object code, and
// a raise keeps the line's cost.
bool AgregarArticuloCotizacion(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                               qint32 almacen, const Decimal &cantidad, ErrorBD *error = nullptr);
// What the credited invoice charged for an article: its unit price and its
// discount, as a percentage of the price the way the catalog keeps one.
struct PrecioFacturado {
    Decimal precio;
    Decimal pdescuento;
};
// The credit note's line: keys as the article stores them, the tax
// percentage with six decimals. With 'precioFacturado', what the credited
// invoice charged for the article, a new line takes its price in place of
// the customer's level (which is then not asked for), and a new or raised
// line its discount in place of the catalog's.
bool AgregarArticuloNotaDeCredito(AnfitrionDocumento &anfitrion, const QString &articulo, qint32 cliente,
                                  qint32 almacen, const Decimal &cantidad, ErrorBD *error = nullptr,
                                  const std::optional<PrecioFacturado> &precioFacturado = std::nullopt);

// The tax-object code of a new line: the article's own when it has one
// ("02" for none stored), else "02" when it has default taxes and "01" when
// it has none. Nothing when the read failed.
std::optional<QString> ObjetoImpArticulo(qint32 idArticulo, const QVariant &objetoImp,
                                         ErrorBD *error = nullptr);

// The customer's price level (TIPOPRECIO), which prices the lines and the
// article search: 0 when the customer or its level is missing; nothing,
// with the failure in *error, when the read failed.
std::optional<int> NivelPrecioCliente(qint32 cliente, ErrorBD *error = nullptr);

// The number patterns of the line grids' cells.
namespace FormatoLinea {
// Quantity, price, discount and amount of a new line.
inline const QString Seis = QStringLiteral("###,###,###,###,###,##0.000000");
// Quantity, discount and amount of a raised line.
inline const QString SeisSinGrupos = QStringLiteral("########0.000000");
// Tax percentage, cost and a raised line's discount in its description.
inline const QString Porcentaje = QStringLiteral("###,###,##0.00##; -###,###,##0.00##;");
// A new line's discount in its description.
inline const QString DescuentoNuevo = QStringLiteral("$###,###,##0.00##; -$###,###,##0.00##;");
// The decimals money and quantities are read with.
inline constexpr int EscalaLectura = 6;
} // namespace FormatoLinea

} // namespace ModMSFlexGrid
