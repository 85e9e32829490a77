#include "frmGridMarcas.h"

#include "frmMarcas.h"

using namespace Qt::StringLiterals;

frmGridMarcas::frmGridMarcas(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridMarcas"_s,
              .titulo = u"Catálogo de Marcas"_s,
              .consulta = u"SELECT MARCA, DESCRIPCION FROM MARCAS"_s,
              .orden = u"ORDER BY MARCA"_s,
              .columnas = {{u"MARCA"_s, 1100}, {u"DESCRIPCION"_s, 4500}},
              .busqueda = {u"MARCA"_s, u"DESCRIPCION"_s},
              .tabla = u"MARCAS"_s,
              .campoClave = u"MARCA"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Marca: -- "_s,
              .tituloModificar = u"Actualización de Registros de Marcas"_s,
              .tituloEliminar = u"Eliminando Registros de Marcas"_s,
              .camposExportar = {u"MARCA"_s, u"DESCRIPCION"_s},
          },
          parent)
{
}

void frmGridMarcas::Agregar()
{
    frmMarcas::opcion = u"Nuevo"_s;
    frmMarcas::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmMarcas"_s);
}

void frmGridMarcas::Modificar(const QString &clave)
{
    frmMarcas::opcion = u"Modificar"_s;
    frmMarcas::Clave = clave.trimmed().toInt();
    EditorSimple::AbrirNuevo(u"frmMarcas"_s);
}
