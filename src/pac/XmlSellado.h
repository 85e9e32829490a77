#pragma once

#include <QString>

namespace Mod_MultiPac {

// Makes the file at ruta the sealed XML of the document before a stamping
// sends it. A copy kept at an earlier send is the document as it was
// sealed: while it carries the stored seal it is what goes, written back over
// a file built since. Without one, a file that is what the document's rows
// write now is sent only when its original string is still the stored one
// (rows or settings changed after the seal give a document the PAC refuses);
// what is sent is kept as the copy for the next tries. False, with the
// reason in motivo, when the document must not be sent.
[[nodiscard]] bool PrepararXmlSellado(const QString &ruta, const QString &serie, int folio, QString &motivo);

} // namespace Mod_MultiPac
