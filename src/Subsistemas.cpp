/*
 * Gathers the registration entry points of the subsystems into one function that calls each of
 * them in a fixed order. Most subsystems expose RegistrarVentanas in a namespace of their own;
 * cash and payments come in through the free functions RegistrarCaja and RegistrarAbonos.
 */
#include "Subsistemas.h"

#include "airtime/RegistroRecargas.h"
#include "cancel/RegistroCancelacion.h"
#include "catalogs/RegistroCatalogos.h"
#include "cfdi/cfdi32/RegistroCfdi32.h"
#include "cfdi/cfdi33/RegistroCfdi33.h"
#include "company/RegistroEmpresa.h"
#include "doclines/RegistroLineas.h"
#include "inventory/RegistroInventario.h"
#include "maintenance/RegistroMantenimiento.h"
#include "output/RegistroSalida.h"
#include "pac/RegistroPac.h"
#include "printouts/cfdi33/RegistroImpresos33.h"
#include "printouts/cfdi40/RegistroImpresos40.h"
#include "reports/RegistroReportes.h"
#include "purchases/RegistroCompras.h"
#include "sales/cash/RegistroAbonos.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/creditnotes/RegistroNotasCredito.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/pos/RegistroMostrador.h"
#include "sales/quotes/RegistroCotizaciones.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"
#include "sales/receipts/RegistroRecibos.h"
#include "satcatalogs/RegistroCatalogosSAT.h"

namespace Subsistemas {

// Has no guard of its own: a second call runs every registration again. The calls run top to
// bottom, so a registration placed earlier in the list is done before any that follows it.
void Registrar()
{
    RegistroCatalogosSAT::RegistrarVentanas();
    RegistroPac::RegistrarVentanas();
    RegistroCancelacion::RegistrarVentanas();
    RegistroCfdi33::RegistrarVentanas();
    RegistroCfdi32::RegistrarVentanas();
    RegistroMantenimiento::RegistrarVentanas();
    RegistroEmpresa::RegistrarVentanas();
    RegistroCatalogos::RegistrarVentanas();
    RegistroLineas::RegistrarVentanas();
    RegistroFacturacion::RegistrarVentanas();
    RegistroNotasCredito::RegistrarVentanas();
    RegistroMostrador::RegistrarVentanas();
    RegistrarCaja();
    RegistrarAbonos();
    RegistroRecibos::RegistrarVentanas();
    RegistroConsultaDocumentos::RegistrarVentanas();
    RegistroCotizaciones::RegistrarVentanas();
    RegistroSalida::RegistrarVentanas();
    RegistroImpresos40::RegistrarVentanas();
    RegistroRecargas::RegistrarVentanas();
    RegistroCompras::RegistrarVentanas();
    RegistroReportes::RegistrarVentanas();
    RegistroInventario::RegistrarVentanas();
    RegistroImpresos33::RegistrarVentanas();
}

} // namespace Subsistemas
