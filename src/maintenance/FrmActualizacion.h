#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The pending update offer shown during start-up: start the verified
// updater, update by hand, or postpone while postponements remain. Any way
// out but "Más tarde" ends the program.
class FrmActualizacion : public QDialog {
    Q_OBJECT
public:
    explicit FrmActualizacion(QWidget *parent = nullptr);

    // True once the user postponed: closing then lets the start-up go on.
    bool Pospuesto = false;

    QGroupBox *fraMensaje;
    QLabel *LblMensaje;
    QGroupBox *fraManual;
    QLabel *lblManual;
    QLineEdit *txtURL;
    QPushButton *CmdDescargar;
    QPushButton *CmdPosponer;

    // The modal window, as the update check shows it.
    static void Mostrar();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void Form_Load();
    void CmdDescargar_Click();
    void CmdPosponer_Click();
    void Terminar();
};
