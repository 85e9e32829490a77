/*
 * Brand editor: EditorClasificacion fed with a MiembroClasificacion holding the brand's texts,
 * control names and sizes. The mode flags and key come from the statics opcion and Clave that the
 * grid sets, and txtmarca names the base's key box.
 */
#include "frmMarcas.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ReglasCatalogosSimples;

namespace {

const MiembroClasificacion &MiembroMarcas()
{
    // Built on first use and shared by every brand editor.
    static const MiembroClasificacion m{
        u"frmMarcas"_s,
        &Marcas(),
        u"txtmarca"_s,
        u"lblmarca"_s,
        u"Marca:"_s,
        200,
        u"Agregando una Marca"_s,
        u"Modificando una Marca"_s,
        u"No es posible guardar el campo, ya existe una Marca con esa descripción"_s,
        u"Marca Insertada Exitosamente"_s,
        u"Marca "_s,
        5025,
        2235};
    return m;
}

} // namespace

frmMarcas::frmMarcas(QWidget *parent)
    : EditorClasificacion(MiembroMarcas(), opcion == u"Nuevo", opcion == u"Modificar", Clave, parent),
      txtmarca(txtClave)
{
}
