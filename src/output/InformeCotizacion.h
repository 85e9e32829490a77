#pragma once

#include "InformeDocumento.h"

// The base of the quote's layouts (the printout and its preview): a quote
// stays in the viewer after its run. Unless MustStateOpen, the run ends by
// writing the PDF beside the branch's other quotes; the viewer then stays
// open for the user, as it does when the file could not be written.
class InformeCotizacion : public InformeDocumento {
public:
    void ReportEnd() override;
};
