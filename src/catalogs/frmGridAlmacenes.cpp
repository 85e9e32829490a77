/*
 * Sets up the warehouse catalog grid from a query that joins each warehouse to its branch, renames
 * two of its headers, and sends adding, changing and deleting to the warehouse editor. Each
 * command writes the mode and key into frmAlmacenes's statics and then opens the editor by name.
 * The key for changing or deleting is read from the warehouse column of the current row.
 */
#include "frmGridAlmacenes.h"

#include "ReglasCatalogosSimples.h"
#include "core/base/Mensajes.h"
#include "core/shell/ModVentanas.h"
#include "frmAlmacenes.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

const QString Editor = u"frmAlmacenes"_s;
// Index of ALMACEN in the query's select list: SUCURSAL is 0, DESCRIPCIONSUC 1 and ALMACEN 2.
constexpr int ColumnaClave = 2;

} // namespace

frmGridAlmacenes::frmGridAlmacenes(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridAlmacenes"_s,
              .titulo = u"Catálogo de Almacenes"_s,
              .consulta = u"SELECT A.SUCURSAL, B.DESCRIPCION AS DESCRIPCIONSUC, A.ALMACEN, A.DESCRIPCION "
                          u"FROM ALMACENES AS A LEFT JOIN SUCURSALES AS B ON B.SUCURSAL = A.SUCURSAL"_s,
              .orden = u"ORDER BY A.ALMACEN"_s,
              .columnas = {{u"SUCURSAL"_s, 1100},
                           {u"DESCRIPCIONSUC"_s, 3205},
                           {u"ALMACEN"_s, 1100},
                           {u"DESCRIPCION"_s, 3550}},
              .busqueda = {u"ALMACEN"_s, u"DESCRIPCION"_s},
              .tabla = u"ALMACENES"_s,
              .campoClave = u"ALMACEN"_s,
              .preguntaEliminar = QString(),
              .tituloModificar = u"Modificar Almacenes"_s,
              .tituloEliminar = u"Eliminar Almacenes"_s,
              .camposExportar = {u"SUCURSAL"_s, u"ALMACEN"_s, u"DESCRIPCION"_s},
              .prefijoBusqueda = u"A."_s,
          },
          parent)
{
    // Columns are numbered as in the query, so column 1 is the branch's description, shown under a
    // longer heading than its alias.
    m_modelo->setHeaderData(1, Qt::Horizontal, u"DESCRIPCION SUCURSAL"_s);
    m_modelo->setHeaderData(2, Qt::Horizontal, u"     ALMACEN"_s);
}

void frmGridAlmacenes::Agregar()
{
    frmAlmacenes::Action = ReglasCatalogosSimples::Agregar;
    // Adding carries no key; clearing it keeps a key left by an earlier change or delete from
    // reaching the editor.
    frmAlmacenes::Clave.clear();
    ModVentanas::AbrirNueva(Editor);
}

void frmGridAlmacenes::Modificar(const QString &)
{
    // The key is the warehouse's, not the branch's of the first column.
    frmAlmacenes::Action = ReglasCatalogosSimples::Modificar;
    frmAlmacenes::Clave = TextoActual(ColumnaClave);
    ModVentanas::AbrirNueva(Editor);
}

void frmGridAlmacenes::Eliminar()
{
    // With no rows there is no current row to take a key from, so the user is told under the
    // delete's title and nothing opens.
    if (Filas() < 1) {
        Mensajes::Mostrar(u"No existen Registros para Eliminar"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, m_def.tituloEliminar);
        return;
    }
    frmAlmacenes::Action = ReglasCatalogosSimples::Eliminar;
    frmAlmacenes::Clave = TextoActual(ColumnaClave);
    ModVentanas::AbrirNueva(Editor);
    // The grid is listed again as soon as AbrirNueva returns.
    VisualizarGrid();
}
