/*
 * Builds the location editor from one shared description of the catalog member. It also passes the
 * add or modify mode and the key that the grid stored in the static fields.
 */
#include "frmUbicaciones.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ReglasCatalogosSimples;

namespace {

// Function-local static, built on the first call and shared by every location editor opened
// afterwards.
const MiembroClasificacion &MiembroUbicaciones()
{
    static const MiembroClasificacion m{u"frmUbicaciones"_s,
                                        &Ubicaciones(),
                                        u"txtUbicacion"_s,
                                        u"lblubicacion"_s,
                                        u"Ubicacion:"_s,
                                        100,
                                        u"Agregando una Ubicación"_s,
                                        u"Modificando una Ubicación"_s,
                                        QString(),
                                        u"Ubicación Insertada Exitosamente"_s,
                                        u"Ubicación "_s,
                                        4620,
                                        3000};
    return m;
}

} // namespace

// Action and Clave are read here, so the grid must set them before construction; any Action other
// than 1 or 2 passes false for both flags. txtUbicacion points at the base class's txtClave
// widget.
frmUbicaciones::frmUbicaciones(QWidget *parent)
    : EditorClasificacion(MiembroUbicaciones(), Action == 1, Action == 2, Clave, parent),
      txtUbicacion(txtClave)
{
}
