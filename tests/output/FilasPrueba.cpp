/*
 * Composes a document's rows for a preview: one header row with default and given columns, and a
 * line table of numbered rows. The same line rows are copied into the print rows.
 */
#include "FilasPrueba.h"

using namespace Qt::StringLiterals;

namespace FilasPrueba {

FilasDocumento Documento(const QString &tabla, const QString &tablaLineas, const QString &serie, int folio,
                         const QVariantMap &cabecera, int lineas)
{
    QVariantMap valores = {{u"SERIE"_s, serie}, {u"FOLIO"_s, folio}, {u"SUCURSAL"_s, u"S1"_s}};
    // A given column replaces the default of the same name.
    valores.insert(cabecera);
    FilasDocumento filas;
    FilasInforme &c = filas.Tabla(tabla);
    // keys() and values() both follow the map's key order, so the columns stay aligned with the
    // one row's values, sorted by name.
    c.columnas = valores.keys();
    c.filas = {valores.values()};
    FilasInforme &l = filas.Tabla(tablaLineas);
    l.columnas = {u"SERIE"_s, u"FOLIO"_s, u"PARTIDA"_s, u"DESCRIPCION"_s};
    filas.impresion.columnas = l.columnas;
    // For example, lineas 2 gives PARTIDA 1 and 2, described "ARTICULO 1" and "ARTICULO 2". lineas
    // 0 or less gives no line rows.
    for (int i = 1; i <= lineas; ++i) {
        const QVariantList fila = {serie, folio, i, u"ARTICULO %1"_s.arg(i)};
        l.filas.append(fila);
        filas.impresion.filas.append(fila);
    }
    return filas;
}

} // namespace FilasPrueba
