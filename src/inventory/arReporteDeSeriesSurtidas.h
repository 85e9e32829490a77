#pragma once

#include "output/Informe.h"

// The delivered serial numbers: one line per serial row, with the
// warehouse, the capture date (month first), the concept, the document's
// series and folio, the article, the document's line and the serial.
class arReporteDeSeriesSurtidas : public Informe {
public:
    arReporteDeSeriesSurtidas();

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
