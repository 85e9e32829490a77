#pragma once

#include "core/base/Decimal.h"

#include <QString>
#include <QWidget>

#include <array>

class CajaNumero;
class EtiquetaBoton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How one of the payment windows (the counter sale's checkout, the cash
// income, the charge of a customer payment) departs from their common way
// of taking payments. Each window is this data and its own command.
struct DisenoPago {
    enum class Marco { Superior, HijaMdi };
    enum class Lugar { Esquina, Centro };
    // What the payments are checked against the total with.
    enum class Validacion { CuatroPagos, PrimerPago };
    // Enter in an amount box in view: the check, then the command when it
    // passes (else the first amount and one Tab on); or swallowed only.
    enum class AlEnter { Validar, Consumir };
    // Leaving an amount box: nothing; the first amount alone against the
    // total, the change and the command when it covers it; the four
    // amounts, the change when they cover it, the focus where the user
    // took it; the same, then the command; the command only.
    enum class AlSalir { Nada, PrimeroYComando, Suma, SumaYComando, Comando };

    Marco marco = Marco::Superior;
    int anchoTwips = 0;
    int altoTwips = 0;
    Lugar lugar = Lugar::Esquina;
    QString titulo;
    QString encabezadoPagos;
    std::array<QString, 4> captions = {};
    std::array<bool, 4> captionsEnVista = {true, true, true, true};
    std::array<bool, 4> pagosEnVista = {true, true, true, true};
    bool cuentaEnVista = true;
    // The total, the change, the currency and the exchange rate.
    bool totalesEnVista = true;
    // The control (its object name) that takes the focus whenever the
    // window becomes the active one.
    QString focoInicial;
    Validacion validacion = Validacion::CuatroPagos;
    AlEnter alEnter = AlEnter::Validar;
    std::array<AlSalir, 4> alSalir = {AlSalir::Nada, AlSalir::Nada, AlSalir::Nada, AlSalir::Nada};
    QString nombreComando;
    QString textoComando;

    static DisenoPago CobrarTicket();
    static DisenoPago Ingresos();
    static DisenoPago PagarTicket();
};

// The common payment entry: four amounts, each beside its caption, the
// total to charge, the change, currency and exchange rate, and a command
// that records what was taken. The window sees every key before its
// controls: Enter in an amount box checks the payments, Escape (with any
// modifier) closes the window. Amounts are never converted by the rate.
class VentanaPago : public QWidget {
    Q_OBJECT
public:
    explicit VentanaPago(const DisenoPago &diseno, QWidget *parent = nullptr);

    // Written by whoever opens the window, read by its command.
    QString sucursal;
    qint32 almacen = 0;
    qint32 IdCte = 0;

    // True when the payments cover TdbImporte, with the change written;
    // else the focus goes to the first amount and the change stays.
    bool ValidarPago();
    void CerrarVentana();

    const DisenoPago &Diseno() const { return m_diseno; }
    // The four amounts, in view or not.
    std::array<CajaNumero *, 4> Pagos() const { return {TdbPago1, TdbPago2, TdbPago3, TdbPago4}; }
    std::array<QLineEdit *, 4> Captions() const { return {TxtPago1, TxtPago2, TxtPago3, txtPago4}; }

    QLabel *lbltitulos;
    QLabel *LblFormasDePago;
    QLineEdit *TxtPago1;
    CajaNumero *TdbPago1;
    QLineEdit *TxtPago2;
    QLineEdit *TxtNumCtaPago;
    CajaNumero *TdbPago2;
    QLineEdit *TxtPago3;
    CajaNumero *TdbPago3;
    QLineEdit *txtPago4;
    CajaNumero *TdbPago4;
    QLabel *LblTotalACobrar;
    CajaNumero *TdbImporte;
    QLabel *LblCambio;
    CajaNumero *TdbCambio;
    EtiquetaBoton *LblMoneda;
    QComboBox *CmbMoneda;
    EtiquetaBoton *LblTipoDeCambio;
    CajaNumero *TdbTipoDeCambio;
    QRadioButton *OptTicket;
    // Named after the design's command.
    QPushButton *Comando;

protected:
    // What the command records.
    virtual void Registrar() = 0;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void childEvent(QChildEvent *evento) override;

private:
    void AlActivarse();
    void EnterEnPago();
    void AlSalirDePago(int indice);
    // The sum the design checks, in the order the boxes stand.
    Decimal SumaPagos() const;
    int IndicePago(const QObject *objeto) const;

    DisenoPago m_diseno;
};
