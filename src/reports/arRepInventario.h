#pragma once

#include "output/Informe.h"

#include <QDate>
#include <QDateTime>

// "Reporte de Inventario": the stock rows under a header per warehouse,
// closed by the sums of the stock and of the average costs.
class arRepInventario : public Informe {
public:
    explicit arRepInventario(FilasInforme filas);

    // What lblNow prints.
    QDateTime Ahora = QDateTime::currentDateTime();

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *lblReporte;
    EtiquetaInforme *lblNow;
    CampoInforme *TIVA;
    CampoInforme *TTotal;

    // With "only with stock", that and the day; else the bare title.
    static QString Titulo(bool soloConExistencia, const QDate &hoy);

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
