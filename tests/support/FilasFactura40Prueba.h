#pragma once

#include "output/FilasDocumento.h"

#include <QString>

// The rows a printed CFDI 4.0 invoice or note reads, taken from a document
// already in the tables as the print drivers read them.
namespace FilasFactura40Prueba {

// The document's rows; false (with a warning) when a read failed.
bool Leer(const QString &serie, int folio, const QString &tabla, const QString &tablaLineas,
          FilasDocumento &filas);

// Seals the stored document and stores the stamp FabricaTimbres makes for
// its seal, with its QR image, as a provider's answer is stored.
bool Timbrar(const QString &serie, int folio);

} // namespace FilasFactura40Prueba
