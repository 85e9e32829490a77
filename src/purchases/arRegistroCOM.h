#pragma once

#include "InformeCompra.h"

// The printout of one purchase register.
class arRegistroCOM : public InformeCompra {
public:
    // The register's rows (ModCompras::FilasRegistro); the subtotal as the
    // window shows it.
    arRegistroCOM(std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal);

    // Shows register 'folio' in the viewer without waiting (the window's
    // hook).
    static void Visualizar(QWidget *ventana, qint32 folio, const Decimal &subtotal);
};
