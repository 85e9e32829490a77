#pragma once

#include "EsquemaInicial.h"

#include <QList>

// The tables that the CFDI 3.3 catalog step creates, in the step's order:
// the tax authority's code catalogs, then the line taxes, payment receipts,
// PAC endpoints and accounts and the PAC's answers.
namespace Mod_Tablas_Catalogos_33::Datos {

const QList<DefTabla> &TablasCatalogos33();

} // namespace Mod_Tablas_Catalogos_33::Datos
