#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Rows of the small catalogs for tests, inserted on the main connection
// beside the seeded ones.

// Brands, sections: key and description.
bool Clasificaciones(const QString &tabla, const QList<QPair<int, QString>> &filas);

struct UbicacionPrueba {
    int ubicacion;
    QString descripcion;
    QVariant almacen; // the warehouse's number, or NULL
};
bool Ubicaciones(const QList<UbicacionPrueba> &filas);

struct AlmacenPrueba {
    QString sucursal;
    QString almacen;
    QString descripcion;
};
bool Almacenes(const QList<AlmacenPrueba> &filas);

struct ConceptoPrueba {
    QString concepto;
    QString descripcion;
    int folio;
    QString tipo;
};
bool Conceptos(const QList<ConceptoPrueba> &filas);

class QTableView;

// Makes current the grid's row whose cell in the column holds the text;
// false when no row does.
bool ElegirFila(QTableView *rejilla, int columna, const QString &texto);

// Whether the window opened by name is closed within the wait; a short wait
// where it must stay open.
bool VentanaCerrada(const QString &nombre, int espera = 2000);
