#pragma once

// The schema steps the main window runs at every start, in the order
// PasosInicio::Lista gives. Each brings one part of the schema up to date
// and is idle once it is; a step's failures never stop the next one.

namespace ModEstandar {
void ActualizarEstructuraBD();
// The indexes the article browser's searches and joins read, and the
// counter sale's save and totals.
void CrearIndicesArticulos();
// The indexes of the documents' tables by series and folio.
void CrearIndicesDocumentos();
} // namespace ModEstandar

namespace Mod_Tablas_Catalogos_33 {
void CrearTablasCatalogos33();
void ActualizarCamposCFDI33();
void AmpliarTiposDeCampos();
void ActualizarCamposCotizaciones();
void ActualizarCamposRegistros();
} // namespace Mod_Tablas_Catalogos_33

namespace Mod_Tablas_Complemento_CE {
void CrearTablasComercioExterior();
}

namespace Mod_Tablas_Catalogos_40 {
void CrearTablasCatalogos40();
void CrearTablasPagos20();
void ActualizarCamposCFDI40();
// Not a schema step: converts each branch's regime into its catalog key; its
// first failure ends it.
void ActualizarRegimenSucursales();
} // namespace Mod_Tablas_Catalogos_40

namespace Mod_Tablas_CancelacionV20 {
void CrearTablaCancelacion();
}
