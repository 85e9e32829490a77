/*
 * Turns statement rows and composed report rows into lists of upper-case "COLUMN=value" texts, so
 * that both compare in one QCOMPARE. Texto reads every value through LeerImporte at six decimals
 * where it can, so equal amounts give equal text whatever type the engine returned.
 */
#include "FilasComparadas.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace FilasComparadas {

QString Texto(const QVariant &v)
{
    if (v.isNull())
        return u"<nulo>"_s;
    // A text without a dot is kept as it is, so a key such as "02" keeps its leading zero.
    if (v.typeId() == QMetaType::QString && !v.toString().contains(u'.'))
        return v.toString();
    // Normalizing makes "290.0000" and 290 both read "290"; a value that is not a valid amount
    // falls back to its own text.
    const Decimal numero = ModEstandar::LeerImporte(v, 6);
    return numero.Valido() ? numero.Normalizado().Texto() : v.toString();
}

QList<QStringList> Filas(const QString &sql, const QVariantList &valores, const QStringList &sin)
{
    Consulta q(sql);
    q.NumerosExactos();
    for (const QVariant &v : valores)
        q << v;
    // A failed statement yields one row holding only the error text, which then shows up in the
    // failing comparison.
    if (!q.Ejecutar())
        return {{q.Error().descripcion()}};
    QList<QStringList> filas;
    while (q.Siguiente()) {
        QStringList celdas;
        const QSqlRecord r = q.query().record();
        // Column names are upper-cased before the lookup, so the names in sin must be given in
        // upper case.
        for (int i = 0; i < r.count(); ++i)
            if (!sin.contains(r.fieldName(i).toUpper()))
                celdas << r.fieldName(i).toUpper() + u"="_s + Texto(q.Valor(i));
        filas << celdas;
    }
    return filas;
}

QList<QStringList> Filas(const FilasInforme *t, const QStringList &sin)
{
    QList<QStringList> filas;
    if (!t)
        return filas;
    for (const QVariantList &fila : t->filas) {
        QStringList celdas;
        // A row shorter than the columns gives an invalid value, which reads "<nulo>".
        for (qsizetype i = 0; i < t->columnas.size(); ++i)
            if (!sin.contains(t->columnas.at(i).toUpper()))
                celdas << t->columnas.at(i).toUpper() + u"="_s + Texto(fila.value(i));
        filas << celdas;
    }
    return filas;
}

} // namespace FilasComparadas
