#pragma once

#include "sales/pos/VentanaPago.h"

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// "Módulo de Pagos": takes the money of a customer payment spread over
// open invoices by the window that opens it, which sets the branch, the
// customer, the lines' exchange rate and the total before showing it, and
// hands it the save of the payment it captured. A child of the main
// window's area.
class frmPagarTicket : public VentanaPago {
    Q_OBJECT
public:
    explicit frmPagarTicket(QWidget *parent = nullptr);
    ~frmPagarTicket() override;

    // Written by the opener; sucursal is the base's.
    qint32 CLIENTE = 0;
    Decimal tipocambio;

    // The opener's save of the payment with what this window took (its
    // rows and total were copied when it handed them over): the payment
    // folio, or 0 with the reason in 'error' and nothing stored.
    std::function<qint32(const frmPagarTicket &, ErrorBD &)> Guardar;
    // Empties the opener for the next payment once a charge committed.
    std::function<void()> InicializarDatosVenta;

    // The next payment folio: the concept "AC"'s, taken inside the save
    // that writes the payment (0, with 'error', outside one).
    static qint32 TraeFolioTicket(const QString &sucursal, ErrorBD *error = nullptr);

    // What the save stores of the window: the payment form, bank and
    // account joined by one blank each, and the currency's first letter.
    QString FormaPago() const;
    QString Moneda() const;

    // The payment checked, then saved: after the commit the opener emptied
    // and the window closed; a refusal or failure told, nothing stored,
    // the window and the opener's capture kept for another try.
    void GuardarPago();
    void CmdCobrarEImprimir_Click();

    QComboBox *Combo1;
    QLabel *Label2;
    QLabel *LBLBANCO;
    QLabel *LBLCUENTA;
    QPushButton *CmdCobrarEImprimir;

protected:
    void Registrar() override { CmdCobrarEImprimir_Click(); }

private:
    void Combo1_Change(const QString &texto);
};
