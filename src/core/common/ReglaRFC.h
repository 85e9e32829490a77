#pragma once

#include <QString>

class QLineEdit;
class QRadioButton;

// The tax ID rule of the customer and supplier editors: its shape, the box
// that shows a refusal, and the tax authority's two generic tax IDs offered
// as options beside the box.
namespace ReglaRFC {

// The tax authority's generic tax IDs for a national and a foreign counterpart.
inline const QString RFCNacional = QStringLiteral("XAXX010101000");
inline const QString RFCExtranjero = QStringLiteral("XEXX010101000");

// True when the text has the shape of an RFC: 12 characters (legal person)
// with 3 letters, or 13 (natural person) with 4, then 6 digits, then 3
// letters or digits. Ñ and & count as letters; only upper case passes; the
// text is taken as it is, untrimmed.
bool ConForma(const QString &rfc);

// The editors' ConfiguraRFC: true when cadena is NOT an RFC, after painting
// the box light yellow, warning and giving it the focus; false when it is,
// after painting the box white.
bool ConfiguraRFC(QLineEdit *caja, const QString &cadena);

// The "RFC Genérico" options of a box: a click on an option writes its
// generic tax ID into the box; leaving the box with any other text clears
// both options. The options start cleared.
void EnlazarGenericos(QLineEdit *caja, QRadioButton *nacional, QRadioButton *extranjero);

} // namespace ReglaRFC
