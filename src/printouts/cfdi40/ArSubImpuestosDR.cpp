#include "ArSubImpuestosDR.h"

#include "ImpresoPagos40.h"

#include "output/InformeDocumento.h"

#include "core/base/Mod_Helper_Pagos20Combos.h"

using namespace Qt::StringLiterals;
using ImpresoPagos40::Donde;
using ImpresoPagos40::Texto;

ArSubImpuestosDR::ArSubImpuestosDR(const InformeDocumento &documento) : m_documento(documento)
{
    Detail.Height = 315;
    Detail.Agregar<SubInforme>(u"SubImpTDR"_s, QRect(0, 0, 5685, 300))->Visible = false;
    Detail.Agregar<SubInforme>(u"SubImpRDR"_s, QRect(5700, 0, 5685, 300));
    Detail.Format = [this] { Detail_Format(); };
}

void ArSubImpuestosDR::Detail_Format()
{
    auto *traslados = Control<SubInforme>(u"SubImpTDR"_s);
    auto *retenciones = Control<SubInforme>(u"SubImpRDR"_s);
    traslados->Report = retenciones->Report = nullptr;
    traslados->Visible = retenciones->Visible = false;
    if (FinDeDatos())
        return;
    // What the CFDI sealed: a document not subject to tax carries none,
    // whatever rows a receipt stored for it before that was heeded.
    if (!Mod_Helper_Pagos20::DesglosaImpuestos(Texto(Campo(u"Objeto_Imp_DR"_s))))
        return;
    // The document's number keys its taxes; without one it has none.
    const FilasInforme propios =
        m_documento.Filtrar(u"IMPUESTOS_PAGOS_DR"_s, u"PARTIDA_DR"_s, Campo(u"Partida"_s));
    const FilasInforme rdr = Donde(propios, u"TIPO_IMPUESTO"_s, u"Retencion"_s);
    const FilasInforme tdr = Donde(propios, u"TIPO_IMPUESTO"_s, u"Traslado"_s);
    if (!rdr.filas.isEmpty()) {
        m_retenciones.DataSource = std::make_shared<OrigenFilas>(rdr);
        retenciones->Report = &m_retenciones;
        retenciones->Visible = true;
    }
    if (!tdr.filas.isEmpty()) {
        m_traslados.DataSource = std::make_shared<OrigenFilas>(tdr);
        traslados->Report = &m_traslados;
        traslados->Visible = true;
    }
}
