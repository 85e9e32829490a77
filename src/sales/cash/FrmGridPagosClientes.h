#pragma once

#include "ModAbonos.h"

#include "core/base/ErrorBD.h"

#include <QWidget>

#include <functional>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Módulo de Abonos de Clientes": lists the customer payments applied to
// invoices, one row per invoice a payment settled, by customer and dates;
// opens the capture of a new payment, previews one payment's printout and
// cancels a payment. It searches again each time its frame is activated.
class FrmGridPagosClientes : public QWidget {
    Q_OBJECT
public:
    explicit FrmGridPagosClientes(QWidget *parent = nullptr);

    // The customer the look-up boxes chose; 0 for none.
    qint32 IdCliente = 0;

    void BuscarAbonos();
    void EjecutarOpcion(const QString &opcion);

    // Shows the printout of a payment: filled by the printout.
    static inline std::function<void(qint32 folio)> VerAbono;

    QLabel *Label2;
    QLabel *LblBusquedaPor;
    QComboBox *txtNombreCliente;
    QComboBox *txtRFC;
    QLineEdit *txtDireccion;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QTableWidget *MSFGDocumentos;
    QPushButton *CmdNuevo;
    QPushButton *CmdVisualizar;
    QPushButton *CmdCancelar;
    QPushButton *cmdbuscar;
    QPushButton *cmdSalir;

private:
    void ConfiguraMSFGDocumentos();
    void LlenarListasClientes();
    void LlenarGridAbonos(const QList<ModAbonos::RenglonAbono> &renglones);
    void NuevoAbono();
    void VisualizarAbono();
    void CancelarAbono();
    void cmdbuscar_Click();
    // The payment folio of the current row; 0 when the row holds none.
    qint32 FolioElegido() const;
    void Reportar(const QString &donde, const ErrorBD &error);

    bool m_borrando = false;
};
