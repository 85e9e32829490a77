#pragma once

#include "core/base/Decimal.h"
#include "output/Informe.h"

#include <functional>

// The taxes of one sale line, printed inside the line.
class ArImpuestosDemostracion : public Informe {
public:
    ArImpuestosDemostracion();
};

// A sales listing by customer that uses what the printed layouts use: a
// logo, a barcode, a watermark, a group with a sum and a count, growing
// descriptions, a detail event that blanks zero quantities and colours
// cancelled lines, the taxes of each line in a sub-report, a totals footer
// that closes up its empty rows, a page break before the terms and
// "Página n de N".
//
// Rows: ID, CLIENTE, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, ESTADO, in
// customer order.
class InformeDemostracion : public Informe {
public:
    // 'impuestos' gives the source of a line's taxes (IMPUESTO, TASA,
    // IMPORTE) by the line's ID.
    explicit InformeDemostracion(std::function<std::shared_ptr<OrigenDatos>(int linea)> impuestos);

    // Set by the caller before the run; a row whose amount is zero does
    // not print.
    Decimal descuento;
    Decimal ieps;
    Decimal iva;
    QString folio = QStringLiteral("VTA-2024-0001");

    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;

    // Cancelled lines print in this colour.
    static inline const QColor Cancelada = QColor(192, 0, 0);

private:
    void DetailFormat();
    void ReportFooterFormat();

    std::function<std::shared_ptr<OrigenDatos>(int)> m_impuestos;
    ArImpuestosDemostracion m_arImpuestos;
    Decimal m_subtotal;
};

// The rows and taxes of the demonstration, as one data set for the row-set
// run and for the tables of the SQL run.
namespace DatosDemostracion {
FilasInforme Lineas();
FilasInforme Impuestos(); // LINEA, IMPUESTO, TASA, IMPORTE
// The taxes of one line, as in-memory rows.
std::shared_ptr<OrigenDatos> ImpuestosDe(int linea);
} // namespace DatosDemostracion
