#pragma once

#include <QWidget>

class CajaCatalogo;
class CajaFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VisorReporte;

// "Reporte de Registros de Compras": one supplier by name or all of them,
// the date the range applies to and the range; each "Visualizar" opens the
// registers in a preview of its own, even of nothing.
class FrmRepRCompras : public QWidget {
    Q_OBJECT
public:
    explicit FrmRepRCompras(QWidget *parent = nullptr);

    QLabel *Label3;
    CajaCatalogo *txtNombreProveedor;
    QCheckBox *chckTodos;
    QComboBox *cmbFecha;
    QGroupBox *Frame1;
    CajaFecha *DTPFechaDesde;
    CajaFecha *DTPFechaHasta;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;

    static inline const QString MensajeProveedor = QStringLiteral("Seleccione un Proveedor");

    // The preview opened, or null.
    VisorReporte *Visualizar();

private:
    bool m_borrando = false;
};
