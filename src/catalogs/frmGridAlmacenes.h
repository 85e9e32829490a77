#pragma once

#include "core/ui/RejillaCatalogo.h"

// Lists every warehouse with its branch; a warehouse whose branch is gone is
// listed too, so it can still be mended. Changing and deleting are the
// editor's.
class frmGridAlmacenes : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridAlmacenes(QWidget *parent = nullptr);

    void VisualizarGridAlmacenes() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    void Eliminar() override;
};
