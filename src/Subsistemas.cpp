#include "Subsistemas.h"

#include "cancel/RegistroCancelacion.h"
#include "catalogs/RegistroCatalogos.h"
#include "company/RegistroEmpresa.h"
#include "doclines/RegistroLineas.h"
#include "maintenance/RegistroMantenimiento.h"
#include "output/RegistroSalida.h"
#include "pac/RegistroPac.h"
#include "printouts/cfdi40/RegistroImpresos40.h"
#include "reports/RegistroReportes.h"
#include "purchases/RegistroCompras.h"
#include "sales/cash/RegistroAbonos.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/creditnotes/RegistroNotasCredito.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/pos/RegistroMostrador.h"
#include "sales/quotes/RegistroCotizaciones.h"
#include "sales/receipts/RegistroRecibos.h"
#include "satcatalogs/RegistroCatalogosSAT.h"

namespace Subsistemas {

void Registrar()
{
    RegistroCatalogosSAT::RegistrarVentanas();
    RegistroPac::RegistrarVentanas();
    RegistroCancelacion::RegistrarVentanas();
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
    RegistroCotizaciones::RegistrarVentanas();
    RegistroSalida::RegistrarVentanas();
    RegistroImpresos40::RegistrarVentanas();
    RegistroReportes::RegistrarVentanas();
    RegistroCompras::RegistrarVentanas();
}

} // namespace Subsistemas
