/*
 * Builds the text of single-row INSERT and UPDATE statements from a table and its column list,
 * with one "?" per column in list order.
 */
#include "Sentencias.h"

using namespace Qt::StringLiterals;

namespace Sentencias {

QString Insertar(const QString &tabla, const QStringList &columnas)
{
    // Two columns give "(a, b) VALUES (?, ?)".
    return u"INSERT INTO "_s + tabla + u" ("_s + columnas.join(u", "_s) + u") VALUES ("_s +
           QStringList(columnas.size(), u"?"_s).join(u", "_s) + u')';
}

QString Actualizar(const QString &tabla, const QStringList &columnas)
{
    QStringList asignaciones;
    for (const QString &columna : columnas)
        asignaciones << columna + u" = ?"_s;
    return u"UPDATE "_s + tabla + u" SET "_s + asignaciones.join(u", "_s);
}

} // namespace Sentencias
