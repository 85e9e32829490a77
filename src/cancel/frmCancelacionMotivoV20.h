#pragma once

#include "Mod_Tablas_CancelacionV20.h"

#include <QDialog>

#include <functional>

class CajaNumero;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cancelación Motivo V2.0": the reason of a stamped document's
// cancellation, the substituting folio fiscal for reason 01, the request
// recorded and sent to the first active PAC. Made with the document's
// values, then loaded; one per document.
class frmCancelacionMotivoV20 : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelacionMotivoV20(const Mod_Tablas_CancelacionV20::SolicitudMotivo &datos,
                                     QWidget *parent = nullptr);
    ~frmCancelacionMotivoV20() override;

    // The window of the document, shown modeless: an open one comes forward.
    static frmCancelacionMotivoV20 *Mostrar(const Mod_Tablas_CancelacionV20::SolicitudMotivo &datos);
    // The open window of that document, or null.
    static frmCancelacionMotivoV20 *Abierta(const QString &serie, qint32 folio, const QString &tabla);

    // The cancellation at the PAC (Mod_MultiPac::CancelarMultiPac).
    static inline std::function<bool(const QString &ruta, const QString &serie, int folio, const QString &tabla)>
        CancelarMultiPac;

    bool ValidarMotivo();
    void CargarSolicitudCancelacion();
    bool ValidarBusquedaFolio();

    QLineEdit *txtSucursal;
    QLineEdit *txtSerie;
    CajaNumero *TDBFolio;
    CajaNumero *TDBTotalFac;
    QLineEdit *txtUUID;
    QComboBox *cmbMotivoCancelacion;
    QLabel *lblDescripcion;
    QLabel *lblAccion;
    QGroupBox *frameBuscador;
    QLineEdit *txtSerieBuscar;
    CajaNumero *TDBNFolioBuscar;
    QPushButton *cmdbuscar;
    QLineEdit *txtUUIDSustituye;
    QPushButton *cmdEnviarCancelacion;
    QPushButton *cmdSalir;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Cargar();
    void cmbMotivoCancelacion_Click();
    void cmdbuscar_Click();
    void cmdEnviarCancelacion_Click();
    void txtUUIDSustituye_Validar();
    QString Clave() const;

    Mod_Tablas_CancelacionV20::SolicitudMotivo m_datos;
    bool m_enviando = false;
};
