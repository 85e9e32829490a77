#pragma once

#include "FrmGridDocumentos.h"

// "Módulo de Facturas": the issued invoices (or the notes a typed series
// names), their printout detail switch, the authority's status of the chosen
// one and the cancellation-services window. Each opening first brings the
// cancellations still in process up to date.
class FrmGridFacturas : public FrmGridDocumentos {
    Q_OBJECT
public:
    explicit FrmGridFacturas(QWidget *parent = nullptr);
};
