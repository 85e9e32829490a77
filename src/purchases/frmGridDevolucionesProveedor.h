#pragma once

#include "RejillaCompras.h"

// The supplier returns, opened on frmDevoluciones.
class frmGridDevolucionesProveedor : public RejillaCompras {
    Q_OBJECT
public:
    explicit frmGridDevolucionesProveedor(QWidget *parent = nullptr);
};
