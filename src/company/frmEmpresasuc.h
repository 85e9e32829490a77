#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The issuer's settings: fiscal data and address, invoice printout options,
// images and legends, warning limits, the stamping account, the mail server,
// the stock switch and the seal files. Saved through DatosEmpresa::Guardar.
class frmEmpresasuc : public QWidget {
    Q_OBJECT
public:
    explicit frmEmpresasuc(QWidget *parent = nullptr);

    // Save mode decided by the load: 1 first save (no branch yet), 2 update.
    qint16 opcion = 1;
    // Full paths of the images to place at save; the key and certificate
    // chosen in this opening (empty until a picker ran).
    QString RutaLogo, RutaPromociones, RutaCupones;
    QString RutaLlave, ArchivoLlave, RutaCertificado, ArchivoCertificado;

    // Key filters over ANSI key codes, comparing exactly.
    static qint16 SoloLetrasSinEspacio(qint16 codigo);
    static qint16 SoloNumerosLetras(qint16 codigo);
    static qint16 SoloLetras(qint16 codigo);
    static qint16 SoloNumeros(qint16 codigo);
    static qint16 SoloNumLetrasSinEspacio(qint16 codigo);
    static qint16 SoloNumerosCalculos(qint16 codigo);
    static qint16 SoloURL(qint16 codigo);
    static qint16 SoloDominio(qint16 codigo);
    static qint16 SoloMail(qint16 codigo);

    // Each returns true when the save must stop, after marking the box,
    // telling the user and, where it says so, moving the focus there.
    bool ConfiguraRFC(const QString &rfc);
    bool ValidaCampo(QWidget *caja);
    bool ValidaMail(QLineEdit *caja);
    bool validainformacion();

    void VisualizarGridSucursales();

    QLabel *Image1, *Label12;
    QTabWidget *TabContribuyente;
    QPushButton *CmdGuardar, *cmdCancelar;

    QGroupBox *FrameContribuyente;
    QLineEdit *txtContribuyente, *txtEmpresa, *txtDenominacion, *txtDireccion, *txtColonia, *txtCiudad,
        *txtDelegacion, *txtEstado, *txtPais, *txtCP, *txtArea, *txtTelefono, *txtTelefono2, *txtFax, *txtRFC,
        *txtReferencia, *txtCurp;

    QGroupBox *FrameFormatoImpresion, *FrameSerieDocumentos, *FrameImagenes, *FrameAvisos;
    QCheckBox *chckDesgloce, *chckPagare;
    QLabel *lblPinteres, *lblDeInteres, *lblLetraPorciento, *lblPlazo;
    QLineEdit *txtPinteres;
    QComboBox *cboPlazo;
    QLineEdit *txtSerieFactura, *txtnotadecredito, *txtSerieNCA, *txtSerieNDesc, *txtSerieTraslado;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QLabel *lblOpciones;
    QSpinBox *TDBNImpuesto;
    QLineEdit *txtRegimen;
    QLabel *lblubilogo;
    QLineEdit *txtlogo, *txtPromociones, *txtCupones;
    QCheckBox *Chcklogo, *chckPromociones, *chckCupones;
    QPushButton *CmdBuscarLogo, *CmdBuscarPromociones, *CmdBuscarCupones;
    QLabel *Image2, *Image3, *Image4;
    QLabel *imgErrorLogo, *imgErrorPromo, *imgErrorCupones;
    QLabel *lblErrorLogotipo, *lblErrorPromociones, *lblErrorCupones;
    QPlainTextEdit *txtServicio, *txtGarantia;
    QCheckBox *chckServicio, *chckGarantia;
    QLineEdit *txtLimiteDia, *txtLimiteDiaFolio, *txtLimiteDiaArchivo;
    QPlainTextEdit *txtMensajeFolio, *txtMensajeCertificado;

    QGroupBox *FramePAC, *FrameVariables, *FrameExistencias, *FrameSellos;
    QLineEdit *txtUserPac, *txtPasswordPac;
    QCheckBox *chckip, *chckAutenticacion, *ChkSSL, *chkExistencias;
    QComboBox *CmbProveedor;
    QLabel *lblServer, *lblEmail, *lblPuerto, *lblUsuarioCorreo, *lblPasswordCorreo;
    QLineEdit *txtServer, *txtEmail, *txtPuerto, *txtUsuarioCorreo, *txtPasswordCorreo, *TxtAsuntoCorreo;
    QPlainTextEdit *txtMensajeCorreo;
    QLineEdit *txtllave, *TxtArchiCerti, *TxtCertificado, *txtContraseña;
    QPushButton *Command1, *Command2;

    QTableView *DataGridSucursales;
    QPushButton *cmdagregarsuc, *cmdactsuc, *cmdeliminarsuc;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CrearContribuyente(QWidget *pagina);
    void CrearFormato(QWidget *pagina);
    void CrearVariables(QWidget *pagina);
    void CrearSucursales(QWidget *pagina);
    bool Form_Load();
    void CmdGuardar_Click();
    void CmbProveedor_Click();
    void chckip_Click();
    void chckAutenticacion_Click();
    void chckPagare_Click();
    void ElegirImagen(QLineEdit *caja, QString &ruta);
    void Command1_Click();
    void Command2_Click();
    void MostrarFormatoImagenes();

    QStandardItemModel *m_sucursales = nullptr;
};
