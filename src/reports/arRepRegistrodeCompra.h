#pragma once

#include "output/Informe.h"

#include <QDateTime>

// "Reporte Registro de Compras": the purchases rows under a header per
// supplier; a list without totals.
class arRepRegistrodeCompra : public Informe {
public:
    explicit arRepRegistrodeCompra(FilasInforme filas);

    // What lblNow prints.
    QDateTime Ahora = QDateTime::currentDateTime();

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *lblReporte;
    EtiquetaInforme *lblNow;

    // "Reporte de Registro de Compras del " first "  al  " last.
    static QString Titulo(const QDate &desde, const QDate &hasta);

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
