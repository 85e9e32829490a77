#pragma once

#include "output/Informe.h"

// The related documents of a CFDI 3.3 payment receipt: every document of the
// receipt in a box, bound to its PAGOS_DETDR columns. The parent gives the
// rows as its DataSource.
class ArDocRelPagos : public Informe {
public:
    ArDocRelPagos();

private:
    void Detail_Format();
};
