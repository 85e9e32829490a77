#pragma once

#include "sales/invoice/DocumentoCapturado.h"
#include "sales/invoice/ValidacionFactura.h"

#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Generating and previewing a quote without its window: the checks, the
// save in one transaction, the printout and what the window does afterwards.
// The quote window reads its controls into a DocumentoCapturado (its own
// counters in the invoice's places) and applies the answer.
namespace ModCotizaciones {

using ModFacturacion::DocumentoCapturado;
using ModFacturacion::Rechazo;

inline const QString DocumentoCotizacion = QStringLiteral("Cotizaciones");
inline const QString MensajePartidas = QStringLiteral("Debe insertar partidas en el Documento...");
inline const QString TituloPartidas = QStringLiteral("Kantelo (validando partidas)");
inline const QString MensajeImpuestos = QStringLiteral("Debe insertar impuestos en la factura");
// What the window's customer becomes after a generated quote: none.
inline const QString IdClienteNuevo = QStringLiteral("0");

// 1 generates, saves and prints; 2 previews and writes nothing.
enum class Modo { Generar = 1, VistaPrevia = 2 };

// The checks both commands run, in order; the first failure answers.
// The branch and the warehouse, the series of the branch's quotes (into
// *serie), the required boxes and combos, the customer's name and RFC, the
// SAT catalogs, the exchange rate of a foreign currency
// (ModFacturacion::RevisarTipoCambio), the normalised texts (written back
// into doc), lines and taxes.
Rechazo ValidarCotizacion(DocumentoCapturado &doc, QString *serie);

// Whether the voucher type carries no amounts: "Pago" or "Traslado", as the
// list's entry ("T - Traslado", by its key) or typed bare.
bool TipoSinImportes(const QString &txtTipoDeComprobante);

// The capture as it is stored: without amounts for a voucher that carries
// none (lines and retentions keep theirs).
DocumentoCapturado ComoSeGuarda(DocumentoCapturado doc);

// The header's and the lines' columns, in the order of their values.
const QStringList &ColumnasEncabezado();
const QStringList &ColumnasLinea();
// The header row and the line rows as the save binds them: amounts as
// Decimal rounded to their columns, texts never NULL. 'fecha' dates the
// quote, 'cuando' is the audit time.
QVariantList Encabezado(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                        const QDateTime &fecha, const QDateTime &cuando);
QList<QVariantList> Lineas(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                           const QDateTime &cuando);

// What became of a command.
struct ResultadoCotizacion {
    // A check stopped it: the window paints, shows and focuses as it says.
    Rechazo rechazo;
    // The save committed under 'folio' (generate only).
    bool guardado = false;
    qint32 folio = 0;
    QString serie;
    // Shown before anything began (the missing seal certificate).
    QString mensaje;
    // The failure that rolled the save back, or that stopped the preview:
    // the window reports it through MostrarErrorBaseDatos and keeps all.
    ErrorBD error;
    // After the commit: the printout failed; the quote stays saved.
    ErrorBD errorImpresion;
    // The rows the printout or the preview was given.
    FilasDocumento filas;
    // The window starts a new quote (after a committed generation only):
    // boxes and grids emptied, defaults reloaded, IdCliente IdClienteNuevo.
    // The capture's temporary taxes are already gone.
    bool reiniciar = false;
    // The texts the checks normalised and the zeroed amounts, for the window
    // to show.
    DocumentoCapturado documento;
};

// The save of a checked capture in 'serie'. Generar: one transaction on
// the main connection takes the header table's lock, the folio, the
// missing stock rows, writes header, lines and the taxes of the capture's
// temporary folio, deletes those temporary rows and commits; then the
// stored quote prints (opcion 1). VistaPrevia: the rows composed from the
// capture under the next folio, read and not taken, go to the preview;
// nothing is written.
ResultadoCotizacion GuardarCotizacion(const DocumentoCapturado &doc, const QString &serie, Modo modo);

// The window's two buttons: the checks, then GuardarCotizacion.
ResultadoCotizacion GenerarDocumento(const DocumentoCapturado &doc);
ResultadoCotizacion VistaPreviaDocumento(const DocumentoCapturado &doc);

} // namespace ModCotizaciones
