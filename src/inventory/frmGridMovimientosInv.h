#pragma once

#include "core/ui/RejillaDocumentos.h"

// The browser of inventory movements, those the documents write included:
// it adds a movement or views the current one in frmMovimientosInv, which
// it finds by warehouse, concept and number (the codes in hidden columns,
// since descriptions need not be unique). Movements are never cancelled.
class frmGridMovimientosInv : public RejillaDocumentos {
    Q_OBJECT
public:
    explicit frmGridMovimientosInv(QWidget *parent = nullptr);

    void VisualizarGridMovimientos() { Visualizar(); }

protected:
    void AbrirDocumento(int accion, qint32 folio) override;
    bool DocumentoDisponible() const override;
};
