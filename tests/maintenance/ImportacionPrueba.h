#pragma once

#include "maintenance/ModImportacion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The imports' tests: a workbook of one sheet written from rows given by
// heading, and the stored rows read back alike on both engines.

// Writes the sheet with the headings (the import's own when empty) and one
// row per map, each cell under its heading; a heading a map lacks leaves
// the cell empty. An .xls when the path ends so, else an .xlsx.
bool EscribirLibro(const QString &ruta, const QString &hoja, const QList<QVariantMap> &filas,
                   const QStringList &encabezados);
bool EscribirLibro(const QString &ruta, ModImportacion::Catalogo catalogo, const QList<QVariantMap> &filas);

// Puts 'texto' in the place of the cell that holds 'marca' in a workbook
// EscribirLibro wrote: a cell longer than any spreadsheet writer takes
// (32,767 characters).
bool AgrandarCelda(const QString &ruta, const QString &marca, const QString &texto);

// The schema the imports write into: the article columns later start steps
// add, and the article indexes.
bool EsquemaImportacion();

// A stored column read as text: NULL as "<nulo>", amounts without trailing
// zeros (the engines keep them differently).
QString Columna(const QString &tabla, const QString &columna, qint32 id);

// The columns of the row whose stored text differs from the expected one,
// each as "COLUMNA: found <> expected"; empty when all agree.
QString ColumnasDistintas(const QString &tabla, qint32 id, const QVariantMap &esperadas);
