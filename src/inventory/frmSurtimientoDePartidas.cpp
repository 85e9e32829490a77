/*
 * Fills the read-only header and the line grid of one sold document, lets each undelivered line be
 * delivered through the serial dialog, and stores the delivery. The opener sets opcion, the
 * document's key and its labels, then calls CargarDocumento(). That call reads the lines only when
 * opcion is "Surtir" and records, in the shared EstadoSurtimiento, the total of records the
 * delivery needs. A press on a line's empty mark opens frmSurtimientoDeSeries over that same
 * state, which adds the line's records. "Aceptar" stores them once the state reports complete,
 * then runs the search window's callback and prints the note.
 */
#include "frmSurtimientoDePartidas.h"

#include "RejillaSurtimiento.h"
#include "frmSurtimientoDeSeries.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/RejillaTickets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <limits>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace ModSurtimiento;

namespace {

namespace Col {
// Grid columns are zero-based, as QTableWidget counts them; rows, by contrast, are one-based in
// PonerCelda and Celda.
inline constexpr int Partida = 0;
inline constexpr int Articulo = 1;
inline constexpr int Descripcion = 2;
inline constexpr int Cantidad = 3;
inline constexpr int Marca = 4;
} // namespace Col

const QString PatronCantidad = u"###,###,##0.00##; -###,###,##0.00##;"_s;

// Builds a header box through Controles::Caja and locks it against typing.
QLineEdit *Caja(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    QLineEdit *caja = Controles::Caja(padre, nombre, lugar);
    // The document is the search row's: nothing typed here may change it.
    caja->setReadOnly(true);
    return caja;
}

} // namespace

frmSurtimientoDePartidas::frmSurtimientoDePartidas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmSurtimientoDePartidas"_s);
    setWindowTitle(u"Modificando una partida del surtimiento "_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(u"Tahoma"_s, 8));
    setStyleSheet(u"QDialog { background: white; }"_s);
    setFixedSize(Twips(8295), Twips(4440));

    auto *marco = Colocar<QGroupBox>(this, "fraDocumento", QString(), RectTwips(120, 120, 8055, 975));
    Controles::Etiqueta(marco, "lblSerie", u"Serie:"_s, RectTwips(120, 150, 600, 285));
    txtSerie = Caja(marco, "txtSerie", RectTwips(760, 120, 1200, 285));
    Controles::Etiqueta(marco, "lblFolio", u"Folio:"_s, RectTwips(2160, 150, 600, 285));
    txtFolio = Caja(marco, "txtFolio", RectTwips(2760, 120, 1500, 285));
    Controles::Etiqueta(marco, "lblAlmacen", u"Almacen:"_s, RectTwips(5700, 150, 900, 285));
    txtAlmacen = Caja(marco, "txtAlmacen", RectTwips(6640, 120, 1260, 285));
    Controles::Etiqueta(marco, "lblCliente", u"Cliente"_s, RectTwips(120, 510, 640, 285));
    txtCliente = Caja(marco, "txtCliente", RectTwips(760, 480, 5175, 285));

    MSFGDetalle = RejillaTickets::Rejilla(this, "MSFGDetalle", RectTwips(120, 1200, 8055, 2535));
    MSFGDetalle->setToolTip(u"Haga  clic en el Chk para surtir la partida"_s);
    cmdAceptar = Controles::Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(6600, 3840, 800, 420),
                                  u"Surtir Mercancia"_s);
    cmdSalir = Controles::BotonSalida(this, "cmdSalir", u"Salir"_s, RectTwips(7440, 3840, 735, 420),
                                      u"Salir de Surtir Mercancia"_s);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmSurtimientoDePartidas::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
    // QTableWidget reports zero-based rows, while AbrirSeries takes the one-based row that Celda
    // and PonerCelda use, so the first row arrives as 1.
    connect(MSFGDetalle, &QTableWidget::cellPressed, this,
            [this](int fila, int columna) { AbrirSeries(fila + 1, columna); });
    // Leaving by Salir or the close box empties the header boxes and the grid.
    connect(this, &QDialog::rejected, this, &frmSurtimientoDePartidas::LimpiarFormulario);

    // The grid gets its titles before any load, so a dialog with no lines still shows them.
    ConfiguraMSFGDetalle();
    InicializarSurtimiento();
}

void frmSurtimientoDePartidas::ConfiguraMSFGDetalle()
{
    RejillaTickets::Configurar(MSFGDetalle, {{"PARTIDA", 500},
                                             {"ARTICULO", 2000},
                                             {"DESCRIPCION", 3500},
                                             {"CANTIDAD", 1000},
                                             {"\u00fe", 500}});
    RejillaSurtimiento::TituloDerecha(MSFGDetalle, Col::Cantidad);
    RejillaSurtimiento::TituloMarca(MSFGDetalle, Col::Marca);
}

void frmSurtimientoDePartidas::InicializarSurtimiento()
{
    m_estado.Inicializar();
    m_estado.CantidadTotalSurtimiento = 0;
}

