#pragma once

#include <QMap>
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
