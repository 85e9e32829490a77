// The lines of the document: marked and removed with their taxes.
#include "frmFacturacion.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/TotalesDocumento.h"

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

void frmFacturacion::ConectarLineas()
{
    connect(PicBorrar, &QToolButton::clicked, this, [this] {
        if (!ModMSFlexGrid::DocumentoDeTickets)
            EliminarPartidasMarcadas();
    });
}

void frmFacturacion::EliminarPartidasMarcadas()
{
    using namespace ModMSFlexGrid;
    const int ultimo = Renglones(MSFGFactura);
    for (int r = ultimo; r >= 1; --r) {
        if (Celda(MSFGFactura, r, ColLinea::Marca) != MarcaPuesta)
            continue;
        const qint32 control = qint32(NumeroCelda(MSFGFactura, r, ColLinea::Partida).Entero().value_or(0));
        ErrorBD error;
        if (!BorrarImpuestosLinea(ModEstandar::FolioTempFactura, control, &error))
            return Reportar(u"EliminarPartidasMarcadas"_s, error);
        if (Renglones(MSFGFactura) > 1) {
            MSFGFactura->removeRow(r - 1);
        } else {
            AgregarRenglon(MSFGFactura);
            MSFGFactura->removeRow(r - 1);
            cmdCargarTicket_->setEnabled(true);
        }
        // A later line takes a number above every one still in the grid
        // (SiguienteControl), so stepping the counter back reuses none.
        if (ModEstandar::PartidasFactura > 0) {
            --ModEstandar::PartidasFactura;
            if (ModEstandar::PartidasFactura > 0 && ModEstandar::ControlFactura > 0)
                --ModEstandar::ControlFactura;
        }
    }
    ModEstandar::CalcularTotalesDocumento(MSFGFactura, ModEstandar::PartidasFactura, cajasTotales(), cmbTipoMoneda);
    ErrorBD error;
    if (!VisualizarGridImpuestos(*this, ModEstandar::FolioTempFactura, &error) ||
        !ModEstandar::CalcularTotalesImpuestos(cajasTotales(), txtMoneda, ModEstandar::FolioTempFactura, &error))
        Reportar(u"EliminarPartidasMarcadas"_s, error);
    ColoreaRenglonesGrid(MSFGFactura);
}
