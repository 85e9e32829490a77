/*
 * Brand grid built from the shared DefinicionClasificacion for MARCAS keyed on MARCA; adding and
 * changing set frmMarcas's static opcion and Clave, which its constructor reads, and then open the
 * editor by name.
 */
#include "frmGridMarcas.h"

#include "DefinicionClasificacion.h"
#include "core/shell/ModVentanas.h"
#include "frmMarcas.h"

using namespace Qt::StringLiterals;

frmGridMarcas::frmGridMarcas(QWidget *parent)
    : RejillaEstandar(
          DefinicionClasificacion(u"frmGridMarcas"_s, u"MARCAS"_s, u"MARCA"_s, u"la Marca"_s, u"Marcas"_s),
          parent)
{
}

void frmGridMarcas::Agregar()
{
    frmMarcas::opcion = u"Nuevo"_s;
    frmMarcas::Clave = 0;
    ModVentanas::AbrirNueva(u"frmMarcas"_s);
}

void frmGridMarcas::Modificar(const QString &clave)
{
    frmMarcas::opcion = u"Modificar"_s;
    frmMarcas::Clave = clave.trimmed().toInt();
    ModVentanas::AbrirNueva(u"frmMarcas"_s);
}
