/*
 * Wires the maintenance module into the shell. It hands the splash screen the update check, the
 * catalog grid the Excel export and the about window the restore. It gives the update check its
 * two hooks, and registers three maintenance windows by name, each with a factory that builds a
 * new window on every call. Nothing here runs any of these functions; it only assigns them.
 */
#include "RegistroMantenimiento.h"

#include "DescargaActualizador.h"
#include "ExportaCatalogoExcel.h"
#include "FrmActualizacion.h"
#include "FrmReinicializarSistema.h"
#include "FrmRespaldoZorvat.h"
#include "ModRespaldo.h"
#include "Mod_Actualizaciones.h"
#include "frmImpExp.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/frmAbout.h"
#include "core/shell/frmSplash.h"
#include "core/ui/RejillaCatalogo.h"

using namespace Qt::StringLiterals;

namespace RegistroMantenimiento {

void RegistrarVentanas()
{
    frmSplash::VerificarActualizacion = Mod_Actualizaciones::VerificarActualizacion;
    RejillaEstandar::Exportar = ModEstandar::ExportarCatalogo;
    ModVentanas::Registrar(u"frmImpExp"_s, [] { return new frmImpExp; }, true);
    ModVentanas::Registrar(u"FrmRespaldoZorvat"_s, [] { return new FrmRespaldoZorvat; }, true);
    ModVentanas::Registrar(u"FrmReinicializarSistema"_s, [] { return new FrmReinicializarSistema; }, true);
    frmAbout::Restaurar = ModRespaldo::RestaurarDesdeAcerca;
    Mod_Actualizaciones::VerificarArchivosActualizador = Mod_Actualizaciones::DescargarArchivosFaltantes;
    Mod_Actualizaciones::MostrarFrmActualizacion = FrmActualizacion::Mostrar;
}

} // namespace RegistroMantenimiento
