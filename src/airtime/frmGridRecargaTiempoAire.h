#pragma once

#include "core/ui/RejillaCatalogo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The airtime top-ups still pending, one row per sold top-up line, and the
// place they are sent from: a pending one again (Recarga, F1 or F3), or the
// ticket this workstation charged last (F2).
class frmGridRecargaTiempoAire : public RejillaCatalogo {
    Q_OBJECT
public:
    explicit frmGridRecargaTiempoAire(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label2;
    QLabel *Label1;
    QComboBox *cmbBuscar;
    QLineEdit *Text1;
    QTableView *DataGrid1;
    QPushButton *cmdModificar;
    QPushButton *cmdDeposito;
    QPushButton *cmdSalir;

    // Reads the pending top-ups into the grid again.
    void VisualizarGridRegistro();
    // The entry window in new-sale mode.
    void NuevaRecarga();

protected:
    void Form_Activate() override;
    bool Tecla(int tecla) override;

private:
    void ConfigurarGrid();
    void Buscar();
    void cmdModificar_Click();
    void cmdDeposito_Click();
    void AbrirRecarga(int accion, qint32 folio);
};
