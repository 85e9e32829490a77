#pragma once

#include "core/ui/RejillaCatalogo.h"

// The suppliers browser: lists and searches the suppliers with their
// balance and credit limit, hands a supplier's key to the supplier editor,
// removes a supplier no purchase register names, and exports the table.
class frmGridProveedores : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridProveedores(QWidget *parent = nullptr);

    // Lists every supplier again.
    void VisualizarGridProveedores() { VisualizarGrid(); }

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    std::optional<QString> MotivoNoEliminar(const QString &clave, qint64 total) override;

private:
    void FormatearImportes(int primera, int ultima);
    void AbrirEditor(const QString &opcion, qint32 clave);
};
