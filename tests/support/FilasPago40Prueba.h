#pragma once

#include "output/FilasDocumento.h"

#include <QString>

// The rows a printed CFDI 4.0 payment receipt reads, from a receipt in the
// database (FabricaPagos), as the print drivers read them.
namespace FilasPago40Prueba {

// The receipt's tables and print rows. A receipt without DETPAGOS_FAC rows
// first gets the one concept line its save writes ("Pago", 84111506, ACT),
// and one without electronic data an empty row, as a saved one has.
bool Leer(const QString &serie, int folio, FilasDocumento &filas);

// A stamp for the receipt: its DATOSELECTRONICA row with the UUID, the
// issuer's seal and the SAT's (no QR picture).
bool Timbrar(const QString &serie, int folio, const QString &uuid, const QString &sello);

} // namespace FilasPago40Prueba
