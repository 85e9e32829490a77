/*
 * Captures the serial numbers of one delivery line into a CapturaSeries. On acceptance, it adds
 * that line's records to the EstadoSurtimiento the opener shares by reference. exec() builds the
 * capture from the line boxes the opener filled, so those boxes must be set before it. Each add,
 * "S/N" or delete goes through the capture and redraws the grid from its rows. Only "Aceptar"
 * moves records into the state and sets Aceptado(), and each way out resets the state's
 * NumSeriesPartida to zero.
 */
#include "frmSurtimientoDeSeries.h"

#include "RejillaSurtimiento.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/RejillaTickets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Builds a read-only number box with a display pattern, because the line's values come from the
// opener, not the clerk.
CajaNumero *Numero(QWidget *padre, const QString &nombre, const QRect &lugar, const QString &patron)
{
    auto *caja = new CajaNumero(padre);
    caja->setObjectName(nombre);
    caja->setGeometry(lugar);
    caja->setPatron(patron);
    caja->setReadOnly(true);
    return caja;
}

} // namespace

// m_estado is a reference, so the state object must outlive this dialog, as the opener's member
// does.
frmSurtimientoDeSeries::frmSurtimientoDeSeries(EstadoSurtimiento &estado, QWidget *parent)
    : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmSurtimientoDeSeries"_s);
    setWindowTitle(u"Insertando Numeros de Series"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(u"Tahoma"_s, 8));
    setStyleSheet(u"QDialog { background: white; }"_s);
    setFixedSize(Twips(4935), Twips(5640));

    Controles::Etiqueta(this, "lblPartida", u"Partida:"_s, RectTwips(120, 150, 1500, 285));
    tdbPartida = Numero(this, u"tdbPartida"_s, RectTwips(1680, 120, 1200, 285), u"####0"_s);
    Controles::Etiqueta(this, "lblArticulo", u"Articulo:"_s, RectTwips(120, 510, 1500, 285));
    txtArticulo = Controles::Caja(this, "txtArticulo", RectTwips(1680, 480, 3100, 285));
    txtArticulo->setReadOnly(true);
    lblDescripcion = Controles::Etiqueta(this, "lblDescripcion", QString(), RectTwips(120, 840, 4660, 450),
                                         {.ajustar = true});
    Controles::Etiqueta(this, "lblCantidad", u"Cantidad:"_s, RectTwips(120, 1380, 1500, 285));
    tdbCantidad = Numero(this, u"tdbCantidad"_s, RectTwips(1680, 1350, 1200, 285), u"###,###,##0.00##"_s);
    tdbCantidad->setDecimales(5);
    Controles::Etiqueta(this, "lblSerie", u"Series por Partida:"_s, RectTwips(120, 1740, 1500, 285));
    txtSerie = Controles::Caja(this, "txtSerie", RectTwips(1680, 1710, 2100, 285), QString(), LargoSerie);
    cmdAgregar = Controles::Boton(this, "cmdAgregar", u"Agregar"_s, RectTwips(3840, 1680, 940, 345),
                                  u"Agregar la Serie a Surtir"_s, Controles::Enter::PorOmision);
    cmdSinSurtir = Controles::Boton(this, "cmdSinSurtir", u"Surtir S/N"_s, RectTwips(2520, 2100, 1260, 345),
                                    u"Surtir partidas sin numero de series"_s);
    MSFGSeries = RejillaTickets::Rejilla(this, "MSFGSeries", RectTwips(120, 2520, 4660, 2400));
    cmdBorrar = Controles::Boton(this, "cmdBorrar", u"x"_s, RectTwips(120, 5040, 420, 420),
                                 u"Borrar Partida Seleccionada"_s);
    cmdAceptar = Controles::Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(2640, 5040, 1000, 420),
                                  u"Aceptar las Series Agregadas"_s);
    cmdSalir = Controles::BotonSalida(this, "cmdSalir", u"Salir"_s, RectTwips(3780, 5040, 1000, 420),
                                      u"Salir de Surtimiento de Series Agregadas"_s);

    connect(cmdAgregar, &QPushButton::clicked, this, &frmSurtimientoDeSeries::cmdAgregar_Click);
    connect(cmdSinSurtir, &QPushButton::clicked, this, &frmSurtimientoDeSeries::cmdSinSurtir_Click);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmSurtimientoDeSeries::cmdBorrar_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmSurtimientoDeSeries::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &frmSurtimientoDeSeries::reject);

    ConfiguraMSFGSeries();
}

