#include "frmGridUbicaciones.h"

#include "frmUbicaciones.h"

using namespace Qt::StringLiterals;

frmGridUbicaciones::frmGridUbicaciones(QWidget *parent)
    : RejillaEstandar(
          {
              .nombre = u"frmGridUbicaciones"_s,
              .titulo = u"Catálogo de Ubicaciones"_s,
              // ALMACENES keeps its key as text, UBICACIONES as a number.
              .consulta =
                  u"SELECT U.UBICACION, U.DESCRIPCION, AL.DESCRIPCION AS ALMACEN FROM UBICACIONES AS U "
                  u"LEFT JOIN ALMACENES AS AL ON AL.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5))"_s,
              .orden = u"ORDER BY U.UBICACION"_s,
              .columnas = {{u"UBICACION"_s, 1100}, {u"DESCRIPCION"_s, 3500}, {u"ALMACEN"_s, 2150}},
              .busqueda = {u"UBICACION"_s, u"DESCRIPCION"_s},
              .tabla = u"UBICACIONES"_s,
              .campoClave = u"UBICACION"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Ubicación: -- "_s,
              .tituloModificar = u"Actualización de Registros de Ubicaciones"_s,
              .tituloEliminar = u"Eliminando Registros de Ubicaciones"_s,
              .camposExportar = {u"UBICACION"_s, u"DESCRIPCION"_s, u"ALMACEN"_s},
              .prefijoBusqueda = u"U."_s,
          },
          parent)
{
}

void frmGridUbicaciones::Agregar()
{
    frmUbicaciones::Action = 1;
    frmUbicaciones::Clave = 0;
    EditorSimple::AbrirNuevo(u"frmUbicaciones"_s);
}

void frmGridUbicaciones::Modificar(const QString &clave)
{
    frmUbicaciones::Action = 2;
    frmUbicaciones::Clave = clave.trimmed().toInt();
    EditorSimple::AbrirNuevo(u"frmUbicaciones"_s);
}
