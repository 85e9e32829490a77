#pragma once

#include "sales/pos/VentanaPago.h"

#include "core/base/ErrorBD.h"

#include <QString>

class QLabel;
class QPushButton;

// "Módulo Ingresos": the money put into the till, its opening balance,
// recorded as a ticket of the cashier's branch and printed on the ticket
// printer. A child of the main window's area, opened by the cash box.
class frmIngresos : public VentanaPago {
    Q_OBJECT
public:
    explicit frmIngresos(QWidget *parent = nullptr);

    // The signed-in user's warehouse and branch, and today's date. False
    // when the login has no row (the window then closes itself).
    bool CargarDatosUsuario();
    // Stores the income; after the commit prints it and reports the folio,
    // and the window closes. A refusal or a failure is told, nothing is
    // stored or printed, and the window stays with the amount as typed.
    void GuardarIngreso();
    void CmdCobrarYVisualizar_Click();

    // The next ticket folio: one sequence for every branch, taken inside
    // the save that writes the ticket.
    static qint32 TraeFolioTicket(const QString &sucursal, ErrorBD *error = nullptr);

    QPushButton *CmdCobrarYVisualizar;
    QLabel *lblFecha;

protected:
    void Registrar() override { CmdCobrarYVisualizar_Click(); }
};
