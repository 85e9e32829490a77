/*
 * Collects the documents with cancellation code "211" or "214" and passes each to the status-query
 * hook in "MASIVO" mode, stopping at the first that finds no connection.
 */
#include "PendientesCancelacion.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "core/db/Consulta.h"
#include "pac/ModPAC.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace PendientesCancelacion {

bool Actualizar(const Consulta &consulta, int &consultados, ErrorBD &error)
{
    error = {};
    consultados = 0;
    // With no hook nothing is read, and the result is true with 0 documents queried.
    if (!consulta)
        return true;
    // Read whole first: each query updates these rows.
    QList<QPair<QString, int>> documentos;
    ::Consulta q(u"SELECT SERIE, FOLIO FROM DATOSELECTRONICA WHERE TRIM(CODIGOCANCELACION) IN (?, ?) "
                 u"ORDER BY SERIE, FOLIO"_s);
    q << u"211"_s << u"214"_s;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente())
        documentos.append({q.Valor(0).toString(), q.Valor(1).toInt()});
    for (const auto &[serie, folio] : documentos) {
        // MensajePAC is cleared first, so a no-connection text left by an earlier document cannot
        // stop the loop. The loop stops only when this query fails and sets that text; the
        // function still returns true.
        ModPAC::MensajePAC.clear();
        ++consultados;
        if (!consulta(serie, folio, u"MASIVO"_s) &&
            ModPAC::MensajePAC == ModConsultaCancelacionSAT::TextoSinConexion)
            break;
    }
    return true;
}

} // namespace PendientesCancelacion
