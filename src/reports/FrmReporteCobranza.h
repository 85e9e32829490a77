#pragma once

#include "FrmReporteCliente.h"

class CajaNumero;
class QLineEdit;
class QRadioButton;

// "Reporte de Cobranza": what customers paid against their invoices, before
// CFDI 3.3 or through payment receipts, for one customer or all, over a
// range of days or all time.
class FrmReporteCobranza : public FrmReporteCliente {
    Q_OBJECT
public:
    explicit FrmReporteCobranza(QWidget *parent = nullptr);

    // Reads the rows and opens the layout they call for, in a preview of
    // its own, when there are any.
    void ConsultarCobranza();

    // "Considerar antes del 3.3?".
    QCheckBox *ChkVAnt;
    // Filters the window holds out of sight; nothing reads them.
    QLineEdit *TXTSERIE;
    QComboBox *cmbSeccion;
    QComboBox *cmbArticulo;
    QComboBox *cmbMarca;
    QComboBox *cmbAlmacen;
    QRadioButton *optFacturas;
    QRadioButton *optNotasCred;
    QRadioButton *optNotasCargo;
    CajaNumero *TDBFOLIO;
};
