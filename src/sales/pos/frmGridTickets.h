#pragma once

#include "core/base/ErrorBD.h"

#include <QWidget>

class CajaFecha;
class CajaNumero;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Módulo de Tickets": finds stored tickets by customer, dates or folio,
// shows the lines of one, and hands the marked ones to the invoice window
// (TicketsFactura.h), whichever window opened it. One instance, modeless,
// made anew at every opening.
class frmGridTickets : public QWidget {
    Q_OBJECT
public:
    explicit frmGridTickets(QWidget *parent = nullptr);

    void InicializarFormulario();
    void ConfiguraMSFGTicket();
    void ConfiguraMSFGDetTicket();

    QLabel *lblTitulo;
    QComboBox *cmbSucursal;
    QComboBox *cmbDocumento;
    QComboBox *CmbAlmacen;
    QLineEdit *TxtVendedor;
    QComboBox *txtNombreCliente;
    QLineEdit *txtDireccion;
    CajaNumero *TDBFOLIO;
    QCheckBox *CHKFECHA;
    CajaFecha *dtpfecha;
    CajaFecha *dtpfechafin;
    QTableWidget *MSFGTicket;
    QTableWidget *MSFGDetalleTicket;
    QLabel *ImgDetArticulo;
    QPushButton *cmdbuscar;
    QPushButton *cmdAceptar;
    QPushButton *cmdSalir;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void LlenarEncabezado();
    void BuscarTickets();
    void MostrarDetalleTicket(int renglon);
    void CambiarMarcaTicket(int renglon, int columna);
    void ProcesarCeldaTicket(int renglon, int columna);
    void cmdAceptar_Click();
    void Reportar(const QString &donde, const ErrorBD &error);
    bool ListaVacia() const;

    bool m_borrando = false;
};

// Registers "frmGridTickets", a child of the main window's area.
void RegistrarTickets();
