#pragma once

#include "RejillaCompras.h"

// The supplier payments, opened on frmPagarProveedor.
class frmGridPagarProveedor : public RejillaCompras {
    Q_OBJECT
public:
    explicit frmGridPagarProveedor(QWidget *parent = nullptr);
};
