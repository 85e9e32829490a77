#pragma once

#include "output/Informe.h"

#include "core/base/Decimal.h"

#include <QDateTime>

// "Resumen de Corte de Caja": the cash-cut rows by cashier, form of payment
// and document, each document's amount once, with a total per form, per
// cashier and for the report.
class arRecibosCajaCorte : public Informe {
public:
    explicit arRecibosCajaCorte(FilasInforme filas);

    // Opened so, the form of payment heads its documents and each document
    // lists its referenced documents. Neither is set by the window.
    bool detallado = false;
    bool documentos = false;
    // What lblNow prints.
    QDateTime Ahora = QDateTime::currentDateTime();

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *lblReporte;
    EtiquetaInforme *lblNow;
    EtiquetaInforme *lblTotalImporte;
    EtiquetaInforme *lblTotalUsuario;
    EtiquetaInforme *lblTotalReporte;

    Decimal SumaFormaPago;
    Decimal SumaUsuario;
    Decimal SumaReporte;

    // "Reporte de Corte de Caja del " first "  al  " last.
    static QString Titulo(const QDate &desde, const QDate &hasta);

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
