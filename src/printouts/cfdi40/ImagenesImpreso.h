#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// The pictures of the printed CFDI that come from the stamp.
namespace ImagenesImpreso {

// The QR of a printed document: the stored picture (IMGCBBPAC) when there is
// one; for a stamped document without it (uuid not empty), the symbol of
// its verification text made now and stored nowhere; otherwise none. Made
// large with whole pixels per module, so that no smoothing blurs a module
// when it is drawn into anchoTwips.
QImage ImagenCBB(const QVariant &imgcbbpac, const QString &serie, int folio, const QString &tabla,
                 const QString &uuid, int anchoTwips);

// The picture enlarged by a whole factor, pixels copied as they are, to at
// least 600 dots per inch over anchoTwips.
QImage SinSuavizado(const QImage &imagen, int anchoTwips);

} // namespace ImagenesImpreso
