#pragma once

#include "core/ui/RejillaCatalogo.h"

// Lists each location with its warehouse's name; a location whose warehouse
// is gone is listed too, with the name blank, so it can still be mended.
class frmGridUbicaciones : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridUbicaciones(QWidget *parent = nullptr);

    void VisualizarGridUbicaciones() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
};
