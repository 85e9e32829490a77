#pragma once

#include "InformeCompra.h"

// The printout of one supplier return; its rows come from the return window.
class arRepDevolucionesProv : public InformeCompra {
public:
    arRepDevolucionesProv(std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal);

    // Shows return 'folio' in the viewer without waiting (the window's
    // hook).
    static void Visualizar(QWidget *ventana, qint32 folio, const Decimal &subtotal);
};
