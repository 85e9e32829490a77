#pragma once

#include "ComprobanteCfdi40.h"

#include "core/base/ErrorBD.h"

#include <QString>

// The tree a save built its original string from, kept for the XML file the
// same save writes right after the commit. Reading the document again gives
// that very tree while nothing the string holds has changed, and the XML must
// carry what was sealed: the tree is taken only when the stored row still
// holds the same string and certificate number and no stamp, and only once.
namespace CadenaRecordada {

// After the string is stored; replaces what was kept before.
void Recordar(const QString &serie, int folio, bool conPagos, const ComprobanteCfdi40::Lectura &lectura,
              const QString &cadena);

// The file's tree of this document from the kept one, with the stored seal
// and the certificate read now, in lectura (tomada true). Whatever the
// answer, nothing stays kept for this document. False only when a read
// failed, with the reason in error, as the full reading would report it.
[[nodiscard]] bool Tomar(const QString &serie, int folio, bool conPagos, ComprobanteCfdi40::Lectura &lectura,
                         bool &tomada, ErrorBD &error);

void Olvidar();

} // namespace CadenaRecordada
