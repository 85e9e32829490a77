#pragma once

#include <QDialog>
#include <QList>

class EtiquetaBoton;
class QLabel;
class QLineEdit;
class QPushButton;

// The server connection window: server, database, login and password, and
// the taxpayer's name and RFC. Accepting connects the main connection and
// reconciles the taxpayer; OK tells how it went once the window has hidden.
// Loading it runs the first-run creation, as every connection window does.
class frmLoginServer : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginServer(QWidget *parent = nullptr);

    bool OK = false;

    QLabel *lblLabels_0;
    QLabel *lblLabels_1;
    QLabel *lblLabels_2;
    QLabel *lblDatabase;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtServerName;
    QLineEdit *txtDatabase;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLineEdit *txtanombrede;
    QLineEdit *txtRFC;
    EtiquetaBoton *lblAceptar;
    EtiquetaBoton *lblCancelar;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // Escape and the cancel controls: not connected, and hidden.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Aceptar(const QString &tituloAviso);
    void cmdOK_Click();
    void lblAceptar_Click();
};
