#pragma once

#include "core/ui/EditorSimple.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The warehouses: each under a branch, with a key of up to five digits that
// the user types and a description, both unique.
class frmAlmacenes : public EditorSimple {
    Q_OBJECT
public:
    static inline qint16 Action = 0; // 1 add, 2 modify, 3 delete
    static inline QString Clave;     // the warehouse to modify or delete

    explicit frmAlmacenes(QWidget *parent = nullptr);

    QLabel *lblTitulos; // the title, lbltitulos of the shared shape
    QLabel *lblSucursal;
    QComboBox *txtNombreSucursal; // item data: the branch's key
    QLabel *lblAlmacen;
    QLineEdit *txtalmacen;
    QLabel *lblDescripcion;
    QLineEdit *txtdescripcion;

protected:
    void Aceptar() override;

private:
    bool Form_Load();
    bool LlenarSucursales();
    bool MostrarAlmacen();

    const qint16 m_accion;
    const QString m_clave;
    QString m_sucursalGuardada;
};
