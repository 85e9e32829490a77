#pragma once

#include "GuardadoTicket.h"
#include "VentanaPago.h"

#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>

class QCheckBox;

// The counter sale's checkout: a window of its own, opened by the sale's
// charge command with the sale's total in TdbImporte and the branch,
// warehouse and customer of the sale, modeless, so the clerk may go back to
// the sale and add lines before charging. "&Registrar la Venta" stores the
// sale as it stands at that moment. The sale's temporary taxes outlive
// this window unless a charge stored them: closing it without a charge
// leaves the sale to be charged later, taxes and all.
class frmCobrarTicket : public VentanaPago {
    Q_OBJECT
public:
    explicit frmCobrarTicket(QWidget *parent = nullptr);

    // Empties the counter sale once a charge committed: filled by the
    // sale window that opens the checkout.
    std::function<void()> InicializarDatosVenta;

    // The next ticket folio. One sequence serves every branch, so the
    // branch only names where the ticket is written; taken inside the
    // save that writes the ticket (0, with 'error', outside one).
    static qint32 TraeFolioTicket(const QString &sucursal, ErrorBD *error = nullptr);

    // The checkout and the sale as they stand now, as the save takes them.
    ModVentaMostrador::TicketCapturado Capturar() const;
    // Stores the captured ticket and reports: after the commit the ticket's
    // number, the sale emptied and the checkout closed; a failure of the
    // database, after the rollback, as number:description, the sale and its
    // taxes kept for another charge; a refusal before anything was written
    // in its own words, the checkout left open.
    void GuardarTicket();
    // "&Registrar la Venta": the total recomputed from the sale, the
    // payments checked against it, the stock policy read, then the save.
    void CmdCobrarYVisualizar_Click();

    QPushButton *CmdCobrarYVisualizar;
    // Hidden and never ticked: the stock check always runs.
    QCheckBox *Check1;

protected:
    void Registrar() override { CmdCobrarYVisualizar_Click(); }

private:
    QString m_usarExistencias;
};
