#pragma once

#include <QString>

class QComboBox;

// The catalog combo boxes show each entry as one text: the key, " - " and the
// description ("601 - General de Ley Personas Morales"), or, for the
// cancellation reasons, the key, a blank and the description ("02 Comprobante
// emitido con errores sin relación"). The key lives only in that text; items
// carry no data. An editable combo box stands for the old drop-down and simple
// combos, a non-editable one for the drop-down list. Every comparison is exact
// (letter case counts). Selecting an entry sets the current index, so the
// combo's currentIndexChanged runs, as for a pick by the user, whenever the
// index changes.
namespace Mod_Helper_Pagos20 {

// The key of a text: with longitud -1 the part before the first delimitador,
// trimmed (the whole text trimmed when the delimiter does not occur); with
// longitud n >= 0 the first n characters, or "" when the text is shorter.
// The empty text gives "".
QString ObtenerClaveTexto(const QString &texto, const QString &delimitador, qint16 longitud = -1);
// ObtenerClaveTexto of the combo's current text.
QString ObtenerClaveCombo(const QComboBox *combo, const QString &delimitador, qint16 longitud = -1);
// With longitud -1 the text before the first blank, untrimmed, or "" when the
// text has no blank; with n >= 0 as ObtenerClaveTexto.
QString ObtenerClaveComboEspacio(const QComboBox *combo, qint16 longitud = -1);

// Selects the first non-empty entry whose part before the delimiter, or whose
// part after the last delimiter (each trimmed), equals the key. An entry
// without the delimiter is matched by its whole trimmed text and by the key
// part of the last entry before it that had one ("" when none had).
// Without a match, or with a longitud other than -1, nothing changes.
void SeleccionarClaveCombo(QComboBox *combo, const QString &clave, const QString &delimitador,
                           qint16 longitud = -1);
// A combo with entries: the non-editable one selects the entry of exactly that
// text (nothing when none); the editable one gets the text, selecting the
// entry of that text when there is one. A combo without entries is left alone.
void SeleccionarTextoCombo(QComboBox *combo, const QString &texto);
// Selects the first entry whose text before its first blank equals the key;
// an entry without a blank counts with the key of the entry before it ("" for
// the first). An editable combo without entries gets the key as its text.
// Without a match, or with a longitud other than -1, nothing changes.
void SeleccionarClaveComboEspacio(QComboBox *combo, const QString &clave, qint16 longitud = -1);

// Whether a related document of a payment with that ObjetoImpDR (its key,
// or a combo's text cut at the dash) carries its taxes in the CFDI: only
// "02" writes ImpuestosDR, and the payment's taxes and totals, its stored
// rows and its printout hold only what its documents carry.
bool DesglosaImpuestos(const QString &objetoImpDR);

} // namespace Mod_Helper_Pagos20
