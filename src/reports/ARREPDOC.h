#pragma once

#include "output/Informe.h"

#include "core/base/Decimal.h"

// "Reporte de Documentos Emitidos": the sales rows grouped by series, each
// with its series' sums, cancelled documents marked "C" on a light red band,
// and general totals that leave them out. Prints the rows it is given.
class ARREPDOC : public Informe {
public:
    explicit ARREPDOC(FilasInforme filas);

    EtiquetaInforme *lblTitulo;
    CampoInforme *Field8; // the status, "A" or "C"
    CampoInforme *TCosto;
    CampoInforme *TSubtotal;
    CampoInforme *Tdesc;
    CampoInforme *TIVA;
    CampoInforme *TIVARET;
    CampoInforme *TTotal;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;

    // The light red of a cancelled document's band.
    static inline const QColor ColorCancelado = QColor(255, 128, 128);

private:
    void Detail_Format();
    void ReportFooter_BeforePrint();

    // The general totals, over the documents that are not cancelled.
    Decimal m_subtotal, m_descuento, m_iva, m_ivaRet, m_total, m_costo;
};
