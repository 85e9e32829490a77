#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A sheet of a workbook a test writes: its rows, the heading first. A
// number is written as a number, a text as a text; an invalid value or an
// empty text leaves the cell out, as spreadsheet programs do.
struct HojaPrueba {
    QString nombre;
    QList<QVariantList> filas;
};

// A sheet of a heading and its rows.
HojaPrueba Hoja(const QString &nombre, const QStringList &cabecera, const QList<QVariantList> &filas);

// Writes an .xlsx with libxlsxwriter; memoriaConstante writes its texts
// inline, as large workbooks are written.
bool EscribirXlsx(const QString &ruta, const QList<HojaPrueba> &hojas, bool memoriaConstante = false);

// Writes an .xls (Excel 97-2003) with Debian's python3-xlwt, as spreadsheet
// programs write one: a text of more than 8,224 bytes runs on across the
// file's records. False, with what the writer said in *error, on failure.
bool EscribirXls(const QString &ruta, const QList<HojaPrueba> &hojas, QString *error = nullptr);

Q_DECLARE_METATYPE(HojaPrueba)
