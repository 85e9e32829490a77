#pragma once

#include "InformeCompra.h"

// The printout of one supplier return; its rows come from the return window.
class arRepDevolucionesProv : public InformeCompra {
public:
    arRepDevolucionesProv(std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal);
};
