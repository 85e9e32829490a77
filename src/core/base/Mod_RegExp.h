#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Checks of what a user typed against a regular expression, with the box
// painted by the result.
namespace Mod_RegExp {

// An e-mail address, for every window that asks for one. Searched anywhere
// in the text, \w being ASCII. It is the usual
// "\w+([\.-]?\w+)*@\w+([\.-]?\w+)*(\.\w{2,3})+" with each optional
// separator made mandatory, which accepts the same texts: written the usual
// way, a long last part ("empresa.comercializadoradelnorte") sends the
// search into so much backtracking that the engine gives up, and a good
// address is refused.
inline const QString PatronCorreo = QStringLiteral(R"(\w+([.-]\w+)*@\w+([.-]\w+)*(\.\w{2,3})+)");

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
