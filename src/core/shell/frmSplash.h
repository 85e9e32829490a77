#pragma once

#include <QDialog>

#include <functional>

class EtiquetaBoton;
class QLabel;
class QLineEdit;
class QPushButton;

// The start-up window: its load connects to the database (through the
// first-run window when needed) and checks for updates; then the clerk
// signs in with login and password. It stays, hidden, while the session
// runs, and closing it ends the run.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // The start-up sequence, run before the window is first shown.
    void Form_Load();

    // Looks the login up among the active users: true when the sign-in
    // must stop (not found, inactive, or the look-up failed).
    bool ValidarUsuario();

    // The update check of the start-up, filled by the updates' module when
    // it registers; it never stops the start.
    static inline std::function<void()> VerificarActualizacion;

    // The stored password of the user the last look-up found; cleared
    // whenever the login changes.
    QString PasswordUsuario;

    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLabel *lblLabels_0;
    QLabel *lblLabels_1;
    QLabel *lblLabels_2;
    QLabel *lblLabels_3;
    EtiquetaBoton *lblAceptar;
    EtiquetaBoton *lblCancelar;
    QLabel *lblProductName;
    QLabel *lblVersion;
    QPushButton *cmdAccept;
    QPushButton *cmdCancel;

    // Escape, "Salir" and closing the window: the end of the run.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    void IniciarSesionUsuario();
};
