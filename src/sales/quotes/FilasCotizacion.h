#pragma once

#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QString>
#include <QStringList>

// The rows a quote's printout reads: the quote's header (COTIZACIONES), its
// lines (DETCOT) and its electronic data (none for a quote), and in
// 'impresion' one row per line in the lines' order with the header's
// columns repeated. A stored quote is read by branch, series and folio; a
// quote not saved yet brings its own tables.
namespace ModCotizaciones {

inline const QString TablaCotizaciones = QStringLiteral("COTIZACIONES");
inline const QString TablaDetalleCotizaciones = QStringLiteral("DETCOT");
inline const QString TablaElectronica = QStringLiteral("DATOSELECTRONICA");

// The printout's columns in order, as the layouts name them (letter case
// does not count when they are read).
const QStringList &ColumnasImpresion();

// The print rows of the quote's tables already in 'filas': every header row
// with each of its lines (a header without lines prints once). The column
// 'tipocomprobante' holds tipoComprobante (empty from the quote window,
// "COTIZACIONES" from the browser); aniono, CADENATIMBRE (empty for a quote
// never stamped), MONEDA, DELEGacion and PORIEPS are made here, and
// ADDENDA is empty.
void ComponerImpresion(FilasDocumento &filas, const QString &tipoComprobante);

// The stored quote of that branch, series and folio, its print rows
// composed. False with the database's error.
[[nodiscard]] bool LeerFilasCotizacion(const QString &sucursal, const QString &serie, qint32 folio,
                                       const QString &tipoComprobante, FilasDocumento &filas, ErrorBD &error);

// The currency as the printout names it: the old one-letter codes by their
// names ("P" PESOS, "M" MXN, "D" DOLARES, "E" EUROS), any other by its key
// before " - " ("MXN - Peso Mexicano" is MXN); nothing for an empty one.
QVariant NombreMoneda(const QVariant &moneda);

} // namespace ModCotizaciones
