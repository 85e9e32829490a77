#pragma once

#include "sales/invoice/DocumentoCapturado.h"
#include "sales/invoice/ValidacionFactura.h"

#include "core/base/ErrorBD.h"
#include "core/db/DatosCompartidos.h"

#include <QString>

// The checks a credit note passes before it is issued or previewed, read
// from the window's captured value (its counters in the invoice's places)
// and answered as the invoice's checks answer: the box to paint and focus,
// the message, or a failed read. They read the database, never write it.
namespace ModNotasCredito {

using ModFacturacion::DocumentoCapturado;
using ModFacturacion::PasoExistencias;
using ModFacturacion::Rechazo;

inline const QString SinSerieNotas =
    QStringLiteral("No ha ingresado la Serie para Notas de Crédito en Formato de Impresion para ");
inline const QString TituloPartidasNota = QStringLiteral("Kantelo (validando partidas)");
inline const QString MensajeSinPartidas = QStringLiteral("Debe insertar partidas en el Documento...");
// The authority takes a document to the general public only with the global
// information, which a note does not carry.
inline const QString MensajeNotaPublicoEnGeneral = QStringLiteral(
    "Una Nota de Crédito a PUBLICO EN GENERAL con el RFC XAXX010101000 requiere la Información Global, que "
    "las notas no llevan: escriba el nombre del cliente.");

// The first article of the note whose quantity, all its lines together,
// the credited invoice (cmbSerie, TDBNFolioFac) cannot take back any more
// beside what the notes standing on it returned: the check's message, or
// the empty text when every article fits, no invoice is named, or the read
// failed ('error' set). What the invoice sold goes into *vendidos.
QString ExcesoSobreFactura(const DocumentoCapturado &doc, ErrorBD *error = nullptr,
                           Zorvat::ArticulosFacturados *vendidos = nullptr);

// The credited invoice's header against the note: refused at its folio
// when it is cancelled, at the note's currency when the invoice is in
// another. Nothing to compare when no invoice is named, none has that
// series and folio, or it stores no currency.
Rechazo RevisarFacturaAcreditada(const DocumentoCapturado &doc);

// The branch's folder for the note's series: the invoices' folder when the
// series is the branch's invoice series, the notes' folder when it is its
// note series (that one wins). Refused when the branch has no row or the
// folder is empty or does not exist.
Rechazo CarpetaNotas(const QString &sucursal, const QString &serie);

// The generate command's checks, in order: branch and warehouse, the note
// series (into *serie), the required boxes and combos, RFC, payment method,
// export key and receptor's regime, the SAT catalogs, the credited
// invoice's header (RevisarFacturaAcreditada), the exchange rate of
// a foreign currency (ModFacturacion::RevisarTipoCambio), the normalised texts
// (written into doc, for the window to show), lines, the quantities and
// prices against the credited invoice, taxes, related CFDI, payment data,
// what the authority refuses (ModFacturacion::RevisarEmisionAceptada: an
// export key whose complement the program does not write, the general
// public's name and RFC, the lines' tax bases), the seal
// certificate, current and issued to the company's RFC (both show their own
// messages), the folder, and what the stock
// switch leaves to do (*existencias). The first failure stops.
Rechazo ValidarGeneracionNota(DocumentoCapturado &doc, QString *serie, PasoExistencias *existencias);

// The preview's checks: the generation's with the issuer's regime and the
// customer's name required, the export key and receptor's regime allowed
// empty, taxes, related CFDI and payment data before the lines (required
// whatever the complement box says) and the quantities, and neither the tax
// bases, the certificate's RFC nor the stock rule.
Rechazo ValidarVistaPreviaNota(DocumentoCapturado &doc, QString *serie);

} // namespace ModNotasCredito
