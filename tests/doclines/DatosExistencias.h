#pragma once

#include <QString>
#include <QVariant>

class QTableWidget;

// The rows the search grid and stock checks read: the company's stock
// switch, stock per warehouse, and document lines typed into a grid.

// No article and no stock: a new database comes with sample articles.
bool VaciarArticulos();

// The settings row alone, with VEXISTENCIAS as given (NULL when invalid).
bool PonerVExistencias(const QVariant &valor);

// The article's stock in the warehouse (the warehouse column is text).
bool crearExistencia(const QString &articulo, const QString &almacen, const QString &existencia);

// A merchandise ("M") or service ("S") article with that stock in warehouse "1".
bool crearArticuloConExistencia(const QString &codigo, const QString &tipo, const QString &existencia);

// Line r (from 1) of a line grid: the article, its description and its
// quantity as the grid shows it ("1,000"). Rows are added as needed.
void PonerLinea(QTableWidget *grid, int r, const QString &articulo, const QString &cantidad);

// The search a form sends while the user types: articles whose description
// contains the text, with the stock of the warehouse and the location's
// name, in the columns the search grid reads. Bind the warehouse (text),
// the warehouse (number) and the pattern ("%text%").
QString ConsultaBusquedaArticulos();
