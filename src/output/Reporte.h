#pragma once

#include "FilasDocumento.h"

#include "core/base/ErrorBD.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class InformeDocumento;

// Printout options a window sets for the layouts it prints next.
namespace Reporte {

// 1 when an invoice or note printout shows each line's details (its taxes,
// its customs data), 0 when not. Kept until a window sets it again.
inline qint16 Detallado = 0;

// How a document is printed: opcion 1 prints it, 2 shows a preview; a
// preview (IsPreview) of rows not saved stays open until the user closes it
// (MustStateOpen).
struct Impresion {
    QString serie;
    qint32 folio = 0;
    qint16 opcion = 1;
    qint16 impuestoPartida = 0;
    qint16 desglose = 0;
    // 1 credit, 2 debit, 3 discount note (the note driver only).
    qint16 tipoNota = 1;
    QString version = QStringLiteral("4.0");
    bool IsPreview = false;
    bool MustStateOpen = false;
};

// The printed documents' drivers, which the printouts install when they are
// registered. Until then a document is saved and stamped and prints nothing:
// an empty driver is skipped. A driver returns false, with the reason in its
// error, when the printout failed; the document stays as it was saved.
//
// The rows a saved document prints (its header table and line table name
// the kind).
inline std::function<bool(const QString &serie, qint32 folio, const QString &tabla,
                          const QString &tablaDetalle, FilasDocumento &filas, ErrorBD &error)>
    TraeConsultaImpresion;
inline std::function<bool(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)>
    ImprimeFactura;
inline std::function<bool(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)>
    ImprimeNotaCredito;
inline std::function<bool(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)>
    ImprimeReciboPago;
inline std::function<bool(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)>
    ImprimeCotizacion;

// The printed layouts by name ("ArFactura40", "ArPago40", ...): each
// subsystem's registration adds its own, and the drivers create them here,
// so that a driver needs no layout's header.
using FabricaInforme = std::function<std::shared_ptr<InformeDocumento>()>;
void RegistrarInforme(const QString &nombre, FabricaInforme fabrica);
// A new layout of that name (letter case ignored); null when none is
// registered under it.
std::shared_ptr<InformeDocumento> CrearInforme(const QString &nombre);
// What a driver says when the layout it needs is not registered.
QString MensajeSinFormato(const QString &nombre);
// Shows a layout the driver has set up in its own viewer, which then owns
// it; false, with the run's error, when the run failed.
bool MostrarDocumento(const std::shared_ptr<InformeDocumento> &informe, ErrorBD &error);

} // namespace Reporte

namespace ReportePreview {

// The quote's preview from the rows given.
inline std::function<bool(const FilasDocumento &filas, const Reporte::Impresion &impresion, ErrorBD &error)>
    VistaPreviaCotizacion;

} // namespace ReportePreview
