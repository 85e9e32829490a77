/*
 * Registers each master catalog window with ModVentanas under a name, as a lambda that builds a
 * new instance on every call. It also connects the article window's key-search hook to the SAT key
 * catalog. Neither the names nor the hook exist until RegistrarVentanas has run.
 */
#include "RegistroCatalogos.h"

#include "FrmGridArticulos.h"
#include "frmAlmacenes.h"
#include "frmArticulos.h"
#include "frmClientes.h"
#include "frmConceptos.h"
#include "frmGridAlmacenes.h"
#include "frmGridClientes.h"
#include "frmGridConceptos.h"
#include "frmGridMarcas.h"
#include "frmGridProveedores.h"
#include "frmGridSecciones.h"
#include "frmGridUbicaciones.h"
#include "frmMarcas.h"
#include "frmProveedores.h"
#include "frmSecciones.h"
#include "frmUbicaciones.h"

#include "core/shell/ModVentanas.h"
#include "satcatalogs/frmCatalogoClaves33.h"

using namespace Qt::StringLiterals;

namespace RegistroCatalogos {

void RegistrarVentanas()
{
    // The name strings are the lookup keys and match the class names exactly, including the
    // capital F of FrmGridArticulos. If a string is renamed, the window no longer opens under the
    // old name.
    ModVentanas::Registrar(u"frmGridMarcas"_s, [] { return new frmGridMarcas; }, true);
    ModVentanas::Registrar(u"frmMarcas"_s, [] { return new frmMarcas; }, true);
    ModVentanas::Registrar(u"frmGridSecciones"_s, [] { return new frmGridSecciones; }, true);
    ModVentanas::Registrar(u"frmSecciones"_s, [] { return new frmSecciones; }, true);
    ModVentanas::Registrar(u"frmGridUbicaciones"_s, [] { return new frmGridUbicaciones; }, true);
    ModVentanas::Registrar(u"frmUbicaciones"_s, [] { return new frmUbicaciones; }, true);
    ModVentanas::Registrar(u"frmGridAlmacenes"_s, [] { return new frmGridAlmacenes; }, true);
    ModVentanas::Registrar(u"frmAlmacenes"_s, [] { return new frmAlmacenes; }, true);
    ModVentanas::Registrar(u"frmGridConceptos"_s, [] { return new frmGridConceptos; }, true);
    ModVentanas::Registrar(u"frmConceptos"_s, [] { return new frmConceptos; }, true);
    ModVentanas::Registrar(u"frmGridClientes"_s, [] { return new frmGridClientes; }, true);
    ModVentanas::Registrar(u"frmClientes"_s, [] { return new frmClientes; }, true);
    ModVentanas::Registrar(u"frmGridProveedores"_s, [] { return new frmGridProveedores; }, true);
    ModVentanas::Registrar(u"frmProveedores"_s, [] { return new frmProveedores; }, true);
    ModVentanas::Registrar(u"FrmGridArticulos"_s, [] { return new FrmGridArticulos; }, true);
    ModVentanas::Registrar(u"frmArticulos"_s, [] { return new frmArticulos; }, true);
    // The key search lives with the SAT catalogs, below this folder: the
    // article window reaches it through its hook.
    frmArticulos::AbrirClaves = [](QWidget *ventana, const QString &catalogo) {
        // The window and catalogue name are passed through unchanged; the hook keeps no state of
        // its own.
        frmCatalogoClaves33::Abrir(ventana, catalogo);
    };
}

} // namespace RegistroCatalogos
