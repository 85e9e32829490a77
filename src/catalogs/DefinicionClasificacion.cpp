/*
 * Builds the browser definition shared by the classification catalogs from a table, its key
 * column, and the words that name one row and the catalog.
 */
#include "DefinicionClasificacion.h"

using namespace Qt::StringLiterals;

RejillaEstandar::Definicion DefinicionClasificacion(const QString &nombre, const QString &tabla,
                                                    const QString &clave, const QString &uno,
                                                    const QString &catalogo)
{
    // With clave K and tabla T the listing reads "SELECT K, DESCRIPCION FROM T ORDER BY K", shown,
    // searched and exported by those two columns.
    return {
        .nombre = nombre,
        .titulo = u"Catálogo de "_s + catalogo,
        .consulta = u"SELECT "_s + clave + u", DESCRIPCION FROM "_s + tabla,
        .orden = u"ORDER BY "_s + clave,
        .columnas = {{clave, 1100}, {u"DESCRIPCION"_s, 4500}},
        .busqueda = {clave, u"DESCRIPCION"_s},
        .tabla = tabla,
        .campoClave = clave,
        .preguntaEliminar = u"¿Esta seguro de Eliminar "_s + uno + u": -- "_s,
        .tituloModificar = u"Actualización de Registros de "_s + catalogo,
        .tituloEliminar = u"Eliminando Registros de "_s + catalogo,
        .camposExportar = {clave, u"DESCRIPCION"_s},
    };
}
