#pragma once

#include "core/ui/RejillaCatalogo.h"

// The customers browser: lists and searches the customers, hands a row to
// the customer editor to change or remove it, and exports the table. With
// no row, changing and removing do nothing.
class frmGridClientes : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridClientes(QWidget *parent = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    void Eliminar() override;

private:
    // Opens the editor anew for the mode, with the current row unless adding.
    void AbrirEditor(qint16 accion);
};
