#pragma once

#include "core/ui/RejillaCatalogo.h"

// The brands browser: lists, searches, deletes and exports the brands;
// adding and changing are the brand editor's.
class frmGridMarcas : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridMarcas(QWidget *parent = nullptr);

    void VisualizarGridMarcas() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};
