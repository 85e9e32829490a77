#pragma once

#include "sales/browsers/BusquedaDocumentos.h"

// The search of the payment-receipt browser: the document search over the
// receipts' table, and the payment series its list offers.
namespace BusquedaRecibos {

inline const QString &MensajeSinCriterio = BusquedaDocumentos::MensajeSinCriterio;
inline const QString &MensajeSeleccione = BusquedaDocumentos::MensajeSeleccione;

// The table the browser reads until a typed series names another
// (BusquedaDocumentos::TablaDeSerie with the payment series).
inline const QString TablaDocumento = QStringLiteral("PAGOS_FAC");

inline const QString &EnProcesoDeCancelacion = BusquedaDocumentos::EnProcesoDeCancelacion;
inline const QString &Timbrada = BusquedaDocumentos::Timbrada;
inline const QString &SinTimbrar = BusquedaDocumentos::SinTimbrar;
inline const QString &Cancelada = BusquedaDocumentos::Cancelada;

using Criterios = BusquedaDocumentos::Criterios;
using Busqueda = BusquedaDocumentos::Busqueda;
using Renglon = BusquedaDocumentos::Renglon;
inline const auto &Columnas = BusquedaDocumentos::Columnas;

// The receipts the filters select (BusquedaDocumentos::BuscarDocumentos).
Busqueda BuscarDocumentos(const Criterios &criterios);

using BusquedaDocumentos::LeerDocumentos;

// The table a typed series names among the branches' payment, invoice and
// note series; see BusquedaDocumentos::TablaDeSerie.
[[nodiscard]] bool TablaDeSerie(const QString &serie, QString &actual, ErrorBD &error);

// The payment series the branches declare, trimmed, blanks left out, each
// once, in order.
[[nodiscard]] bool SeriesPago(QStringList &series, ErrorBD &error);

} // namespace BusquedaRecibos
