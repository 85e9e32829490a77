#pragma once

// The customer tab of the sales document windows (invoice, credit note,
// quote): the name and RFC look-up boxes (CajaCliente, one deleting flag),
// the receptor's address, payment and fiscal boxes, the regime box's
// reaction (uses refilled for the regime) and the postal code's look-up.
//
// Usage: the window, which inherits ControlesCliente, builds it as the
// first tab of its header strip, with its member's row, and takes its
// controls with one assignment:
//
//     ClienteVenta::Miembro m;
//     m.ponerCliente = [this](qint32 id) { IdCliente = id; };
//     m.cliente = [this] { return IdCliente; };
//     m.escribeCuenta = true;                         // the note writes NUMCTAPAG
//     m_cliente = new ClienteVenta(this, SSTab1, std::move(m));
//     static_cast<ControlesCliente &>(*this) = *m_cliente;
//
// The window's focus handling calls SalirDeCaja(objeto) when the clerk
// leaves a box for another control (Foco::SalidaReal): the regime and
// postal-code boxes. A look-up writes nothing to CLIENTES.

#include "core/base/ErrorBD.h"

#include <QObject>
#include <QString>

#include <functional>

class CajaNumero;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QWidget;

// The controls the customer tab builds, named as the windows name them. The
// windows inherit them too and take them all with one assignment once
// the piece is built.
struct ControlesCliente {
    QComboBox *txtNombreCliente = nullptr;
    QComboBox *txtRFC = nullptr;
    QLineEdit *txtDireccion = nullptr;
    QLineEdit *txtColonia = nullptr;
    QComboBox *txtCiudad = nullptr;
    QLineEdit *txtDelegacion = nullptr;
    QLineEdit *txtEstado = nullptr;
    QLineEdit *txtCodigoPostal = nullptr;
    QComboBox *txtPais = nullptr;
    QLineEdit *txtCorreoElectronico = nullptr;
    QComboBox *txtFormaPago = nullptr;
    QLineEdit *txtNumCtaPag = nullptr;
    QLineEdit *txtObservaciones = nullptr;
    QComboBox *txtResidenciaFiscal = nullptr;
    QLineEdit *txtNumIdentificadorReceptor = nullptr;
    QComboBox *txtRegimenFiscalReceptor = nullptr;
};

class ClienteVenta : public QObject, public ControlesCliente {
    Q_OBJECT
public:
    using Reporte = std::function<void(const QString &, const ErrorBD &)>;

    struct Miembro {
        // The window's chosen customer (CLIENTES.ID, 0 none).
        std::function<void(qint32)> ponerCliente;
        std::function<qint32()> cliente;
        // A look-up writes the customer's payment account too.
        bool escribeCuenta = false;
        // The receptor's regime box is shown and a look-up selects the
        // customer's regime (the quote has none).
        bool conRegimen = true;
        // The regime stays as it is (the invoice's global invoice).
        std::function<bool()> regimenFijo;
        // After the uses were refilled for a picked regime.
        std::function<void()> despuesDeRegimen;
        Reporte reportar;
    };

    ClienteVenta(QWidget *ventana, QTabWidget *pestanas, Miembro miembro);

    // The receptor boxes' key filters: address, country and account
    // upper-cased to the valid characters, the postal code digits only.
    void InstalarFiltros();
    // The payment account's minimum length, checked as the focus leaves its
    // box: a refusal is told, the box painted and the focus put back.
    void InstalarLongitudCuenta();
    // Lost-focus handling of the regime and postal-code boxes; false for
    // any other control.
    bool SalirDeCaja(QObject *objeto);
    void txtRegimenFiscalReceptor_Click();
    void txtRegimenFiscalReceptor_LostFocus();
    void txtCodigoPostal_LostFocus();

    // The credit term's box (on the lines tab, so set by the window once
    // built), which a look-up writes and a clearing empties.
    CajaNumero *tdbPlazo = nullptr;
    // A deletion in the name or the RFC box skips the next completion of either.
    bool BorradoPendiente = false;

private:
    void Conectar();
    bool RegimenFijo() const;

    QWidget *m_ventana;
    Miembro m_miembro;
};
