#pragma once

#include "core/base/Decimal.h"
#include "output/Informe.h"

// The printout of one inventory movement: its warehouse, concept, number and
// date on every page, its lines with quantity, cost and amount, then its
// observations and the total of the amounts once.
class arRepMovtosInv : public Informe {
public:
    arRepMovtosInv(const QString &almacen, const QString &concepto, qint32 movimiento);

    EtiquetaInforme *lblEmpresa;
    CampoInforme *Importe;
    CampoInforme *txtTotal;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;

    // Shows the preview, modeless (the movement window's hook).
    static void Visualizar(QWidget *ventana, const QString &almacen, const QString &concepto, qint32 movimiento);

private:
    void Detail_Format();
    void ReportFooter_Format();

    // The amounts added exactly as the lines are laid out.
    Decimal TotalImporte;
};
