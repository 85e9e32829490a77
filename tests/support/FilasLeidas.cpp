/*
 * Reads a query through OrigenSql, the report's own data source, and writes each row as upper-case
 * "COLUMN=value" texts that compare alike on both engines.
 */
#include "FilasLeidas.h"

#include "output/OrigenDatos.h"

using namespace Qt::StringLiterals;

namespace FilasLeidas {

QString Texto(const QVariant &valor)
{
    if (valor.isNull())
        return u"<nulo>"_s;
    // Only values not typed as text are normalized, so a text that reads as a number, such as a
    // key "02", stays as written.
    if (const std::optional<Decimal> d = NumeroDeValor(valor); d && valor.typeId() != QMetaType::QString)
        return d->Normalizado().Texto();
    return valor.toString();
}

QList<QStringList> Filas(const QString &sql, const QVariantList &valores)
{
    FilasInforme filas;
    ErrorBD error;
    OrigenSql origen(sql, valores);
    // A failed read gives one row holding the error's text.
    if (!origen.Leer(filas, error))
        return {{error.descripcion()}};
    QList<QStringList> resultado;
    for (const QVariantList &fila : std::as_const(filas.filas)) {
        QStringList celdas;
        for (int i = 0; i < filas.columnas.size(); ++i)
            celdas << filas.columnas.at(i).toUpper() + u'=' + Texto(fila.value(i));
        resultado << celdas;
    }
    return resultado;
}

QString Renglones(const QString &sql, const QVariantList &valores)
{
    QStringList textos;
    // Two rows A=1 B=x and A=2 B=y give "A=1 B=x / A=2 B=y".
    for (const QStringList &f : Filas(sql, valores))
        textos << f.join(u' ');
    return textos.join(QStringLiteral(" / "));
}

} // namespace FilasLeidas
