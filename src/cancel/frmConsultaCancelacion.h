#pragma once

#include <QWidget>

struct ErrorBD;
class CajaFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class frmProcesando;

// "Servicios De Cancelación": the taxpayer, as the receiver of other
// issuers' documents, asks which cancellation requests wait for its answer,
// accepts or rejects them, reads the stored answers and asks for the CFDI
// related to a folio fiscal. The asking is done by the outside job
// processor through SERVICIOSCANCELACION (ServiciosCancelacion); this
// window polls for its own jobs every 5 seconds while any is pending.
class frmConsultaCancelacion : public QWidget {
    Q_OBJECT
public:
    explicit frmConsultaCancelacion(QWidget *parent = nullptr);
    ~frmConsultaCancelacion() override;

    void CmdConsultar_Click();
    void cmdAceptar_Click();
    // The tick of Timer1: this window's finished jobs read and removed.
    void Timer1_Timer();
    void MarcarPeticion(int fila);

    int PartidasPeticiones = 0;
    int PartidasAR = 0;
    int PartidasDR = 0;

    QGroupBox *FrmDbOpciones;
    QComboBox *CmbCon;
    QPushButton *CmdConsultar;
    QLineEdit *TxtUuid;
    QComboBox *cmbStatus;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QGroupBox *Frame1;
    QRadioButton *Opt1;
    QRadioButton *Opt2;
    QPushButton *cmdAceptar;
    QTabWidget *SSTDOCUMENTO;
    QTableWidget *MSFPeticiones;
    QTableWidget *MSFAR;
    QTableWidget *MSFDR;
    QPushButton *cmdCerrar;
    QComboBox *CmbConPor;
    QComboBox *CmbRfc;
    QComboBox *CmbRSocial;
    QTimer *Timer1;
    frmProcesando *Procesando;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CmbCon_Click();
    void CargarContribuyente();
    void Esperar();
    void Reportar(const QString &contexto, const ErrorBD &error);
    void LlenarPeticiones();
    bool m_enPoll = false;
};
