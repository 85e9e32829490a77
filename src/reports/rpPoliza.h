#pragma once

#include "core/db/Polizas.h"
#include "output/Informe.h"

#include <QDateTime>

// The accounting vouchers' layouts over the rows of Polizas: one voucher
// ("POLIZA") and a month's by series ("POLIZAS"). Nothing in the program
// opens them yet.
namespace ModReportes {

inline const QString MensajeSinInformacion = QStringLiteral("No existe información");

// The voucher's records as the layouts' rows: tipo a number, campo trimmed,
// cargo and abono exact (NULL kept), serie trimmed, fecha a date and time.
FilasInforme FilasPoliza(const Polizas::Resultado &poliza);

} // namespace ModReportes

class rpPoliza : public Informe {
public:
    explicit rpPoliza(FilasInforme filas);

    // What the page header's date field prints.
    QDateTime Ahora = QDateTime::currentDateTime();

    EtiquetaInforme *Label1;
    EtiquetaInforme *Label2;
    CampoInforme *txtFecha;
    CampoInforme *Field1;

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;

protected:
    // totalPoliza: the report footer sums the whole voucher.
    rpPoliza(FilasInforme filas, bool totalPoliza);

    // The concept of a line whose TIPO is not 1 stands indented.
    static constexpr int Sangria = 1200;
    static constexpr int Margen = 360;
};

class rpPolizagral : public rpPoliza {
public:
    explicit rpPolizagral(FilasInforme filas);

    EtiquetaInforme *Label3;
    EtiquetaInforme *Label8;
    CampoInforme *Field7;
    CampoInforme *Field8;

private:
    FilasInforme m_filas;
    bool m_siguiente = false;
};
