#pragma once

#include <QWidget>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class VisorReporte;

// "Reporte de Kardex": the warehouses chosen from every one into a second
// grid, a range of article codes or all, and a range of days; each
// "Visualizar" opens the kardex in a preview of its own, even of nothing,
// and empties the chosen warehouses.
class frmRepKardex : public QWidget {
    Q_OBJECT
public:
    explicit frmRepKardex(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QGroupBox *Frame1;
    CajaFecha *DTPFechaDesde;
    CajaFecha *DTPFechaHasta;
    QCheckBox *chckTodosArticulos;
    QGroupBox *Frame2;
    QComboBox *cmbArticuloInicial;
    QComboBox *cmbArticuloFinal;
    QTableWidget *MSFGAlmacen1;
    QTableWidget *MSFGAlmacen2;
    QPushButton *cmdAgregar;
    QPushButton *cmdBorrar;
    QPushButton *cmdQuitar;
    QPushButton *cmdTodos;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;

    // Rows filled in each grid, and "TODOS" after "Todos" (every warehouse,
    // also those added later), else empty.
    qint32 RenglonesAlmacenes = 0;
    qint32 RenglonesConsiderados = 0;
    QString SeleccionAlmacenes;

    void InicializarGrid();
    void InicializarGridAlmacen2();
    void LlenarGridAlmacenes();
    void LlenarGridAlmacenesConsiderados();
    void LlenarCombosArticulos();

    // The preview opened, or null.
    VisorReporte *Visualizar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Agregar();
    void Borrar();
    void Llenar(QTableWidget *grid, qint32 &renglones);
    void AgregarAlmacen(const QString &almacen, const QString &descripcion);
};
