#pragma once

#include <QString>
#include <QtGlobal>

namespace Reporte {

// The certifying provider's RFC of the document's stored stamp, read as
// the stamp it is (its namespace, whatever its prefix); empty when the
// document has no stamp or one that cannot be read.
QString TraeRfcProvCertif(const QString &serie, qint32 folio);

} // namespace Reporte
