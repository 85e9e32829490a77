#pragma once

#include "RejillaCompras.h"

// The purchase registers, opened on frmRegistroCompra.
class frmGridRegistroCompra : public RejillaCompras {
    Q_OBJECT
public:
    explicit frmGridRegistroCompra(QWidget *parent = nullptr);
};
