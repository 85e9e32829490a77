#pragma once

#include "core/base/ErrorBD.h"

#include <QWidget>

class CajaFecha;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Módulo de Caja": the workstation's tickets found by customer, series,
// folio or dates, the lines of one, the marked ones printed again or
// cancelled, and the till's income. Opening it makes the printer that
// Printers.ini names the current one. One instance, modeless, made anew at
// every opening.
class frmGridCaja : public QWidget {
    Q_OBJECT
public:
    explicit frmGridCaja(QWidget *parent = nullptr);

    void InicializarFormulario();
    void ConfiguraMSFGTicket();
    void ConfiguraMSFGDetTicket();
    // The installed printer of exactly that device name becomes the
    // current one (none: it stays); txtimp shows the name.
    void Establecer(const QString &nombre);
    void BuscarTickets();
    // "ReImprimir", "Ingresos", "Cancelar" or "Salir", each but the last
    // only while the user holds the cash-box permission, read now.
    void EjecutarOpcion(const QString &opcion);
    void ReimprimirTickets();
    void CancelarTickets();
    void InvertirMarca(int renglon, int columna);

    // The customer boxes.
    void LlenarCampos_txtRFC();
    void AutoCompletar_txtRFC();
    void BorrarAutoCompletar_txtRFC();
    void LlenarCampos_txtNombreCliente();
    void AutoCompletar_txtNombreCliente();
    void BorrarAutoCompletar_txtNombreCliente();
    bool BorrandoTexto = false;

    QLabel *Label4;
    QComboBox *cmbDocumento;
    QComboBox *cmbSucursal;
    QComboBox *CmbAlmacen;
    QLineEdit *TxtVendedor;
    QGroupBox *Frame1;
    QComboBox *txtRFC;
    QComboBox *txtNombreCliente;
    QLineEdit *txtDireccion;
    QGroupBox *Frame2;
    QComboBox *TXTSERIE;
    CajaNumero *TDBFOLIO;
    QGroupBox *Frame3;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QCheckBox *chkPagare;
    QTableWidget *MSFGTicket;
    QGroupBox *Frame4;
    QTableWidget *MSFGDetalleTicket;
    QPushButton *CmdBuscar;
    QPushButton *CmdImprimir;
    QPushButton *cmdIngresos;
    QPushButton *CmdCancelar;
    QPushButton *CmdSalir;
    QLineEdit *txtimp;
    QLabel *ImgDetArticulo;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CargarDatosIniciales();
    void LeerArchivoImpresoras();
    void MostrarDetalleTicket(int renglon);
    bool ListaVacia() const;
    bool RenglonDeDatos(int renglon) const;
    void Reportar(const QString &donde, const ErrorBD &error);
};
