#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// Adds a branch or changes one: its number, name and address, telephones,
// fiscal regime, document series and output folders. The caller sets
// opcion (and IDSUCURSAL to change a branch) before showing the window; the
// window keeps its own copy when it loads.
class frmDatosSucursales : public QWidget {
    Q_OBJECT
public:
    explicit frmDatosSucursales(QWidget *parent = nullptr);

    static inline QString IDSUCURSAL;
    static inline QString opcion; // "NUEVO" or "ACTUALIZAR"

    // The window's key filters over ANSI key codes, comparing exactly.
    static qint16 SoloNumerosLetras(qint16 codigo);
    static qint16 SoloLetras(qint16 codigo);
    static qint16 SoloNumeros(qint16 codigo);
    static qint16 SoloNumLetrasSinEspacio(qint16 codigo);
    static qint16 SoloLetrasParaSeries(qint16 codigo);
    static qint16 SoloNumerosCalculos(qint16 codigo);

    // True when the box is blank: it is painted, named by its tag in a
    // warning and given the focus. A filled box turns white.
    bool ValidaCampoSucu(QLineEdit *caja);
    void LimpiarCamposSucursal();

    QLabel *lbltitulos;
    QTabWidget *SSTab1;
    QGroupBox *Frame2;
    QGroupBox *FrameFormatoImpresion;
    QGroupBox *Frame1;
    QLineEdit *txtSucursalSuc, *txtEmpresaSuc, *txtDireccionSuc, *txtCiudadSuc, *txtColoniaSuc, *txtEstadoSuc,
        *txtPaisSuc, *txtDelegacionSuc, *txtCPSuc, *txtAreaSuc, *txtTelefonoSuc, *txtTelefono2Suc, *txtFaxSuc;
    QComboBox *CmbRegimen;
    QLineEdit *txtSerieFactura, *txtnotadecredito, *txtCotizaciones, *txtSeriePago, *txtSerieTraslado,
        *txtSerieNDesc, *txtSerieNCA;
    QSpinBox *TDBNImpuesto;
    QLineEdit *txtRutaFact, *txtRutaNcr, *txtRutaCot, *txtRutaPagos, *txtRutaNca, *txtRutaNdc;
    QPushButton *cmdBrowser1, *cmdBrowser2, *cmdBrowser3, *cmdBrowser4, *cmdBrowser5, *cmdBrowser6;
    QPushButton *cmdGuardarSuc;
    QPushButton *cmdCancelarSuc;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    bool Form_Load();
    bool MostrarDatosSucursal();
    void ElegirCarpeta(QLineEdit *caja);
    void cmdGuardarSuc_Click();

    QString m_opcion;
    QString m_id;
};
