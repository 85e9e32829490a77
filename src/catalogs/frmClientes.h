#pragma once

#include <QSqlRecord>
#include <QWidget>

class CajaNumero;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Adds a customer, changes one or removes one. The customers browser sets
// Accion (and, to change or remove, Fila and TPrecio) and opens the window
// by name; the window takes what it was handed when it is made, puts it in
// its boxes that once, and clears it, so nothing outlives the opening.
class frmClientes : public QWidget {
    Q_OBJECT
public:
    // 1 add, 2 change, 3 remove (ReglasClientes::Agregar...).
    static inline qint16 Accion = 0;
    // The customer's price level, 1 to 6; any other leaves "PRECIO 1".
    static inline qint16 TPrecio = 0;
    // The customer's row as the browser lists it (ReglasClientes::LeerFila).
    static inline QSqlRecord Fila;

    explicit frmClientes(QWidget *parent = nullptr);

    // True when cadena is not an RFC (the box warned and took the focus).
    bool ConfiguraRFC(const QString &cadena);
    // The payment method's key filter.
    qint16 SoloLetras(qint16 KeyAscii) const;

    QLabel *lbltitulos;
    CajaNumero *tdbCliente;
    QLineEdit *txtNombreCliente, *txtRFC, *txtDireccion, *txtColonia, *txtCiudad, *txtDelegacion, *txtEstado,
        *txtCodigoPostal, *txtPais, *txtCorreoElectronico, *txtObservaciones;
    CajaNumero *tdbPlazo;
    QLineEdit *txtTelefono;
    QComboBox *txtMetodoPago;
    QComboBox *txtRegimenFiscalReceptor;
    QLineEdit *txtNumCtaPag;
    QComboBox *txtPrecios;
    CajaNumero *TDBLimiteCred;
    QGroupBox *fraRFCGenerico;
    QRadioButton *optNacional;
    QRadioButton *optExtranjero;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

private:
    bool Form_Load();
    bool LlenarComboRegimenFiscal();
    void MostrarFila();
    bool NumCtaPagCorta();
    void cmdAceptar_Click();
    void Guardar();
    void EliminarCliente();

    qint16 m_accion = 0;
    qint16 m_precio = 0;
    QSqlRecord m_fila;
    qint32 m_id = 0;
};
