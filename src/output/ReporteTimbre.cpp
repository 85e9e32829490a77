/*
 * Reads a document's stored stamp by series and folio and returns its certifying provider's RFC.
 * It returns empty when the query fails, finds no row or cannot parse the stamp.
 */
#include "ReporteTimbre.h"

#include "core/db/Consulta.h"
#include "pac/ModTimbre.h"

using namespace Qt::StringLiterals;

namespace Reporte {

QString TraeRfcProvCertif(const QString &serie, qint32 folio)
{
    Consulta q(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    q << serie << folio;
    if (!q.Ejecutar() || !q.Siguiente())
        return {};
    ModTimbre::Timbre timbre;
    QString motivo;
    return ModTimbre::LeerTimbre(q.Valor(0).toString(), timbre, motivo) ? timbre.rfcProvCertif : QString();
}

} // namespace Reporte
