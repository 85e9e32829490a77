/*
 * Turns a FilaInicial into a positional INSERT with its bindings: SentenciaInsertar and Valores
 * walk valores in the same order, so the n-th ? binds the n-th pair's value.
 */
#include "EsquemaInicial.h"

QString FilaInicial::SentenciaInsertar() const
{
    QStringList columnas;
    QStringList marcas;
    for (const auto &valor : valores) {
        columnas << valor.first;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariantList FilaInicial::Valores() const
{
    QVariantList lista;
    for (const auto &valor : valores)
        lista << valor.second;
    return lista;
}
