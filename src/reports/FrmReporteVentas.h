#pragma once

#include "FrmReporteCliente.h"

// "Reporte de Ventas": the invoices, credit notes and, when asked, tickets
// of one customer or all, over a range of days or all time, shown in the
// sales layout.
class FrmReporteVentas : public FrmReporteCliente {
    Q_OBJECT
public:
    explicit FrmReporteVentas(QWidget *parent = nullptr);

    // Reads the rows and opens a preview of their own when there are any.
    void Visualizar();

    // "Incluir Tickets".
    QCheckBox *chckTicket;
};