bool frmSurtimientoDePartidas::CargarDocumento()
{
    // Any other value leaves the last load in place; the result only says whether lines from an
    // earlier read are still held.
    if (opcion.compare(u"Surtir"_s, Qt::CaseInsensitive) != 0)
        return !m_lineas.isEmpty();
    // Emptied first, so a later call reuses this read unless the opener asks for "Surtir" again.
    opcion.clear();
    // The state and the grid are reset before the read, so a failed read shows no rows or counts
    // from another document.
    InicializarSurtimiento();
    ConfiguraMSFGDetalle();
    QString cliente;
    ErrorBD error;
    if (!LeerLineas(documento, cliente, m_lineas, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"VerDetalle"_s, ErrorManejado::De(error));
        return false;
    }
    if (m_lineas.isEmpty()) {
        Mensajes::Mostrar(u"No existen partidas para el documento"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    txtCliente->setText(cliente);
    txtSerie->setText(serie.trimmed());
    txtFolio->setText(QString::number(folio));
    txtAlmacen->setText(QString::number(documento.almacen));
    MSFGDetalle->setRowCount(int(m_lineas.size()));
    qint64 total = 0;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        const Linea &l = m_lineas.at(i);
        // PonerCelda takes this one-based row, while item() takes the zero-based r - 1.
        const int r = int(i) + 1;
        // The number of records the line's quantity calls for; a line needing 0 starts ticked and
        // cannot be pressed.
        const qint32 necesarios = RegistrosNecesarios(l.cantidad);
        PonerCelda(MSFGDetalle, r, Col::Partida, QString::number(l.partida));
        PonerCelda(MSFGDetalle, r, Col::Articulo, l.articulo);
        PonerCelda(MSFGDetalle, r, Col::Descripcion, l.descripcion);
        PonerCelda(MSFGDetalle, r, Col::Cantidad, Formato(l.cantidad, PatronCantidad).trimmed());
        MSFGDetalle->item(r - 1, Col::Cantidad)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A line of nothing to hand over is delivered already.
        PonerCelda(MSFGDetalle, r, Col::Marca, necesarios > 0 ? MarcaVacia : MarcaPuesta);
        MSFGDetalle->item(r - 1, Col::Marca)->setTextAlignment(Qt::AlignCenter);
        total += necesarios;
    }
    // The sum is taken in 64 bits and cut at the largest qint32, so many large lines cannot wrap
    // to a negative total. For example, lines needing 3 and 0 records give 3.
    m_estado.CantidadTotalSurtimiento = qint32(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
    ColoreaRenglonesGrid(MSFGDetalle);
    return true;
}

void frmSurtimientoDePartidas::AbrirSeries(int renglon, int columna)
{
    // Only a press on the mark column of a loaded row whose mark is still empty goes on; ticked
    // lines ignore presses.
    if (m_lineas.isEmpty() || renglon < 1 || renglon > m_lineas.size() || columna != Col::Marca ||
        Celda(MSFGDetalle, renglon, Col::Marca).compare(MarcaVacia, Qt::CaseInsensitive) != 0)
        return;
    const Linea &l = m_lineas.at(renglon - 1);
    // The serial dialog writes into this dialog's m_estado by reference and reads the four boxes
    // when its exec() starts, so the boxes are filled before it.
    frmSurtimientoDeSeries series(m_estado, this);
    series.tdbPartida->setValor(Decimal(l.partida));
    series.txtArticulo->setText(l.articulo);
    series.lblDescripcion->setText(l.descripcion);
    series.tdbCantidad->setValor(l.cantidad);
    series.exec();
    // A line is ticked only when its records were accepted; leaving the serial dialog keeps its
    // mark empty and pressable again.
    if (series.Aceptado())
        PonerCelda(MSFGDetalle, renglon, Col::Marca, MarcaPuesta);
}

void frmSurtimientoDePartidas::cmdAceptar_Click()
{
    // Nothing is stored until the shared state reports complete; until then the press does
    // nothing.
    if (m_lineas.isEmpty() || !m_estado.Completo())
        return;
    ErrorBD error;
    if (!GuardarSurtimiento(documento, m_estado.SeriesSurtimiento, error)) {
        // What was captured stays: the clerk may leave or try again.
        if (error.descripcion() == MensajeYaSurtido(documento))
            Mensajes::Mostrar(error.descripcion(), Mensajes::Icono::Exclamacion);
        else
            ModEstandar::MostrarErrorBaseDatos(this, u"GuardarSeriesSurtidas"_s, ErrorManejado::De(error));
        return;
    }
    // Set before the callback and the printing, so Surtido() is true even when the note fails to
    // print, since the delivery is stored either way.
    m_surtido = true;
    if (MarcarDocumentoSurtido)
        MarcarDocumentoSurtido();
    // A failed print is reported, but the dialog still closes with accept(), because the delivery
    // is already stored.
    if (!ImprimirNota(documento, error))
        ModEstandar::MostrarErrorGeneral(this, u"ImprimeSurtimiento"_s, ErrorManejado::De(error));
    accept();
}

void frmSurtimientoDePartidas::LimpiarFormulario()
{
    // Clears only what the screen shows; m_lineas and m_estado stay until the next "Surtir" load
    // resets them.
    for (QLineEdit *caja : {txtSerie, txtFolio, txtAlmacen, txtCliente})
        caja->clear();
    ConfiguraMSFGDetalle();
}
