// The taxes of the document's lines: the per-line editor, and the taxes
// grid edited in place stored back with the tax totals.
#include "frmFacturacion.h"

#include "doclines/AperturaImpuestos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/TotalesDocumento.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

void frmFacturacion::ConectarImpuestos()
{
    // The editor checks the mark, whether the line has taxes and says so.
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, true); });
}

void frmFacturacion::SalirDeGridImpuestos()
{
    if (ModEstandar::RenglonesImpuestosFactura <= 0)
        return;
    ErrorBD error;
    if (!GuardarGridImpuestos(MSFlexGridImpuestos, ModEstandar::FolioTempFactura, Origen::Factura, &error) ||
        !ModEstandar::CalcularTotalesImpuestos(cajasTotales(), txtMoneda, ModEstandar::FolioTempFactura,
                                               &error))
        Reportar(u"SalirDeGridImpuestos"_s, error);
}
