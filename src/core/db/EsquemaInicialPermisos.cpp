/*
 * Sets PRECARGA and PIMPORTACAT to 1 on the administrator's USUARIOS row where they are still
 * NULL, one column at a time: probe that the column exists, count its NULLs, and update only when
 * there are some. A failed probe or statement returns false at once, and any column already
 * granted stays written.
 */
#include "EsquemaInicial.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"

using namespace Qt::StringLiterals;

bool EsquemaInicial::ConcederPermisosAdministrador()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    // The names are joined into the SQL text because a column name cannot be a bound parameter;
    // only the login is bound.
    for (const QString &columna : {u"PRECARGA"_s, u"PIMPORTACAT"_s}) {
        const SondaColumna sonda = dialecto.ProbarColumna(db, u"USUARIOS"_s, columna);
        if (!sonda.ok)
            return false;
        if (!sonda.existe)
            continue;
        // Read first: a start that finds nothing to grant writes nothing.
        Consulta falta(u"SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = ? AND "_s + columna + u" IS NULL"_s);
        falta << LoginAdministrador;
        if (!falta.Ejecutar() || !falta.Siguiente())
            return false;
        if (falta.Valor(0).toInt() == 0)
            continue;
        Consulta concede(u"UPDATE USUARIOS SET "_s + columna + u" = 1 WHERE LOGIN = ? AND "_s + columna +
                         u" IS NULL"_s);
        concede << LoginAdministrador;
        if (!concede.Ejecutar())
            return false;
    }
    return true;
}
