#include "ModVentaMostradorFolios.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace ModVentaMostrador {

qint32 TraeFolioTicket(ErrorBD *error)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    if (Transaccion::Profundidad(db) == 0) {
        Anotar(error, ErrorBD::Rechazo(u"El folio del ticket se toma sólo dentro de la operación que lo guarda"_s));
        return 0;
    }
    // The largest folio has no row to lock: the table's lock holds back the
    // other writers of tickets until this save ends (SQLite's save already
    // holds the write lock).
    if (!Transaccion::BloquearTabla(u"TICKET"_s, error, db))
        return 0;
    Consulta q(db, u"SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM TICKET"_s);
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return 0;
    }
    return q.Siguiente() ? q.Valor(0).toInt() : 1;
}

} // namespace ModVentaMostrador
