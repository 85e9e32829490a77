/*
 * Report window for delivered serials. The constructor lays out a title, a checkbox that limits
 * the report to a date range, two date boxes set to today, and Visualizar and Salir buttons, with
 * Esc bound to Salir. Visualizar gets the SQL and its bound values from ModSurtimiento, reads
 * every row into memory, and passes them to arReporteDeSeriesSurtidas in the report viewer. A read
 * error is shown, and an empty result shows nothing. RegistrarReporteSeriesSurtidas makes the
 * window available by name.
 */
#include "frmReporteDeSeriesSurtidas.h"

#include "ModSurtimiento.h"
#include "arReporteDeSeriesSurtidas.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmReporteDeSeriesSurtidas::frmReporteDeSeriesSurtidas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmReporteDeSeriesSurtidas"_s);
    setWindowTitle(u"Reporte de series surtidas"_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(4800), Twips(2760));

    QFont titulo(u"MS Sans Serif"_s, 12);
    titulo.setBold(true);
    Label3 = Controles::Etiqueta(this, "Label3", u"Reporte de Series Surtidas"_s, RectTwips(240, 120, 4400, 400),
                                 {.letra = titulo});
    CHKFECHA = Colocar<QCheckBox>(this, "CHKFECHA", u"Considerar Rango de fecha?"_s, RectTwips(240, 720, 3000, 285));
    Controles::Etiqueta(this, "lblDesde", u"Desde:"_s, RectTwips(240, 1200, 700, 285));
    dtpfecha = Controles::Fecha(this, "dtpfecha", RectTwips(960, 1170, 1400, 315));
    Controles::Etiqueta(this, "lblHasta", u"Hasta:"_s, RectTwips(2520, 1200, 700, 285));
    dtpfechafin = Controles::Fecha(this, "dtpfechafin", RectTwips(3240, 1170, 1400, 315));
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(1800, 2040, 1300, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(3240, 2040, 1300, 420));

    connect(cmdvisualizar, &QPushButton::clicked, this, &frmReporteDeSeriesSurtidas::cmdvisualizar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
}

// The rows are read once; the report is made from them, and only when
// there are any.
void frmReporteDeSeriesSurtidas::cmdvisualizar_Click()
{
    const ModSurtimiento::ConsultaSeries consulta =
        ModSurtimiento::ConsultaSeriesSurtidas(CHKFECHA->isChecked(), dtpfecha->date(), dtpfechafin->date());
    OrigenSql origen(consulta.sql, consulta.valores);
    FilasInforme filas;
    ErrorBD error;
    // On failure the error is shown with the step's name and no report opens.
    if (!origen.Leer(filas, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdvisualizar_Click"_s, ErrorManejado::De(error));
        return;
    }
    if (filas.filas.isEmpty())
        return;
    auto informe = std::make_shared<arReporteDeSeriesSurtidas>();
    // The rows are moved into the data source, so filas is not used afterwards.
    informe->DataSource = std::make_shared<OrigenFilas>(std::move(filas));
    Informe::Mostrar(informe);
}

void RegistrarReporteSeriesSurtidas()
{
    // The factory builds a new window each time ModVentanas asks for one.
    ModVentanas::Registrar(
        u"frmReporteDeSeriesSurtidas"_s, [] { return new frmReporteDeSeriesSurtidas; }, true);
}
