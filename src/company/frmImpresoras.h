#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Which printer prints the tickets and which the invoices, kept for the
// whole installation in the one row of IMPRESORAS. A child of the main
// window that closes through its own buttons only.
class frmImpresoras : public QWidget {
    Q_OBJECT
public:
    explicit frmImpresoras(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QGroupBox *Frame1;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtTicket;
    QLineEdit *txtFactura;
    QPushButton *cmdTicket;
    QPushButton *cmdFactura;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;

    // Whether the table was empty when the window loaded.
    bool TablaVacia() const { return m_vacia; }

private:
    // Reads the stored names; false when the read failed (already reported).
    bool Form_Load();
    void ElegirPara(QLineEdit *caja);
    void CmdGuardar_Click();
    // Writes the boxes: a first row when the table holds none at the time
    // of the save, else every row. False when a statement failed (reported).
    bool Guardar();

    bool m_vacia = true;
};
