#pragma once

#include "BusquedaRecibos.h"

#include "sales/browsers/FrmGridDocumentos.h"

// "Módulo de Recepción de Pagos": the issued payment receipts, or the
// invoices and notes a typed series names, each handed to the commands as
// the kind it is; a new receipt is started in the invoice window.
class FrmGridRPagos : public FrmGridDocumentos {
    Q_OBJECT
public:
    explicit FrmGridRPagos(QWidget *parent = nullptr);
};
