#pragma once

#include "output/Informe.h"

#include "core/base/Decimal.h"

#include <QHash>

// The lines of one document under its row in the detailed sales layout.
class ARDetalleFactura : public Informe {
public:
    ARDetalleFactura();
};

// "Reporte de Documentos Emitidos" with each document's lines under it,
// and general totals of subtotal, transferred tax and total; cancelled
// documents are marked and left out of them as in ARREPDOC.
class ARREPDOCDETALLE : public Informe {
public:
    // The sales rows and the lines of their documents (ModReportes::LineasVentas).
    ARREPDOCDETALLE(FilasInforme filas, const FilasInforme &lineas);

    CampoInforme *Field8;
    SubInforme *SubReporteDetFac;
    CampoInforme *TSubtotal;
    CampoInforme *TIVA;
    CampoInforme *TTotal;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;

private:
    void Detail_Format();
    void ReportFooter_BeforePrint();

    // Each document's lines by kind, series and folio.
    QHash<QString, FilasInforme> m_lineas;
    ARDetalleFactura m_detalle;
    Decimal m_subtotal, m_iva, m_total;
};
