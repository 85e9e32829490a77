#pragma once

#include "output/Informe.h"

// The label of one article code: its Code 128 bars with the code printed
// under them. The article editor sets Barcode1's value and shows it.
class arRepCodigoBarra : public Informe {
public:
    arRepCodigoBarra();

    CodigoBarrasInforme *Barcode1;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
