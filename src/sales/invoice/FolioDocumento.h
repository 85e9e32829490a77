#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <optional>

// The folio a document takes, for every window that issues documents (the
// invoice window, the credit notes, the quotes).
//
// A series is one sequence across branches: the lines, taxes and electronic
// data of a document carry its series and folio but no branch, so two
// branches' documents of one series and folio would share them.
namespace ModFacturacion {

// The header and line tables of a document kind as the windows name it
// ("Factura", "Factura Global", "Nota de Crédito", "Cotizaciones", "Nota de
// Cargo", "Nota de Descuento", "Recibo de Pago"); none for any other text.
struct TablasDocumento {
    QString documento;
    QString detalle;
};
std::optional<TablasDocumento> TablasDe(const QString &cmbDocumento);

// The header table's name as the statements write it, when it is one of
// the documents' (letter case ignored); none otherwise.
std::optional<QString> TablaDocumentoConocida(const QString &tabla);

inline const QString MensajeSinCertificado = QStringLiteral("No hay Certificado de Sellos Digitales Cargado");

// Whether the settings row that names the seal certificate exists; none
// after a failure. A save that finds none shows MensajeSinCertificado and
// does not begin.
std::optional<bool> CertificadoCargado(ErrorBD *error = nullptr);

// The order in which every document save takes its locks (the invoice and
// its basic path, the global invoice, the credit note, the payment receipt,
// the ticket and its cancellation, the quote, the customer's payment at the
// cash box, the purchase register, the supplier's payment and their
// cancellations), so that two saves never wait on each other in a circle,
// which PostgreSQL ends by failing one of them:
//  1. the header table or row, with the folio (TraeFolio);
//  2. TICKET, when the save writes tickets;
//  3. the customer's row (the receptor's regime, balances);
//  4. the movement concept's row (Zorvat::TraerFolioConcepto);
//  5. the article rows, when a cost step goes with the stock;
//  6. the EXISTENCIAS table, only to make a missing stock row;
//  7. the stock rows, in the articles' order;
//  8. other balances: the purchase registers a supplier's payment changes,
//     then the supplier's row (Zorvat::ActualizarSaldoProveedor), last.
// ModInventario::MoverExistencias takes 5 to 7; the save takes the earlier
// ones before it calls it. A save that needs a lock earlier in the list than
// one it holds is reordered, never retried.

// The folio the save takes, inside its transaction on the main connection:
// the header table is locked against the other saves of documents
// (PostgreSQL cannot lock the largest folio, which has no row; SQLite's save
// already holds the write lock), then the largest folio of the series in it,
// whatever the branch, plus one. The first lock of the order above. 0 with
// 'error' set when the database failed, the table is no document table, or,
// sending no statement, outside a save.
qint32 TraeFolio(const QString &tabla, const QString &serie, ErrorBD *error = nullptr);

// The folio the next document of the series would take, read without a lock
// and outside any save: what a preview shows. 0 with 'error' on failure.
qint32 SiguienteFolio(const QString &tabla, const QString &serie, ErrorBD *error = nullptr);

} // namespace ModFacturacion
