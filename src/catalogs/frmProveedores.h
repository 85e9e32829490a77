#pragma once

#include <QWidget>

class CajaNumero;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Adds a supplier or changes one. The suppliers browser sets opcion (and
// IDProveedor to change one) and opens the window by name; the window takes
// both when it is made and clears them. The balance is shown, never written:
// the purchase side keeps it.
class frmProveedores : public QWidget {
    Q_OBJECT
public:
    static inline QString opcion; // "Nuevo" or "Modificar"
    static inline qint32 IDProveedor = 0;

    explicit frmProveedores(QWidget *parent = nullptr);

    // True when the text is not an RFC (the box warned and took the focus).
    bool ConfiguraRFC(const QString &cadena);

    QLabel *lbltitulos;
    CajaNumero *tdbProveedor;
    QLineEdit *txtNombreProveedor, *txtRFC, *txtDireccion, *txtColonia, *txtCiudad, *txtDelegacion, *txtEstado,
        *txtCodigoPostal, *txtPais, *txtTelefono, *txtObservaciones, *txtCorreoElectronico;
    CajaNumero *tdbPlazo;
    CajaNumero *TDBSaldo;
    CajaNumero *TDBLimiteCred;
    QGroupBox *fraRFCGenerico;
    QRadioButton *optNacional;
    QRadioButton *optExtranjero;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

private:
    bool Form_Load();
    bool CargarProveedor();
    void cmdAceptar_Click();

    QString m_opcion;
    qint32 m_id = 0;
};
