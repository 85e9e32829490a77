#pragma once

#include <QWidget>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The notice of a bank deposit to the airtime provider account: stored in
// DEPOSITO on Aceptar.
class frmDeposito : public QWidget {
    Q_OBJECT
public:
    explicit frmDeposito(QWidget *parent = nullptr);

    QLabel *lblBanco;
    QComboBox *txtBanco;
    QLabel *Label1;
    QComboBox *txtMetodo;
    QLabel *Label2;
    QLineEdit *txtNoAutorizacion;
    QLabel *lblFactura;
    QCheckBox *Check1;
    QLabel *Label3;
    CajaNumero *TdbCambio;
    QPushButton *CmdGuardar;
    QPushButton *cmdCancelar;

private:
    void CmdGuardar_Click();
};
