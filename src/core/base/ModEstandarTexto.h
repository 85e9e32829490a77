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

} // namespace ModEstandar
