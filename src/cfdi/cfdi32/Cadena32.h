#pragma once

#include "cfdi/cfdi40/ComprobanteCfdi40.h"
#include "core/base/ErrorBD.h"

#include <QString>

// The original strings of CFDI 3.2 and 3.0 documents (3.0 for one dated
// 2011 or earlier), one builder per kind, stored in a new DATOSELECTRONICA
// row "A" for the sealing routine (GenerarSelloDocumento) to seal. A
// document that already has its row keeps it untouched. The string comes
// from the tree the file is written from. False, with the reason in *error
// and nothing stored: a series of another kind, a value the version
// requires missing, no certificate number (VARSIS.CERTIFICADO, or the
// series' active APROBACION row for discount and debit notes), a failed
// statement.
// With arbol, the tree and the string stored go there, for the file of the
// same save (Mod_ArchivoXML_32::EscribirDeArbol); a document that kept its
// row leaves arbol without a string.
namespace ELECTRONICA {

[[nodiscard]] bool GenerarCadenaOriginal32(const QString &serie, int folio, ErrorBD *error = nullptr,
                                           ComprobanteCfdi40::Lectura *arbol = nullptr);
[[nodiscard]] bool GenerarCadenaOriginalNotaCredito32(const QString &serie, int folio,
                                                      ErrorBD *error = nullptr,
                                                      ComprobanteCfdi40::Lectura *arbol = nullptr);
[[nodiscard]] bool GenerarCadenaOriginalNotaDescuento32(const QString &serie, int folio,
                                                        ErrorBD *error = nullptr,
                                                        ComprobanteCfdi40::Lectura *arbol = nullptr);
[[nodiscard]] bool GenerarCadenaOriginalNotaCargo32(const QString &serie, int folio, ErrorBD *error = nullptr,
                                                    ComprobanteCfdi40::Lectura *arbol = nullptr);

} // namespace ELECTRONICA
