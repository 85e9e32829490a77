#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The expiry of the stored seal certificate, checked before a document is
// saved or previewed.
namespace ModEstandar {

// True when the document must not go on: the stored certificate is missing,
// unreadable or expired. Warns, and returns false, from VARSIS's
// LIMITEDIAARCHIVO days before the expiry.
bool ValidarVigenciaCertificado();

// True when the document must not go on: the stored certificate was issued
// to another RFC than the company's (VARSIS.RFC), and the provider would
// refuse every document it sealed. Shows which two RFCs differ; a settings
// row that cannot be read stops the document too, after its error.
bool ValidarRFCCertificado();

// The certificate's notAfter; invalid (earlier than any date) after its
// message when the file is not a certificate.
QDateTime FechaVencimientoCertificado(const QString &rutaCertificado);

// The date of the first ten characters ("yyyy-mm-dd"); invalid after its
// message when they are not a date.
QDate ConvertirFechaCertificado(const QString &texto);

} // namespace ModEstandar
