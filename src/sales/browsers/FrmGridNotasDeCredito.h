#pragma once

#include "FrmGridDocumentos.h"

// "Módulo de Notas de Crédito": the issued credit notes (or the invoices,
// debit or discount notes a typed series names); a new note is started in
// the credit-note window.
class FrmGridNotasDeCredito : public FrmGridDocumentos {
    Q_OBJECT
public:
    explicit FrmGridNotasDeCredito(QWidget *parent = nullptr);
};
