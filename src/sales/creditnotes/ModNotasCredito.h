#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "core/db/DatosCompartidos.h"
#include "doclines/ArticulosDocumento.h"

#include <QString>
#include <QStringList>

#include <optional>

class Consulta;
class QTableWidget;

// The credit note's rules that need no window: its fixed texts, the series
// of the invoices a note may credit, the contains search of its articles,
// the checks that a returned article was sold by the credited invoice and
// what a note's line of it is priced at, what the note reads of that
// invoice's header, and the currency word of its amount in words.
namespace ModNotasCredito {

inline const QString TituloVentana = QStringLiteral("Generar Notas de Crédito");
inline const QString Titulo = QStringLiteral("Módulo de Notas de Crédito");
inline const QString CaptionNuevo = QStringLiteral("Nueva Nota de Crédito");
inline const QString TipoDocumento = QStringLiteral("Nota de Crédito");
inline const QString IngresoPor = QStringLiteral("DEVOLUCION");

inline const QString MensajeSinFactura =
    QStringLiteral("Ingrese Serie y Folio perteneciente a ese Articulo.");
// "El Articulo Y  no pertenece al Documento A - 15" (two blanks before "no").
QString MensajeNoPertenece(const QString &articulo, const QString &serie, qint64 folio);

// Every branch's invoice series that is not blank, in the order of the
// branches (SUCURSALES.SUCURSAL); nothing, with the failure in *error, when
// the read failed.
std::optional<QStringList> SeriesFactura(ErrorBD *error = nullptr);

// The search of the note's articles into 'consulta' (replaced, unrun) for
// ModMSFlexGrid::LlenarGridBusquedaArticulos: the articles whose code
// ("ARTICULO") or description ("DESCRIPCION") holds the text anywhere (its
// "%", "_" and apostrophes taken literally), ordered by that column and then
// by ID, one screen of them; the price is always the first level with VAT,
// the stock that of the window's warehouse (0 without a row), and only
// while some user has that warehouse. 'almacen' is the warehouse box's text,
// read by its leading digits. False, with 'consulta' untouched, for any
// other column or a warehouse number out of range.
bool PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto,
                      const QString &almacen);

// What the invoice of that series and folio sold of the article (trailing
// blanks and letter case of series and code aside), as a pick needs it:
// whether it carries the article at all, and what a note's line of it is
// priced at when it sold it at a price (PrecioDeFactura). Nothing, with the
// failure in *error, when the read failed.
struct ArticuloDeFactura {
    bool pertenece = false;
    std::optional<ModMSFlexGrid::PrecioFacturado> precio;
};
std::optional<ArticuloDeFactura> ArticuloEnFactura(const QString &serie, qint64 folio,
                                                   const QString &articulo, ErrorBD *error = nullptr);

// What a note's line of an article the invoice sold is priced at, never
// more: the lowest price the invoice sold it at, less the discount
// percentage that brings that price down to the least a unit of it netted
// there. Nothing when the invoice sold it at no price.
std::optional<ModMSFlexGrid::PrecioFacturado> PrecioDeFactura(const Zorvat::ArticuloFacturado &vendido);

// What a note learns of the invoice it credits from its header: whether it
// is cancelled and its currency key (a legacy letter read as its key; empty
// when it stores none, or when no invoice has that series and folio).
// Nothing, with the failure in *error, when the read failed.
struct FacturaAcreditada {
    bool cancelada = false;
    QString moneda;
};
std::optional<FacturaAcreditada> LeerFacturaAcreditada(const QString &serie, qint64 folio,
                                                       ErrorBD *error = nullptr);

// What the note's lines (rows 1 to 'partidas' of its grid) return of the
// article, the quantity of row 'excepto' (from 1; 0 none) left out: the
// total a new quantity of that row adds to.
Decimal CantidadEnNota(const QTableWidget *grid, int partidas, const QString &articulo, int excepto = 0);

// The currency word of the amount in words from the first letter of
// cmbTipoMoneda: "P" or "M" PESOS, "D" DOLARES, "U" USD, "E" EUROS; empty
// for any other (the words then stay as they were).
QString PalabraMoneda(const QString &tipoMoneda);

} // namespace ModNotasCredito
