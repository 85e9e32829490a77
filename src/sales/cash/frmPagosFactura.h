#pragma once

#include "ModAbonos.h"

#include "core/base/ErrorBD.h"

#include <QWidget>

#include <functional>

class CajaNumero;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Abonos de Clientes": the clerk picks a customer, lists the invoices with
// a balance, types what is paid against each (0 up to its balance) and
// charges the total in the payment dialog. One instance, modeless.
class frmPagosFactura : public QWidget {
    Q_OBJECT
public:
    explicit frmPagosFactura(QWidget *parent = nullptr);

    void InicializarGrid();
    // Back to the start: nothing listed, the customers reloaded.
    void InicializarDatosVenta();

    // Opens the payment dialog with what the charge hands over: branch,
    // warehouse, the customer whose invoices are listed and a copy of the
    // rows with their amounts (whose sum is the total to collect). Filled
    // by the dialog's subsystem; while empty, charging does nothing.
    static inline std::function<void(frmPagosFactura &, const ModAbonos::PagoCapturado &)> MostrarCobro;

    QLabel *Label2;
    QLabel *Image1;
    QLabel *LblSuc;
    QLabel *LblSucursal;
    QComboBox *cmbSucursal;
    QLabel *LblAtiende;
    QLabel *LblNombreAtiende;
    QLabel *LblFecha;
    QLabel *LblCliente;
    QLabel *lblcliete;
    QGroupBox *Frame2;
    QLabel *lblNombreCliente;
    QComboBox *txtNombreCliente;
    QLineEdit *txtDireccion;
    QLabel *lblRFC;
    QLineEdit *txtRFC;
    QLineEdit *txtCliente;
    QPushButton *cmdBuscar;
    QTableWidget *MSFGPagos;
    CajaNumero *TDBNumber1;
    QToolButton *PicBorrar;
    QGroupBox *Frame1;
    QLabel *Label61;
    CajaNumero *TdbTotal;
    QPushButton *CmdNuevaVenta;
    QPushButton *CmdCobrar;
    QPushButton *CmdSalir;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void InicializaArregloAbonos();
    void CargaClientesYSucursal();
    void TraeFacturasCliente();
    void EditaCeldaAbono(int tecla);
    bool TeclaEnEditor(QKeyEvent *evento);
    void ConfirmarEdicion();
    void CancelarEdicion();
    void CalculaTotalAbonos();
    void EliminaRenglon(int renglon);
    void Cobrar();
    void NuevaVenta();
    void Vaciar();
    void Reportar(const QString &donde, const ErrorBD &error);

    bool m_borrando = false;
    // The customer whose invoices are listed; 0 while none are.
    qint32 m_clienteListado = 0;
    int m_renglonEditado = 0;
};
