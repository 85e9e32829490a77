/*
 * Builds the start-up work of the main window as an ordered list of named steps, then runs them
 * one after another. Steps provided by other subsystems are inline hook globals wrapped by Gancho,
 * so a hook assigned after Lista was called is still the one that runs. Ejecutar skips empty steps
 * and catches what a step throws, logging it so the following steps still run. The two steps
 * defined here read the signed-in user's warehouse and trigger the account download when none is
 * stored.
 */
#include "PasosInicio.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/PasosEsquema.h"

#include <QDebug>

#include <exception>

using namespace Qt::StringLiterals;

namespace PasosInicio {

namespace {

// A hook is read when its step runs, so one set after the list was made
// still counts.
std::function<void()> Gancho(const std::function<void()> &gancho)
{
    // The capture is by reference, so the argument must outlive the returned function. The inline
    // hook globals qualify; passing a temporary would leave a dangling reference.
    return [&gancho] {
        if (gancho)
            gancho();
    };
}

} // namespace

// pintarToolBar is copied as is rather than wrapped by Gancho. An empty one becomes an empty step,
// which Ejecutar skips.
QList<Paso> Lista(const std::function<void()> &pintarToolBar)
{
    return {
        {u"CargarAlmacenUsuario"_s, CargarAlmacenUsuario},
        {u"ActualizarEstructuraBD"_s, ModEstandar::ActualizarEstructuraBD},
        {u"CrearTablasCatalogos33"_s, Mod_Tablas_Catalogos_33::CrearTablasCatalogos33},
        {u"ActualizarCamposCFDI33"_s, Mod_Tablas_Catalogos_33::ActualizarCamposCFDI33},
        {u"ActualizarCamposCotizaciones"_s, Mod_Tablas_Catalogos_33::ActualizarCamposCotizaciones},
        {u"AmpliarTiposDeCampos"_s, Mod_Tablas_Catalogos_33::AmpliarTiposDeCampos},
        {u"CrearTablasComercioExterior"_s, Mod_Tablas_Complemento_CE::CrearTablasComercioExterior},
        {u"CrearTablaMultiPac"_s, Gancho(CrearTablaMultiPac)},
        // The endpoints belong to the list just fetched: a failed list ends the step.
        {u"ActualizarPacs"_s,
         [] {
             // If ActualizarListaPacs throws, the exception leaves this lambda before
             // ActualizarURLPacs runs, and Ejecutar catches it for the whole step.
             Gancho(ActualizarListaPacs)();
             Gancho(ActualizarURLPacs)();
         }},
        {u"CrearTablasCancelacion"_s, Gancho(CrearTablasCancelacion)},
        {u"ActualizarCamposRegistros"_s, Mod_Tablas_Catalogos_33::ActualizarCamposRegistros},
        {u"PintarToolBar"_s, pintarToolBar},
        {u"RevisarCuentasPac"_s, RevisarCuentasPac},
        {u"ActualizarTablasCancelacion"_s, Gancho(ActualizarTablasCancelacion)},
        // Recreates what the step before dropped.
        {u"CrearTablasCancelacion"_s, Gancho(CrearTablasCancelacion)},
        {u"CrearTablaCancelacion"_s, Mod_Tablas_CancelacionV20::CrearTablaCancelacion},
        {u"CrearTablasCatalogos40"_s, Mod_Tablas_Catalogos_40::CrearTablasCatalogos40},
        {u"CrearTablasPagos20"_s, Mod_Tablas_Catalogos_40::CrearTablasPagos20},
        {u"ActualizarCamposCFDI40"_s, Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40},
        {u"ActualizarRegimenSucursales"_s, Mod_Tablas_Catalogos_40::ActualizarRegimenSucursales},
        {u"ValidarCatalogosCFDI40"_s, Gancho(ValidarCatalogosCFDI40)},
        {u"ValidarDenominacion"_s, Gancho(ValidarDenominacion)},
        {u"CrearIndicesArticulos"_s, ModEstandar::CrearIndicesArticulos},
        {u"CrearIndicesDocumentos"_s, ModEstandar::CrearIndicesDocumentos},
    };
}

void Ejecutar(const QList<Paso> &pasos)
{
    for (const Paso &paso : pasos) {
        // Any step with an empty function is passed over silently, without a log line.
        if (!paso.ejecutar)
            continue;
        try {
            paso.ejecutar();
        } catch (const std::exception &e) {
            // Standard exceptions are logged with what() and their step name; anything else is
            // logged with the name only.
            qWarning().noquote() << "Paso de inicio" << paso.nombre << "interrumpido:" << e.what();
        } catch (...) {
            qWarning().noquote() << "Paso de inicio" << paso.nombre << "interrumpido";
        }
    }
}

void CargarAlmacenUsuario()
{
    Consulta usuario(u"SELECT ALMACEN FROM USUARIOS WHERE LOGIN = ?"_s);
    usuario << ModEstandar::UsuarioSesion;
    // A failed query or no row for the login leaves AlmacenUsuario unchanged.
    if (!usuario.Ejecutar() || !usuario.Siguiente())
        return;
    const QVariant almacen = usuario.Valor(0);
    if (!almacen.isNull())
        ModEstandar::AlmacenUsuario = almacen.toInt();
}

void RevisarCuentasPac()
{
    // Only whether a row exists matters; the columns are those the account
    // download fills.
    Consulta cuentas(
        u"SELECT COALESCE(USUARIOPAC, '') AS USUARIOPAC, COALESCE(PASSWORDPAC, '') AS PASSWORDPAC, "
        "COALESCE(CONTRATO, '') AS CONTRATO FROM USUARIOSPACS WHERE RFC = ?"_s);
    cuentas << ModEstandar::RFCContribuyente;
    // A query that fails counts the same as no row, so it also triggers the download when the hook
    // is set.
    const bool hay = cuentas.Ejecutar() && cuentas.Siguiente();
    if (!hay && ActualizarUsuariosPacs)
        ActualizarUsuariosPacs();
}

} // namespace PasosInicio
