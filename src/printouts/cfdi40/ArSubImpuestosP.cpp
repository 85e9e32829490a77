/*
 * For each payment row, fetches that payment's transferred and withheld tax rows by Partida_RP.
 * Each non-empty list goes to its own sub-layout: transferred at the left, withheld at the right.
 */
#include "ArSubImpuestosP.h"

#include "ImpresoPagos40.h"

#include "output/InformeDocumento.h"

using namespace Qt::StringLiterals;

ArSubImpuestosP::ArSubImpuestosP(const InformeDocumento &documento) : m_documento(documento)
{
    Detail.Height = 300;
    Detail.Agregar<SubInforme>(u"SubImpTP"_s, QRect(0, 0, 5685, 300));
    Detail.Agregar<SubInforme>(u"SubImpRP"_s, QRect(5700, 0, 5685, 300));
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubImpuestosP::Detail_Format()
{
    auto *traslados = Control<SubInforme>(u"SubImpTP"_s);
    auto *retenciones = Control<SubInforme>(u"SubImpRP"_s);
    // Both halves are cleared first, so taxes from the previous payment do not print when this
    // payment has no rows of that kind.
    traslados->Report = retenciones->Report = nullptr;
    if (FinDeDatos())
        return;
    // Both lists are drawn from the document's own tax tables, not from this layout's rows.
    const ImpresoPagos40::ImpuestosPago impuestos = ImpresoPagos40::DelPago(m_documento, Campo(u"Partida_RP"_s));
    if (!impuestos.traslados.filas.isEmpty()) {
        m_traslados.DataSource = std::make_shared<OrigenFilas>(impuestos.traslados);
        traslados->Report = &m_traslados;
    }
    if (!impuestos.retenciones.filas.isEmpty()) {
        m_retenciones.DataSource = std::make_shared<OrigenFilas>(impuestos.retenciones);
        retenciones->Report = &m_retenciones;
    }
}
