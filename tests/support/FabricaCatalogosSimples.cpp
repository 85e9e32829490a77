/*
 * Inserts test rows into small catalog tables, one parameterized INSERT per row. Each function
 * stops at the first failure and leaves the rows already inserted in place. Two helpers serve
 * widget tests: one picks a grid row by its cell text, the other waits for a named window to
 * close.
 */
#include "FabricaCatalogosSimples.h"

#include "BaseDePrueba.h"

#include "core/shell/ModVentanas.h"

#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

bool Clasificaciones(const QString &tabla, const QList<QPair<int, QString>> &filas)
{
    // Any table other than MARCAS gets SECCION as its key column. The table name is spliced in as
    // given.
    const QString clave = tabla == u"MARCAS" ? u"MARCA"_s : u"SECCION"_s;
    for (const auto &[numero, descripcion] : filas)
        if (!Ejecutar(u"INSERT INTO "_s + tabla + u" ("_s + clave + u", DESCRIPCION) VALUES (?, ?)"_s,
                      {numero, descripcion}))
            return false;
    return true;
}

bool Ubicaciones(const QList<UbicacionPrueba> &filas)
{
    for (const UbicacionPrueba &u : filas)
        if (!Ejecutar(u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (?, ?, ?)"_s,
                      {u.ubicacion, u.descripcion, u.almacen}))
            return false;
    return true;
}

bool Almacenes(const QList<AlmacenPrueba> &filas)
{
    for (const AlmacenPrueba &a : filas)
        if (!Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s,
                      {a.sucursal, a.almacen, a.descripcion}))
            return false;
    return true;
}

bool Conceptos(const QList<ConceptoPrueba> &filas)
{
    for (const ConceptoPrueba &c : filas)
        if (!Ejecutar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES (?, ?, ?, ?)"_s,
                      {c.concepto, c.descripcion, c.folio, c.tipo}))
            return false;
    return true;
}

bool ElegirFila(QTableView *rejilla, int columna, const QString &texto)
{
    const QAbstractItemModel *modelo = rejilla->model();
    // Scans from the top and picks the first row whose display text matches exactly. The current
    // index is set on column 0 of that row.
    for (int fila = 0; fila < modelo->rowCount(); ++fila)
        if (modelo->index(fila, columna).data().toString() == texto) {
            rejilla->setCurrentIndex(modelo->index(fila, 0));
            return true;
        }
    return false;
}

bool VentanaCerrada(const QString &nombre, int espera)
{
    // qWaitFor keeps processing events until ModVentanas::Abierta returns null or 'espera'
    // milliseconds pass.
    return QTest::qWaitFor([&] { return ModVentanas::Abierta(nombre) == nullptr; }, espera);
}
