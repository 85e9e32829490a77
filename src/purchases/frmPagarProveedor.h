#pragma once

#include "ModPagosProveedor.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>
#include <QWidget>

#include <functional>

class CajaCatalogo;
class CajaFecha;
class CajaNumero;
class CapturaPartidas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// A payment to a supplier against the open balances of its purchase
// invoices (mode 1), a stored payment shown (2) or cancelled (3). The
// payments browser opens it by name and hands it the mode and folio through
// Abrir; the rules live in ModPagosProveedor.
class frmPagarProveedor : public QWidget {
    Q_OBJECT
public:
    explicit frmPagarProveedor(QWidget *parent = nullptr);

    // The mode and, for 2 and 3, the folio, then the load. Once loaded the
    // window keeps what it loaded: a later request only brings it forward.
    Q_INVOKABLE void Abrir(int accion, int folio);

    int Action = 0;
    qint32 VarFolio = 0;
    qint32 NumPartidasPago = 0;
    // The supplier whose invoices the grid lists; 0 while none.
    qint32 ProveedorElegido() const { return m_proveedor; }

    // Shows the printout of a stored payment; filled when the printouts
    // register.
    static inline std::function<void(QWidget *ventana, qint32 folio)> Imprimir;

    // Window procedures the tests reach.
    void ValidarAbono(int renglon);
    void CalcularTotalAbono();

    QLabel *lbltitulos;
    CajaNumero *TDBNFolio;
    QLineEdit *txtNProveedor;
    CajaCatalogo *txtNombreProveedor;
    QLineEdit *txtdireccion;
    QTableWidget *MSFGPagarProv;
    QComboBox *cmbTipoPago;
    QPlainTextEdit *txtObservaciones;
    CajaNumero *TdbAbono;
    CajaFecha *DTPFecha;
    QPushButton *cmdCancelar;
    QPushButton *CmdGuardar;
    QPushButton *cmdVisualizarPagar;
    QPushButton *cmdVisualizar;
    CapturaPartidas *captura;
    CajaNumero *TDBNumber1;
    QToolButton *PicBorrar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Crear();
    void Conectar();
    void InicializaGrid();
    void LimpiarGrid();
    void Alternar();
    void PorNumero();
    void PorNombre();
    // The supplier chosen (or none) and its open invoices in the grid.
    void Elegir(const std::optional<ModPagosProveedor::Proveedor> &proveedor);
    void CargarPago();
    void CargarPartidasPago(const QList<ModPagosProveedor::LineaPago> &lineas);
    void CmdGuardar_Click();
    void GuardarPago();
    void CancelarPago();
    void FalloBaseDatos(const QString &donde, const ErrorBD &error);

    bool m_cargada = false;
    bool m_borrando = false;
    qint32 m_proveedor = 0;
};
