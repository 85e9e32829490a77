#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Checks of what a user typed against a regular expression, with the box
// painted by the result.
namespace Mod_RegExp {

// Position of the CFDI folio fiscal (UUID) in Patrones.
inline constexpr int PatronUUID = 20;

// The validation patterns, by position; empty until InicializarPatrones.
inline QStringList Patrones;

void InicializarPatrones();

// True when the text is empty or the pattern is found in it (a search, as
// the pattern's own anchors decide; letter case counts). "$" matches only at
// the very end, so a trailing line break does not pass for the end of the
// text. An invalid pattern matches nothing.
bool CumplePatron(const QString &patron, const QString &texto);

// CumplePatron on the box's text; paints the box white when it passes and
// light yellow when it does not. Reads a line edit's or a combo box's text.
bool ValidarControlPatron(QWidget *control, const QString &patron);

} // namespace Mod_RegExp
