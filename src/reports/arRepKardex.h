#pragma once

#include "output/Informe.h"

#include "core/base/Decimal.h"

#include <QDateTime>

// "Kardex del Artículo": the movement lines of each article in each
// warehouse under a header with its opening stock, a running column of the
// lines' net movement, and the count of the group's lines.
class arRepKardex : public Informe {
public:
    explicit arRepKardex(FilasInforme filas);

    // What lblNow prints.
    QDateTime Ahora = QDateTime::currentDateTime();

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *lblReporte;
    EtiquetaInforme *lblNow;
    CampoInforme *Field1;

    // The net movement of the group's lines so far. It starts at 0 in each
    // group: the opening stock is printed once, in the header.
    Decimal Saldo;

    // "Reporte de Kardex del " first " al " last.
    static QString Titulo(const QDate &desde, const QDate &hasta);

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;
};
