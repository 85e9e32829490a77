/*
 * Keeps a record in a table ESCRITURAS: each row written to a chosen table adds a line there,
 * through triggers that Vigilar creates for SQLite or PostgreSQL. A test reads the order of the
 * writes back with Lineas and can mix in its own markers with Anotar.
 */
#include "BitacoraEscrituras.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace BitacoraEscrituras {

bool Vigilar(const QList<Vigilada> &vigiladas)
{
    const bool sqlite = ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE";
    // N grows with every insert, so ordering by it gives the order in which the lines were
    // written.
    if (!Ejecutar(sqlite ? u"CREATE TABLE ESCRITURAS (N INTEGER PRIMARY KEY AUTOINCREMENT, LINEA VARCHAR(120))"_s
                         : u"CREATE TABLE ESCRITURAS (N SERIAL PRIMARY KEY, LINEA VARCHAR(120))"_s))
        return false;
    for (const Vigilada &v : vigiladas) {
        // One trigger per table and event, such as ESCRIBE_EXISTENCIAS_UPDATE.
        const QString nombre = u"ESCRIBE_"_s + v.tabla + u"_"_s + v.evento;
        const QString insertar = u"INSERT INTO ESCRITURAS (LINEA) VALUES ("_s + v.linea + u");"_s;
        const bool hecho =
            sqlite ? Ejecutar(u"CREATE TRIGGER "_s + nombre + u" AFTER "_s + v.evento + u" ON "_s + v.tabla +
                              u" BEGIN "_s + insertar + u" END"_s)
                   : Ejecutar(u"CREATE FUNCTION "_s + nombre + u"() RETURNS trigger AS $$ BEGIN "_s + insertar +
                              u" RETURN NEW; END $$ LANGUAGE plpgsql"_s) &&
                         Ejecutar(u"CREATE TRIGGER "_s + nombre + u" AFTER "_s + v.evento + u" ON "_s + v.tabla +
                                  u" FOR EACH ROW EXECUTE FUNCTION "_s + nombre + u"()"_s);
        // Stops at the first failure; whatever was created before it stays.
        if (!hecho)
            return false;
    }
    return true;
}

QList<Vigilada> Existencias()
{
    return {{u"EXISTENCIAS"_s, u"INSERT"_s, u"'ALTA ' || NEW.ALMACEN || ' ' || NEW.ARTICULO"_s},
            {u"EXISTENCIAS"_s, u"UPDATE"_s, u"'EXISTENCIA ' || NEW.ALMACEN || ' ' || NEW.ARTICULO"_s}};
}

bool Anotar(const QString &linea)
{
    return Ejecutar(u"INSERT INTO ESCRITURAS (LINEA) VALUES (?)"_s, {linea});
}

QStringList Lineas()
{
    return Textos(u"SELECT LINEA FROM ESCRITURAS ORDER BY N"_s);
}

} // namespace BitacoraEscrituras
