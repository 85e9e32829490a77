#pragma once

#include "BusquedaRecibos.h"

#include "core/base/ErrorBD.h"

#include <QWidget>

#include <functional>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Módulo de Recepción de Pagos": the issued payment receipts found by
// customer, series, folio or dates, with their fiscal folio and status; the
// current row's receipt viewed, its XML duplicated, cancelled or e-mailed,
// and a new receipt started in the invoice window.
class FrmGridRPagos : public QWidget {
    Q_OBJECT
public:
    explicit FrmGridRPagos(QWidget *parent = nullptr);

    // What the commands hand a receipt to, by series, folio and kind
    // ("PAGO"). The registration fills view, duplicate and e-mail; the
    // cancellation is filled by the cancellation's own registration, and
    // "Cancelar" stays disabled while it is not.
    using Accion =
        std::function<void(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre)>;
    static inline Accion VisualizarCFDI;
    static inline Accion GeneraDuplicadoXML;
    // True when the receipt was cancelled: the list is read again.
    static inline std::function<bool(const QString &serie, qint32 folio, const QString &tipo)>
        CancelarDocumento;
    // True when the message went out.
    static inline std::function<bool(const QString &para, const QString &asunto, const QString &mensaje,
                                     const QString &archivoPDF, const QString &archivoXML, QWidget *padre)>
        CargaConfiguracionCorreo;

    void BuscarDocumentos();
    // "Nuevo", "ReImprimir", "XML", "Cancelar" or "Enviar".
    void EjecutarOpcion(const QString &opcion);
    void EnviarCorreoDocumento();

    QLabel *Label3;
    QLabel *LblBusquedaPor;
    QGroupBox *Frame1;
    QComboBox *txtRFC;
    QComboBox *txtNombreCliente;
    QLabel *LblDireccion;
    QGroupBox *Frame2;
    QComboBox *TxtSerie;
    CajaNumero *TDBFOLIO;
    QGroupBox *Frame3;
    QCheckBox *CHKFECHA;
    QDateEdit *dtpfecha;
    QDateEdit *dtpfechafin;
    QTableWidget *MSFGDocumentos;
    QPushButton *cmdbuscar;
    QPushButton *CmdNuevo;
    QPushButton *CmdVisualizar;
    QPushButton *CmdXML;
    QPushButton *CmdCancelar;
    QPushButton *CmdEnviar;
    QPushButton *CmdSalir;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void ConfiguraMSFGDocumentos();
    void LlenarCombosClientes();
    void InicializarFiltros();
    void NuevoReciboPago();
    void LlenarMSFGDocumentos(const QList<BusquedaRecibos::Renglon> &renglones);
    // The current row's series and folio; false when its folio cell is empty.
    bool DocumentoElegido(QString &serie, qint32 &folio) const;
    // PFACTURA of the signed-in user is 1; otherwise the refusal under the
    // title. A failed read is reported.
    bool Permitido(const QString &titulo);
    void Reportar(const QString &donde, const ErrorBD &error);

    bool BorrandoTexto = false;
};
