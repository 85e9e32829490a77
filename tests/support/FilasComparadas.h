#pragma once

#include "output/OrigenDatos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Rows as "COLUMN=value" texts, so that what a save stored and what was
// composed compare in one QCOMPARE whatever the engine gave each value.
namespace FilasComparadas {

// A value as text: numbers by value, whether stored or bound as text with
// their decimals ("290.0000" and 290 read alike); keys such as "02" as they
// are.
QString Texto(const QVariant &v);

// The rows of a statement, "COLUMN=value" each, the columns left out apart.
QList<QStringList> Filas(const QString &sql, const QVariantList &valores = {}, const QStringList &sin = {});

// The same of composed rows.
QList<QStringList> Filas(const FilasInforme *t, const QStringList &sin = {});

} // namespace FilasComparadas
