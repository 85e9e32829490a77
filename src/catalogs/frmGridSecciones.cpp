#include "frmGridSecciones.h"

#include "frmSecciones.h"

using namespace Qt::StringLiterals;

frmGridSecciones::frmGridSecciones(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridSecciones"_s,
              .titulo = u"Catálogo de Secciones"_s,
              .consulta = u"SELECT SECCION, DESCRIPCION FROM SECCIONES"_s,
              .orden = u"ORDER BY SECCION"_s,
              .columnas = {{u"SECCION"_s, 1100}, {u"DESCRIPCION"_s, 4500}},
              .busqueda = {u"SECCION"_s, u"DESCRIPCION"_s},
              .tabla = u"SECCIONES"_s,
              .campoClave = u"SECCION"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Sección: -- "_s,
              .tituloModificar = u"Actualización de Registros de Secciones"_s,
              .tituloEliminar = u"Eliminando Registros de Secciones"_s,
              .camposExportar = {u"SECCION"_s, u"DESCRIPCION"_s},
          },
          parent)
{
}

void frmGridSecciones::Agregar()
{
    frmSecciones::opcion = u"Nuevo"_s;
    frmSecciones::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmSecciones"_s);
}

void frmGridSecciones::Modificar(const QString &clave)
{
    frmSecciones::opcion = u"Modificar"_s;
    frmSecciones::Clave = clave.trimmed().toInt();
    EditorSimple::AbrirNuevo(u"frmSecciones"_s);
}
