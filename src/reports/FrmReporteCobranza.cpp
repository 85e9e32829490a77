/*
 * Builds the collections window on top of the shared customer window, with "Considerar antes del
 * 3.3?" as its own check box, and turns "Visualizar" into one read of the collection rows followed
 * by a preview. The constructor places nine filter controls and hides them; nothing in this file
 * reads them. ConsultarCobranza asks the base for the customer, copies the window's filters into
 * CriteriosCobranza, and gives VentanaReporte::Visualizar a reader and a layout maker that both
 * work from those same criteria.
 */
#include "FrmReporteCobranza.h"

#include "ARREPCOBRANZA.h"
#include "ModReportes.h"
#include "VentanaReporte.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

// The base creates the check box from the "ChkVAnt" name and caption, so ChkVAnt can only be taken
// from Casilla() once the base is built; 6705 by 3405 twips is the size handed to the base.
FrmReporteCobranza::FrmReporteCobranza(QWidget *parent)
    : FrmReporteCliente(u"FrmReporteCobranza"_s, u"Reporte de Cobranza"_s, 6705, 3405, "ChkVAnt",
                        u"Considerar antes del 3.3?"_s, parent),
      ChkVAnt(Casilla())
{
    // These controls start at 5400 twips down, below the 3405-twip height given to the base, and
    // are hidden as well.
    TXTSERIE = Controles::Caja(this, "TXTSERIE", RectTwips(120, 5400, 1200, 315));
    cmbSeccion = Controles::ListaEditable(this, "cmbSeccion", RectTwips(1400, 5400, 1500, 315));
    cmbArticulo = Controles::ListaEditable(this, "cmbArticulo", RectTwips(3000, 5400, 1500, 315));
    cmbMarca = Controles::ListaEditable(this, "cmbMarca", RectTwips(4600, 5400, 1500, 315));
    cmbAlmacen = Controles::ListaEditable(this, "cmbAlmacen", RectTwips(120, 5800, 1500, 315));
    optFacturas = Colocar<QRadioButton>(this, "optFacturas", u"Facturas"_s, RectTwips(1700, 5800, 1200, 260));
    optNotasCred = Colocar<QRadioButton>(this, "optNotasCred", u"Notas de Crédito"_s, RectTwips(3000, 5800, 1600, 260));
    optNotasCargo = Colocar<QRadioButton>(this, "optNotasCargo", u"Notas de Cargo"_s, RectTwips(4700, 5800, 1600, 260));
    TDBFOLIO = new CajaNumero(this);
    TDBFOLIO->setObjectName(u"TDBFOLIO"_s);
    TDBFOLIO->setGeometry(RectTwips(120, 6200, 1500, 315));
    for (QWidget *oculto : std::initializer_list<QWidget *>{TXTSERIE, cmbSeccion, cmbArticulo, cmbMarca,
                                                            cmbAlmacen, optFacturas, optNotasCred, optNotasCargo,
                                                            TDBFOLIO})
        oculto->hide();

    // The base leaves cmdvisualizar unconnected, so each window ties it to its own report.
    connect(cmdvisualizar, &QPushButton::clicked, this, &FrmReporteCobranza::ConsultarCobranza);
}

void FrmReporteCobranza::ConsultarCobranza()
{
    // With true, text in only one of the name and RFC boxes is refused too; the message has
    // already been shown, so the method just returns.
    const ModReportes::ClienteElegido cliente = Cliente(true);
    if (!cliente.valido)
        return;
    ModReportes::CriteriosCobranza c;
    c.cliente = cliente.id;
    c.antes33 = ChkVAnt->isChecked();
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    // Both lambdas capture c by reference; VentanaReporte::Visualizar calls the reader and then
    // the maker before it returns, so c is still alive for both.
    VentanaReporte::Visualizar(
        this, u"ConsultarCobranza"_s,
        [&c](FilasInforme &filas, ErrorBD &error) { return ModReportes::FilasCobranza(c, filas, error); },
        [&c](FilasInforme filas) -> std::shared_ptr<Informe> {
            switch (ModReportes::InformeDeCobranza(c)) {
            case ModReportes::InformeCobranza::Todos:
                return std::make_shared<ARREPCOBRANZATODOS>(std::move(filas));
            case ModReportes::InformeCobranza::Pagos:
                return std::make_shared<ARREPCOBRANZAPAG>(std::move(filas));
            case ModReportes::InformeCobranza::Cobranza:
                // Cobranza leaves the switch and falls through to the default return below.
                break;
            }
            return std::make_shared<ARREPCOBRANZA>(std::move(filas));
        });
}
