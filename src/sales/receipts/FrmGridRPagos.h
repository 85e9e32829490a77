#pragma once

#include "BusquedaRecibos.h"

#include "sales/browsers/FrmGridDocumentos.h"

// "Módulo de Recepción de Pagos": the issued payment receipts, always read
// from their own table, handed to the commands as "PAGO"; a new receipt is
// started in the invoice window.
class FrmGridRPagos : public FrmGridDocumentos {
    Q_OBJECT
public:
    explicit FrmGridRPagos(QWidget *parent = nullptr);
};