void frmSurtimientoDeSeries::ConfiguraMSFGSeries()
{
    // There are two columns: the row's number and its serial, the serial titled to the right.
    RejillaTickets::Configurar(MSFGSeries, {{"No", 500}, {"NumSerie", 3000}});
    RejillaSurtimiento::TituloDerecha(MSFGSeries, 1);
}

int frmSurtimientoDeSeries::exec()
{
    // The boxes cannot be typed in: what the opener put there is the line.
    m_captura.emplace(qint32(tdbPartida->Valor().Entero().value_or(0)), txtArticulo->text().trimmed(),
                      tdbCantidad->Valor());
    // emplace replaces any capture from an earlier run, and the per-line count restarts at zero
    // whatever an earlier line left.
    m_estado.NumSeriesPartida = 0;
    return QDialog::exec();
}

void frmSurtimientoDeSeries::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Deferred by a zero timer so the focus lands on the serial box after the show has been fully
    // processed.
    QTimer::singleShot(0, txtSerie, qOverload<>(&QWidget::setFocus));
}

void frmSurtimientoDeSeries::MostrarFilas()
{
    // The grid is rebuilt from the capture each time: titles are reset, then one row is written
    // per captured serial.
    ConfiguraMSFGSeries();
    const QList<CapturaSeries::Fila> &filas = m_captura->Filas();
    // At least one row stays, blank when nothing is captured, for example after the last serial is
    // deleted.
    MSFGSeries->setRowCount(qMax(1, int(filas.size())));
    for (qsizetype i = 0; i < filas.size(); ++i) {
        // PonerCelda takes one-based rows and item() zero-based ones, hence i + 1 and i.
        PonerCelda(MSFGSeries, int(i) + 1, 0, QString::number(filas.at(i).numero));
        PonerCelda(MSFGSeries, int(i) + 1, 1, filas.at(i).serie);
        MSFGSeries->item(int(i), 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ColoreaRenglonesGrid(MSFGSeries);
    // The state's per-line count follows the capture's row count after every change.
    m_estado.NumSeriesPartida = qint32(filas.size());
}

void frmSurtimientoDeSeries::cmdAgregar_Click()
{
    // The capture decides whether the serial is taken. Once one is, S/N is shut off, so a line
    // cannot hold both serials and S/N.
    if (m_captura && m_captura->Agregar(txtSerie->text())) {
        cmdSinSurtir->setEnabled(false);
        MostrarFilas();
    }
    // The box is emptied even for a refused serial, ready for the next entry.
    txtSerie->clear();
    txtSerie->setFocus();
}

void frmSurtimientoDeSeries::cmdSinSurtir_Click()
{
    // Takes effect only if the capture accepts S/N for the line. Adding, deleting and S/N itself
    // are then locked, and the focus goes to Aceptar, the one step left.
    if (!m_captura || !m_captura->SurtirSinSerie())
        return;
    cmdSinSurtir->setEnabled(false);
    cmdAgregar->setEnabled(false);
    cmdBorrar->setEnabled(false);
    MostrarFilas();
    cmdAceptar->setFocus();
}

void frmSurtimientoDeSeries::cmdBorrar_Click()
{
    if (!m_captura || m_captura->Filas().isEmpty()) {
        Mensajes::Mostrar(u"No existen partidas para borrar"_s, Mensajes::Icono::Informacion);
    } else {
        // RenglonElegido is one-based and the capture's rows are zero-based: the second grid row
        // removes Filas().at(1). The grid is redrawn only if the capture deleted something.
        if (m_captura->Borrar(RenglonElegido(MSFGSeries) - 1))
            MostrarFilas();
    }
    txtSerie->setFocus();
}

void frmSurtimientoDeSeries::cmdAceptar_Click()
{
    // The press waits until the capture says the line can be accepted; nothing reaches the state
    // before that.
    if (!m_captura || !m_captura->PuedeAceptar())
        return;
    // The line's records join the shared list here and only here; m_aceptado lets the opener tick
    // the line.
    m_estado.AgregarPartida(m_captura->Registros());
    m_estado.NumSeriesPartida = 0;
    m_aceptado = true;
    accept();
}

// "Salir" and the close box: the rows captured here never reach the list.
void frmSurtimientoDeSeries::reject()
{
    // The per-line count returns to zero, as it does on acceptance.
    m_estado.NumSeriesPartida = 0;
    QDialog::reject();
}
