/*
 * Builds the sales window on top of the shared customer window, with "Incluir Tickets" as its own
 * check box. Visualizar reads the sales rows once, and also the document lines when chkDetallado
 * is ticked, then opens ARREPDOC, or ARREPDOCDETALLE when detailed.
 */
#include "FrmReporteVentas.h"

#include "ARREPDOC.h"
#include "ARREPDOCDETALLE.h"
#include "ModReportes.h"
#include "VentanaReporte.h"

#include "core/base/CajaFecha.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmReporteVentas::FrmReporteVentas(QWidget *parent)
    : FrmReporteCliente(u"FrmReporteVentas"_s, u"Reporte de Ventas"_s, 6750, 3435, "chckTicket", u"Incluir Tickets"_s,
                        parent),
      chckTicket(Casilla())
{
    connect(cmdvisualizar, &QPushButton::clicked, this, &FrmReporteVentas::Visualizar);
}

void FrmReporteVentas::Visualizar()
{
    // With false, only the name box decides; the RFC box plays no part.
    const ModReportes::ClienteElegido cliente = Cliente(false);
    if (!cliente.valido)
        return;
    ModReportes::CriteriosVentas c;
    c.cliente = cliente.id;
    c.tickets = chckTicket->isChecked();
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    // Ticked only by code: the detailed layout with each document's lines.
    const bool detallado = chkDetallado->isChecked();
    // Filled inside the reader and captured by reference in the maker, which runs after the
    // reader, so the detailed layout gets the lines just read.
    FilasInforme lineas;
    VentanaReporte::Visualizar(
        this, u"cmdvisualizar_Click"_s,
        [&](FilasInforme &filas, ErrorBD &error) {
            // && stops early: a failed FilasVentas skips the lines, and without detallado no lines
            // are read at all.
            return ModReportes::FilasVentas(c, filas, error) &&
                   (!detallado || ModReportes::LineasVentas(c, lineas, error));
        },
        [&](FilasInforme filas) -> std::shared_ptr<Informe> {
            if (detallado)
                return std::make_shared<ARREPDOCDETALLE>(std::move(filas), lineas);
            return std::make_shared<ARREPDOC>(std::move(filas));
        });
}
