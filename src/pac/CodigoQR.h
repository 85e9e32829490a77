#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// QR symbols of the verification texts printed on stamped documents.
namespace CodigoQR {

// The symbol of the text's bytes (ISO-8859-1, the QR byte mode's own
// character set; characters outside it become "?") at error-correction
// level M, one module as four pixels with the standard four-module quiet
// zone. A null image when the text does not fit a symbol.
QImage Imagen(const QString &texto);

// The same symbol as the bytes of a Windows bitmap file; empty on failure.
QByteArray Bmp(const QString &texto);

} // namespace CodigoQR
