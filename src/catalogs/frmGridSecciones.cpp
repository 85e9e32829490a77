/*
 * Section grid built from the shared DefinicionClasificacion for SECCIONES keyed on SECCION.
 * Adding sets key 0, and changing passes the trimmed key as a number; both go through
 * frmSecciones's statics, which its constructor reads, before the editor is opened by name.
 */
#include "frmGridSecciones.h"

#include "DefinicionClasificacion.h"
#include "core/shell/ModVentanas.h"
#include "frmSecciones.h"

using namespace Qt::StringLiterals;

frmGridSecciones::frmGridSecciones(QWidget *parent)
    : RejillaEstandar(DefinicionClasificacion(u"frmGridSecciones"_s, u"SECCIONES"_s, u"SECCION"_s,
                                              u"la Sección"_s, u"Secciones"_s),
                      parent)
{
}

void frmGridSecciones::Agregar()
{
    frmSecciones::opcion = u"Nuevo"_s;
    frmSecciones::Clave = 0;
    ModVentanas::AbrirNueva(u"frmSecciones"_s);
}

void frmGridSecciones::Modificar(const QString &clave)
{
    frmSecciones::opcion = u"Modificar"_s;
    frmSecciones::Clave = clave.trimmed().toInt();
    ModVentanas::AbrirNueva(u"frmSecciones"_s);
}
