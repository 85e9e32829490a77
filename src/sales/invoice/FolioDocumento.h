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

// The folio the save takes, inside its transaction on the main connection:
// first the header table is locked against the other saves of documents
// (PostgreSQL cannot lock the largest folio, which has no row; SQLite's save
// already holds the write lock), then the largest folio of the series in it,
// whatever the branch, plus one. Every document save takes this lock first,
// then TICKET, then the concept row, so two saves never wait on each other
// in a circle. 0 with 'error' set when the database failed, the table is no
// document table, or, sending no statement, outside a save.
qint32 TraeFolio(const QString &tabla, const QString &serie, ErrorBD *error = nullptr);

// The folio the next document of the series would take, read without a lock
// and outside any save: what a preview shows. 0 with 'error' on failure.
qint32 SiguienteFolio(const QString &tabla, const QString &serie, ErrorBD *error = nullptr);

} // namespace ModFacturacion
