#pragma once

#include "core/ui/RejillaCatalogo.h"

// The branches browser: lists, searches, hands branches to their editor,
// deletes a branch nothing refers to, exports the table.
class frmGridSucursal : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridSucursal(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    std::optional<QString> MotivoNoEliminar(const QString &clave, qint64 total) override;
};
