#pragma once

#include <QString>

// Text cleaning applied to names, addresses and descriptions before they are
// stored, printed or written into a CFDI: control characters go, accented
// capitals and typographic signs become their plain forms, blanks collapse.
// Storage binds its values, so nothing here escapes for SQL.
namespace ModEstandar {

QString NormalizarTexto(const QString &texto);

// The same cleaning, but Ñ and the en dash are kept: the taxpayer names that
// the CFDI writers read must stay as the tax authority has them.
QString NormalizarTextoConEnie(const QString &texto);

// Only the blank (U+0020) is trimmed, never tabs or line breaks: padded
// fixed-width values compare as SQL Server compared them, while a text that
// differs in any other character still differs.
QString SinBlancosFinales(const QString &texto);
QString SinBlancosAlrededor(const QString &texto);

} // namespace ModEstandar
