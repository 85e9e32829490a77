#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

// Reads back a workbook the catalog export wrote: each cell of its first
// sheet with its value and look, taken from the file's XML parts.

// A cell of the sheet as one line: its value ("'" text from the shared
// strings, "#" number, nothing when blank) and its font and alignment.
struct Hoja {
    QMap<QString, QString> celdas; // "A1" -> "'texto | negrita 9 FF000000"
    QSet<int> filas;               // the rows that hold any cell
    QString error;
};

Hoja LeerHoja(const QString &libro);

// How the catalog export draws its cells, as a Hoja line ends: the title
// lines, the column headings and the data.
inline const QString EstiloTitulo = QStringLiteral(" | negrita 9 FF000000");
inline const QString EstiloEncabezado = QStringLiteral(" | negrita 9 FFFF0000 centerContinuous");
inline const QString EstiloDato = QStringLiteral(" | 8");

// The cells whose line differs from the expected one, each as "A1 found
// <> expected"; empty when all agree.
QStringList CeldasDistintas(const Hoja &hoja, const QList<QPair<QString, QString>> &esperadas);
