#pragma once

#include "core/ui/RejillaCatalogo.h"

// The sections browser: lists, searches, deletes and exports the sections;
// adding and changing are the section editor's.
class frmGridSecciones : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridSecciones(QWidget *parent = nullptr);

    void VisualizarGridSecciones() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};
