#pragma once

#include "catalogs/RejillaCatalogo.h"

// The branches browser: lists, searches, hands branches to their editor,
// deletes a branch nothing refers to, exports the table.
class frmGridSucursal : public RejillaEstandar {
    Q_OBJECT
public:
    explicit frmGridSucursal(QWidget *parent = nullptr);

    // Tables other than SUCURSALES whose SUCURSAL column holds the branch;
    // empty when none does. False in ok when a probe or read failed.
    static QStringList TablasQueUsan(const QString &sucursal, bool *ok = nullptr);

protected:
    void Agregar() override;
    void Modificar(const QString &clave) override;
    QString MotivoNoEliminar(const QString &clave, qint64 total) override;
};
