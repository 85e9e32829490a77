#pragma once

#include "core/base/ErrorBD.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CajaNumero;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace Mod_Helper_Pagos20 {

// What the invoice window lends the related-document window it opens: its
// related-documents grid, the row being edited, the capture folio of the
// payment's taxes, the receipt's branch and the recomputation of the
// payment's amount and tax totals.
struct EnlaceDetPago {
    QPointer<QTableWidget> recepcion; // MSFlexGridRecepcion
    int partida = 0;                  // PartidaDRPagoModificando
    qint32 folioTemp = 0;             // FolioTempImpPagos
    QString sucursal;                 // cmbSucursal
    std::function<void()> recalcular; // CalculaMontoPago, then CalculaTotalesPagos
};

// The link the next "frmDetPago" made by name loads with.
void EnlazarDetPago(const EnlaceDetPago &enlace);

} // namespace Mod_Helper_Pagos20

// "Detalle de Documento": one related document of the payment being
// captured, its balances and its taxes. Application modal while open, so
// it stays bound to the one document it loaded.
class frmDetPago : public QWidget {
    Q_OBJECT
public:
    explicit frmDetPago(const Mod_Helper_Pagos20::EnlaceDetPago &enlace, QWidget *padre = nullptr);

    void ConfiguraMSFGDetImpuestos();
    void CalcularImpuesto();
    void LimpiarCapturaImpuesto();

    int partidaDetImpuesto = 0;
    int partidaDet = 0;
    int VImpuestos = 0;

    QLabel *lblUUID;
    QLineEdit *txtSerieDR;
    CajaNumero *tdbFolioDR;
    QComboBox *txtMonedaDR;
    CajaNumero *TDBTCambioDR;
    QComboBox *txtMetodoPagoDR;
    QLineEdit *txtNumParcialidad;
    CajaNumero *TDBEquivalenciaDR;
    QComboBox *txtObjetoImp;
    CajaNumero *TDBImpSaldoAnt;
    CajaNumero *TDBImpPagado;
    CajaNumero *TDBImpSaldoInsoluto;
    QPushButton *cmdAgregarPartidaDR;

    QTableWidget *MSFGDetImpuestos;
    QComboBox *txtTipoImpuesto;
    QComboBox *txtImpuesto;
    QComboBox *txtTipoFactor;
    QComboBox *txtTasaOCuota;
    CajaNumero *tdbRangoTasaOCuota;
    QWidget *updRangoTasaOCuota;
    QLabel *lblRangoTasaOCuota;
    CajaNumero *tdbBaseImpuesto;
    CajaNumero *tdbImporteImpuesto;
    QPushButton *cmdAgregaImpuesto;
    QPushButton *cmdModificaImpuesto;
    QPushButton *cmdEliminaImpuesto;

private:
    void Construir();
    void Conectar();
    void Form_Load();
    void RecalcularSaldo();
    void SeguirImportePagado();
    void ListaFactores();
    void ListaTasas(bool desdeFactor);
    void ConfigurarRango();
    void cmdAgregarPartidaDR_Click();
    void cmdAgregaImpuesto_Click();
    void cmdModificaImpuesto_Click();
    void cmdEliminaImpuesto_Click();
    bool Requerido(QWidget *caja, bool falta, const QString &mensaje);
    void Reportar(const QString &donde, const ErrorBD &error);

    Mod_Helper_Pagos20::EnlaceDetPago m_enlace;
};

// Registers "frmDetPago" (a window of its own, not an MDI child), which the
// invoice window opens by name.
void RegistrarDetPago();
