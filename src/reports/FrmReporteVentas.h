#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// "Reporte de Ventas": the invoices, credit notes and, when asked, tickets
// of one customer or all, over a range of days or all time, shown in the
// sales layout.
class FrmReporteVentas : public QWidget {
    Q_OBJECT
public:
    explicit FrmReporteVentas(QWidget *parent = nullptr);

    // Reads the rows and opens a preview of their own when there are any.
    void Visualizar();

    QLabel *Image1;
    QLabel *Label3;
    QLabel *lblNombreCliente;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QCheckBox *chckTicket;
    QCheckBox *CHKFECHA;
    QDateEdit *dtpfecha;
    QDateEdit *dtpfechafin;
    QPushButton *cmdvisualizar;
    QPushButton *cmdSalir;
    // Never shown nor set by the window: ticked, the preview is the detailed one.
    QCheckBox *chkDetallado;
    QLabel *lblRFC;
    QComboBox *txtRFC;

private:
    bool Borrando = false;
};
