#pragma once

#include "output/FilasDocumento.h"

#include <QString>
#include <QStringList>

// The rows a printed CFDI 4.0 payment receipt reads, made from a receipt in
// the database (FabricaPagos): its tables as they are, and the print rows
// with the 98 columns of the receipt's print query, one per concept line and
// payment.
namespace FilasPago40Prueba {

// The print columns, in order.
QStringList ColumnasImpresion();

// The receipt's tables and print rows. A receipt without DETPAGOS_FAC rows
// gets the one concept line a receipt carries ("Pago", 84111506, ACT).
bool Leer(const QString &serie, int folio, FilasDocumento &filas);

// A stamp for the receipt: its DATOSELECTRONICA row with the UUID, the
// issuer's seal and the SAT's (no QR picture).
bool Timbrar(const QString &serie, int folio, const QString &uuid, const QString &sello);

} // namespace FilasPago40Prueba
