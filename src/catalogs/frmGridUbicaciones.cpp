#include "frmGridUbicaciones.h"

#include "DefinicionClasificacion.h"
#include "core/shell/ModVentanas.h"
#include "frmUbicaciones.h"

using namespace Qt::StringLiterals;

namespace {

// Each location with its warehouse's name, found through a join that keeps
// the locations whose warehouse is gone.
RejillaEstandar::Definicion Ubicaciones()
{
    RejillaEstandar::Definicion d = DefinicionClasificacion(
        u"frmGridUbicaciones"_s, u"UBICACIONES"_s, u"UBICACION"_s, u"la Ubicación"_s, u"Ubicaciones"_s);
    // ALMACENES keeps its key as text, UBICACIONES as a number.
    d.consulta = u"SELECT U.UBICACION, U.DESCRIPCION, AL.DESCRIPCION AS ALMACEN FROM UBICACIONES AS U "
                 u"LEFT JOIN ALMACENES AS AL ON AL.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5))"_s;
    d.orden = u"ORDER BY U.UBICACION"_s;
    d.columnas = {{u"UBICACION"_s, 1100}, {u"DESCRIPCION"_s, 3500}, {u"ALMACEN"_s, 2150}};
    // The warehouse's key, where the grid shows its name.
    d.camposExportar = {u"UBICACION"_s, u"DESCRIPCION"_s, u"ALMACEN"_s};
    d.prefijoBusqueda = u"U."_s;
    return d;
}

} // namespace

frmGridUbicaciones::frmGridUbicaciones(QWidget *parent) : RejillaEstandar(Ubicaciones(), parent) {}

void frmGridUbicaciones::Agregar()
{
    frmUbicaciones::Action = 1;
    frmUbicaciones::Clave = 0;
    ModVentanas::AbrirNueva(u"frmUbicaciones"_s);
}

void frmGridUbicaciones::Modificar(const QString &clave)
{
    frmUbicaciones::Action = 2;
    frmUbicaciones::Clave = clave.trimmed().toInt();
    ModVentanas::AbrirNueva(u"frmUbicaciones"_s);
}
