/*
 * Runs the program's schema steps one after another, in the fixed order of a list. Plain functions
 * from several modules are wrapped as std::function so each entry can be tested before it is
 * called, and an empty entry is skipped. The order matters wherever a step reads what an earlier
 * one creates, such as catalog tables before the fields that refer to them.
 */
#include "PasosEsquema.h"

#include "cancel/ModCancelacion_Ateb.h"
#include "pac/Mod_MultiPac.h"

#include <QList>

namespace ModEstandar {

void EjecutarPasosEsquema()
{
    // The list is a local const, rebuilt on each call; a new step goes at the point its
    // prerequisites allow.
    const QList<std::function<void()>> pasos = {
        ActualizarEstructuraBD,
        Mod_Tablas_Catalogos_33::CrearTablasCatalogos33,
        Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33,
        Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones,
        Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos,
        Mod_Tablas_Complemento_CE::CrearTablasComercioExterior,
        Mod_MultiPac::CrearTablaMultiPac,
        ModCancelacion_Ateb::CrearTablasCancelacion,
        Mod_Tablas_Catalogos_33::ActualizarCamposRegistros,
        PasosPendientes::DescargarCuentasPac,
        ModCancelacion_Ateb::ActualizarTablasCancelacion,
        ModCancelacion_Ateb::CrearTablasCancelacion,
        Mod_Tablas_CancelacionV20::CrearTablaCancelacion,
        Mod_Tablas_Catalogos_40::CrearTablasCatalogos40,
        Mod_Tablas_Catalogos_40::CrearTablasPagos20,
        Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40,
        Mod_Tablas_Catalogos_40::ActualizarRegimenSucursales,
        PasosPendientes::RevisarCatalogos40,
    };
    // Each step handles its own failures; none can stop the ones after it.
    for (const auto &paso : pasos)
        if (paso)
            paso();
}

} // namespace ModEstandar
