#pragma once

#include "ComprobanteCfdi40.h"

#include "core/base/ErrorBD.h"

#include <QDateTime>
#include <QString>

namespace Mod_Cadena_40 {

// Builds the original string of a saved invoice or note and stores it in
// its DATOSELECTRONICA row (a new row "A", an existing one "C"), and gives
// the document its DATOS_RESPONSE row when it has none. Runs inside the
// caller's save transaction and writes nothing when it fails: the reason is
// left in *error and the caller rolls back. A stamped document keeps its
// string. With arbol, the tree the string was built from and the string go
// there, for the XML file of the same save (GenerarYTimbrarCFDI40).
[[nodiscard]] bool GenerarCadenaOriginal40(const QString &serie, int folio, ErrorBD *error = nullptr,
                                           ComprobanteCfdi40::Lectura *arbol = nullptr);

// The document's new DATOSELECTRONICA row "A", with its string and
// certificate number and nothing sealed or stamped yet; ahora is the
// server's time.
[[nodiscard]] bool InsertarElectronicos(const QString &serie, int folio, const QString &cadena,
                                        const QString &noCertificado, const QDateTime &ahora, ErrorBD &error);

// The string alone, as it would be stored.
[[nodiscard]] bool CadenaOriginal40(const QString &serie, int folio, QString &cadena, ErrorBD &error);

// Builds the original string of a saved payment receipt (the payment
// concept and, for "CRPagos2.0", the Pagos 2.0 complement) and stores it in
// a new DATOSELECTRONICA row "A", adding its DATOS_RESPONSE row when it has
// none. A receipt that already has its row keeps it untouched. Runs inside
// the caller's save transaction; false, with the reason in *error, when it
// could not. With arbol, as GenerarCadenaOriginal40; a receipt that kept its
// row leaves arbol without a string.
[[nodiscard]] bool GenerarCadenaOriginalPago40(const QString &serie, int folio, ErrorBD *error = nullptr,
                                               ComprobanteCfdi40::Lectura *arbol = nullptr);

// Seals, inside the same save transaction, the string that
// GenerarCadenaOriginal40 or GenerarCadenaOriginalPago40 just stored from
// arbol, without reading it back (ELECTRONICA::SellarCadenaDocumento). The
// seal stays in arbol.sello, and the file of the save then needs no read of
// the string either. With no string in arbol, the stored one is sealed.
[[nodiscard]] bool SellarCadena40(const QString &serie, int folio, ComprobanteCfdi40::Lectura &arbol,
                                  ErrorBD *error = nullptr);

// The receipt's string alone, as it would be stored.
[[nodiscard]] bool CadenaOriginalPago40(const QString &serie, int folio, QString &cadena, ErrorBD &error);

} // namespace Mod_Cadena_40
