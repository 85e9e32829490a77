/*
 * Makes a table's statements of one kind fail by creating a trigger named FALLA that aborts them,
 * in the dialect of the engine behind the main connection, and drops it again. SQLite trigger
 * names are shared by the whole schema, so there a second FALLA is refused until the first is
 * dropped.
 */
#include "FallaPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// The driver name of the main connection picks the dialect; any driver other than QSQLITE gets the
// PostgreSQL form.
bool EnSqlite()
{
    return ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE";
}

} // namespace

bool FallarEnTabla(const QString &tabla, const QString &evento)
{
    return FallarEnTabla(tabla, evento, {});
}

bool FallarEnTabla(const QString &tabla, const QString &evento, const QString &cuando)
{
    // SQLite needs no function: RAISE(ABORT) in the trigger body cancels the statement, and its
    // WHEN takes the condition without parentheses.
    if (EnSqlite())
        return Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + evento + u" ON "_s + tabla +
                        (cuando.isEmpty() ? QString() : u" WHEN "_s + cuando) +
                        u" BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    // PostgreSQL runs a trigger through a function; CREATE OR REPLACE lets every call reuse the
    // one FALLA function.
    return Ejecutar(u"CREATE OR REPLACE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN "
                    u"RAISE EXCEPTION 'falla de prueba'; END $$ LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + evento + u" ON "_s + tabla + u" FOR EACH ROW "_s +
                    (cuando.isEmpty() ? QString() : u"WHEN ("_s + cuando + u") "_s) + u"EXECUTE FUNCTION FALLA()"_s);
}

bool QuitarFallaEnTabla(const QString &tabla)
{
    // A PostgreSQL trigger belongs to its table, so its DROP must name the table.
    return Ejecutar(EnSqlite() ? u"DROP TRIGGER FALLA"_s : u"DROP TRIGGER FALLA ON "_s + tabla);
}
