/*
 * Section editor: EditorClasificacion fed with a MiembroClasificacion, built once, holding the
 * section's texts, control names and sizes. The mode flags and key come from the statics opcion
 * and Clave that the section grid sets, and txtSeccion names the base's key box.
 */
#include "frmSecciones.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ReglasCatalogosSimples;

namespace {

const MiembroClasificacion &MiembroSecciones()
{
    static const MiembroClasificacion m{
        u"frmSecciones"_s,
        &Secciones(),
        u"txtSeccion"_s,
        u"lblmarca"_s,
        u"Seccion:"_s,
        200,
        u"Agregando una Sección"_s,
        u"Modificando una Sección"_s,
        u"No es posible guardar el campo, ya existe una sección con esa descripción"_s,
        u"Sección Insertada Exitosamente"_s,
        u"Sección "_s,
        5025,
        2370};
    return m;
}

} // namespace

// An opcion other than Nuevo or Modificar passes both mode flags as false.
frmSecciones::frmSecciones(QWidget *parent)
    : EditorClasificacion(MiembroSecciones(), opcion == u"Nuevo", opcion == u"Modificar", Clave, parent),
      txtSeccion(txtClave)
{
}
