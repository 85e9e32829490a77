#pragma once

#include <QDialog>
#include <QString>

class EtiquetaBoton;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The first-run window: where the database server is named and the
// taxpayer registered (RFC, name, fiscal address, e-mail). Accepting it
// hands the taxpayer to ModEstandar and opens the main connection; OKCFDi
// tells whether that worked once the window has hidden.
//
// Its load runs in the constructor and creates the workstation's database
// when it is missing, so the start-up builds it at every start even when it
// never shows it. Two twins share it: frmAltaLoginServer (no internet) and
// frmAltaAteb (online, which also opens the taxpayer's stamping account at
// the PAC before connecting).
class frmAlta : public QDialog {
    Q_OBJECT
public:
    enum class Variante { SinConexion, EnLinea }; // frmAltaLoginServer, frmAltaAteb

    explicit frmAlta(Variante variante, QWidget *parent = nullptr);

    bool OKCFDi = false;

    QGroupBox *Frame1; // the connection
    QGroupBox *Frame2; // the taxpayer
    QLineEdit *txtServerName;
    QLineEdit *txtDatabase;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLineEdit *txtRFC;
    QLineEdit *txtanombrede;
    QLineEdit *txtDireccion;
    QLineEdit *txtNumExterior;
    QLineEdit *txtNumInterior;
    QLineEdit *txtColonia;
    QLineEdit *txtCiudad;
    QLineEdit *txtDelegacion;
    QLineEdit *txtEstado;
    QLineEdit *txtPais;
    QLineEdit *txtCodigoPostal;
    QLineEdit *txtEmail;
    EtiquetaBoton *lblAceptar;
    EtiquetaBoton *lblCancelar;
    // Out of sight: they only carry Enter and Escape.
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    Variante variante() const { return m_variante; }

    // True (stop) when the box is blank: painted light yellow, named in a
    // warning and given the focus. A filled box is painted white.
    bool ValidaDatosCliente(QLineEdit *caja);
    // True (stop) when the e-mail box is blank or holds no address.
    bool ValidaMailCliente(QLineEdit *caja);

    // Escape and Cancelar: not connected, and hidden.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void CrearControles();
    void Cargar();
    bool AvisarSiRFCInvalido();
    bool ValidarCaptura();
    void TomarContribuyente();
    bool CrearCuentaDeTimbrado();
    QString BaseMaestra() const;
    void cmdOK_Click();
    void lblAceptar_Click();

    Variante m_variante;
};
