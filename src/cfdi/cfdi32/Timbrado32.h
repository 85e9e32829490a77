#pragma once

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

// Writing a CFDI 3.2 or 3.0 document and having it stamped: the file is
// written, then sent; once stamped, the same path is written again with the
// stamp and that copy is kept as issued (XMLEMITIDO).
namespace ARCHIVOXML {

// The stamping call of these versions: true once the stamp is stored, else
// false with the provider's word, if any, in motivo. The program's start
// (RegistroPac) makes it ask ATEB with no SOAP action and no address, so no
// request leaves and nothing is stamped; tests put a stand-in in its place.
// Empty, nothing is stamped.
using Timbrador = std::function<bool(const QString &ruta, const QString &serie, int folio, QString &motivo)>;
extern Timbrador Timbrar32;

// Each kind's writer: the file into archivo (trimmed) or, when blank, the
// series' folder, then the stamping. False with the reason in *error: the
// file could not be written (nothing is), it was not stamped (the file
// stays unstamped), or the stamped copy could not be kept or written.
bool GenerarYTimbrarFactura32(const QString &serie, int folio, const QString &archivo,
                              QString *ruta = nullptr, ErrorBD *error = nullptr);
bool GenerarYTimbrarNotaCredito32(const QString &serie, int folio, const QString &archivo,
                                  QString *ruta = nullptr, ErrorBD *error = nullptr);
bool GenerarYTimbrarNotaDescuento32(const QString &serie, int folio, const QString &archivo,
                                    QString *ruta = nullptr, ErrorBD *error = nullptr);
bool GenerarYTimbrarNotaCargo32(const QString &serie, int folio, const QString &archivo,
                                QString *ruta = nullptr, ErrorBD *error = nullptr);

} // namespace ARCHIVOXML
