#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// What a query reads, as a test compares it on both engines.
namespace FilasLeidas {

// A value as text: amounts by value (1.50 reads 1.5 on both engines), NULL
// as "<nulo>".
QString Texto(const QVariant &valor);

// The rows of a query on the main connection as "COLUMN=value", columns
// upper case; one row with the error's text when it fails.
QList<QStringList> Filas(const QString &sql, const QVariantList &valores = {});

// The same rows in one line: the columns of a row joined by a blank, the
// rows by " / ".
QString Renglones(const QString &sql, const QVariantList &valores = {});

} // namespace FilasLeidas
