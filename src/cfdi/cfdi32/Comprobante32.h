#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"

// The tree of one stored CFDI 3.2 or 3.0 invoice or note (3.0 for a
// document dated 2011 or earlier), read from its rows: the XML file and its
// original string are both written from it, so the seal made over the one
// always verifies over the other.
namespace Comprobante32 {

inline const QString Ns = QStringLiteral("http://www.sat.gob.mx/cfd/3");

// "3.2" when the year of the date is after 2011, else "3.0".
QString Version(const QVariant &fecha);

// The date the file carries: the one of a stored string that opens
// "||3.2|" or "||3.0|", else the document's own.
QString FechaDelDocumento(const QString &cadenaGuardada, const QVariant &fecha);

// The currency as every kind writes it: TipoCambio and Moneda (Moneda empty
// when the document has none).
void Moneda(const QVariant &moneda, const QVariant &tipoCambio, QString &tipoCambioTexto, QString &monedaTexto);

// The payment method: its digits and commas when it has a digit, its
// cleaned text otherwise.
QString MetodoDePago(const QVariant &metodo);

// A customs date stored as ISO or as dd/mm/yyyy, as yyyy-MM-dd; empty when
// it is neither.
QString FechaAduana(const QVariant &fecha);

// A value through the chain of names and addresses: normalised, Ñ as ñ,
// blanks around it removed.
QString Texto(const QVariant &v);

// Discount and debit notes take their certificate number from the series'
// active APROBACION row, the other kinds from VARSIS.
bool CertificadoDeAprobacion(const QString &tablaDocumento);

// For the file (Para::Archivo): the date of the stored string, the stored
// seal checked against the tree's string, the certificate of the stored
// number, the stored stamp and the addenda. For the string (Para::Cadena):
// the document's own date, no seal, and the certificate number the new
// electronic row takes into lectura.noCertificado (VARSIS.CERTIFICADO, or
// the series' active APROBACION row for discount and debit notes).
// False with the reason in error: a statement that failed, or a refusal
// (unknown series, no such document or two of them, a required value
// missing, a customs date that cannot be read, a bad addenda name, no
// certificate of the stored number, a stored seal that does not verify, no
// active APROBACION row).
[[nodiscard]] bool Leer(const QString &serie, int folio, ComprobanteCfdi40::Para para,
                        ComprobanteCfdi40::Lectura &lectura, ErrorBD &error);
// A tree read for the string (Para::Cadena) and then sealed becomes the
// file's without reading the rows again: the certificate of its number, the
// seal, the addenda and the series' folder put in. False with the reason.
[[nodiscard]] bool Completar(const QString &serie, int folio, ComprobanteCfdi40::Lectura &lectura,
                             const QString &sello, ErrorBD &error);
// Leer for the file, in the shape of the writers' readers.
[[nodiscard]] bool LeerArchivo(const QString &serie, int folio, ComprobanteCfdi40::Lectura &lectura, ErrorBD &error);

} // namespace Comprobante32
