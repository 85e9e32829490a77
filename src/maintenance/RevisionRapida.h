#pragma once

#include "ModImportacion.h"
#include "satcatalogs/LibroExcel.h"

// ModImportacion::Convertir over the sheet cut into stretches of rows, each
// checked on its own thread and joined in sheet order; one stretch checks
// it all here. Convertir picks the number by the sheet's size.
namespace RevisionRapida {

ModImportacion::Renglones ConvertirEnTramos(ModImportacion::Catalogo catalogo,
                                            const LibroExcel::HojaCompacta &hoja, qsizetype tramos);

} // namespace RevisionRapida
