#pragma once

#include "output/InformeDocumento.h"

#include <QString>

class SeccionInforme;

// The base of the printed CFDI 3.x layouts: documents issued under CFDI 3.3
// or 3.2 that print again as they were stored. opcion 1 writes the PDF into
// the branch folder and closes; any other value leaves the viewer open. A
// preview writes nothing and deletes nothing.
class Informe33 : public InformeDocumento {
public:
    // The pages the invoice layouts expect (16 lines a page); 0 in the
    // layouts that do not estimate them.
    double paginas = 0;

    void ReportEnd() override;
};

namespace Impreso33 {

// 1 up to 16 lines, else the lines divided by 16 raised to the next whole
// number.
double PaginasEstimadas(double registros);

// The controls of a 3.x report header that differ by layout.
struct NombresEncabezado {
    QString titulo;     // lblFactura's design caption
    QString banda;      // heading of the receiver's box
    QString residencia; // RESIDENCIAFISCAL's field
    QString rotuloUso;  // "USO CFDI :"
    QString uso;        // USOCFDI's field
};

// Issuer, title, fiscal identifiers and the receiver's box of the 3.3
// printouts.
void Encabezado(SeccionInforme &s, const NombresEncabezado &nombres);

// The place of issue: the city and state of the branch whose postal code
// the document names (trimmed, the first branch by its key); the code as
// it is when no branch has it. False when the read failed.
[[nodiscard]] bool LugarExpedicion(Informe &informe, ErrorBD &error);

// The page footer with the legend and "n / N".
void PiePagina(SeccionInforme &s);

} // namespace Impreso33
