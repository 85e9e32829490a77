#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// The spreadsheet export that the catalog browsers share: one table, the
// columns its browser lists, into a new .xlsx workbook.
namespace ModEstandar {

// What the browser fills just before the export: the table and its columns
// in the order they go into the sheet.
inline QString TablaExportar;
inline QStringList CamposExportar;
inline int NumCamposExportar = 0;

// Empties the column list before a browser fills it.
void InicializaArregloExportar();

// Writes the first NumCamposExportar names of CamposExportar of the table
// into the workbook at ruta and reports the outcome in a message box. Names
// are checked before any statement runs; the workbook replaces the target
// only once it is complete.
void ExportaCatalogoExcel(const QString &tabla, const QString &ruta);

// The path the user chose, with ".xlsx" ensured (".xls" becomes ".xlsx").
QString RutaLibroExcel(const QString &elegida);

// The export command of a catalog browser: asks for the target file
// (proposing "Reporte" + table + ".xlsx"), shows it in lblDireccion when
// given, fills the shared list and exports under the wait cursor.
void ExportarCatalogo(QWidget *ventana, const QString &tabla, const QStringList &campos,
                      QLabel *lblDireccion = nullptr);

} // namespace ModEstandar
