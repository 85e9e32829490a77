#pragma once

namespace RegistroConsultaDocumentos {

// The document browsers by name, and what their commands hand documents to.
void RegistrarVentanas();

} // namespace RegistroConsultaDocumentos
