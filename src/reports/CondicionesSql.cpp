/*
 * Collects WHERE pieces with their marker values in matching order, and runs a report statement
 * with those values bound in that order.
 */
#include "CondicionesSql.h"

#include "core/db/Consulta.h"

using namespace Qt::StringLiterals;

void CondicionesSql::Agregar(const QString &parte, const QVariantList &valores)
{
    m_partes << parte;
    m_valores << valores;
}

void CondicionesSql::Dias(const QString &columna, const QDate &desde, const QDate &hasta)
{
    // The day after hasta is an exclusive bound, so every time of day on hasta stays inside.
    Agregar(columna + u" >= ? AND "_s + columna + u" < ?"_s, {desde, hasta.addDays(1)});
}

QString CondicionesSql::Texto() const
{
    return m_partes.isEmpty() ? QString() : u" WHERE "_s + m_partes.join(u" AND "_s);
}

bool CorrerReporte(Consulta &q, const QVariantList &valores, ErrorBD &error)
{
    q.NumerosExactos();
    for (const QVariant &v : valores)
        q << v;
    return q.Ejecutar() || q.Fallo(&error);
}
