#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "PasosEsquema.h"

#include <QDebug>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ModEstandar {

// The article browser searches code and description by prefix at every
// keystroke, joins the stock of one warehouse by code, and the article
// editor reads an article's taxes by its ID. Each engine answers a prefix
// LIKE from an index only in its own form: SQLite from the column's NOCASE
// index (the column's own collation), PostgreSQL from an index on the
// upper-cased text in byte order ("C"), which is how the browser writes the
// condition there.
void CrearIndicesArticulos()
{
    const QSqlDatabase db = ConexionPrincipal();
    QStringList sentencias;
    if (Dialecto::De(db).motor() == Motor::SQLite) {
        sentencias << u"CREATE INDEX IF NOT EXISTS IX_ARTICULOS_ARTICULO ON ARTICULOS (ARTICULO)"_s
                   << u"CREATE INDEX IF NOT EXISTS IX_ARTICULOS_DESCRIPCION ON ARTICULOS (DESCRIPCION)"_s;
    } else {
        sentencias << u"CREATE INDEX IF NOT EXISTS IX_ARTICULOS_ARTICULO ON ARTICULOS "
                      u"((UPPER(CAST(ARTICULO AS TEXT)) COLLATE \"C\"))"_s
                   << u"CREATE INDEX IF NOT EXISTS IX_ARTICULOS_DESCRIPCION ON ARTICULOS "
                      u"((UPPER(CAST(DESCRIPCION AS TEXT)) COLLATE \"C\"))"_s;
    }
    sentencias << u"CREATE INDEX IF NOT EXISTS IX_EXISTENCIAS_ALMACEN_ARTICULO ON EXISTENCIAS (ALMACEN, ARTICULO)"_s
               << u"CREATE INDEX IF NOT EXISTS IX_UBICACIONES_UBICACION ON UBICACIONES (UBICACION)"_s
               << u"CREATE INDEX IF NOT EXISTS IX_IMPUESTOS_ARTICULOS_IDARTICULO ON IMPUESTOS_ARTICULOS (IDARTICULO)"_s;
    // Each index on its own: a table still missing (the taxes' table comes
    // with a later step on an old database) leaves the others in place.
    for (const QString &sql : sentencias) {
        Consulta q(db, sql);
        if (!q.Ejecutar())
            qWarning().noquote() << "Indice no creado:" << q.Error().descripcion();
    }
}

} // namespace ModEstandar
