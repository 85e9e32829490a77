/*
 * Window for delivering the goods of sold tickets or invoices. The user picks ticket or invoice
 * and, optionally, a series, a folio and a date range; Buscar then fills the grid with the
 * matching documents and whether each has been delivered. Pressing an empty mark cell opens
 * frmSurtimientoDePartidas modally for that row, and its callback sets the mark after delivery; a
 * marked row can be reprinted. m_tickets keeps the concept of the last search, so rows are read as
 * the kind of document they came from even if the combo changes afterward. The grid helpers count
 * rows from 1, while the widget's signals count from 0.
 */
#include "frmSurtimientoDeMercancia.h"

#include "RejillaSurtimiento.h"
#include "frmSurtimientoDePartidas.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/RejillaTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace ModSurtimiento;

frmSurtimientoDeMercancia::frmSurtimientoDeMercancia(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmSurtimientoDeMercancia"_s);
    setWindowTitle(u"Surtimiento de Mercancia"_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(u"Tahoma"_s, 8));
    setAutoFillBackground(true);
    // A palette with a white window colour, shown because autoFillBackground is on.
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setFixedSize(Twips(6990), Twips(5655));

    FraSalidaPor = Colocar<QGroupBox>(this, "FraSalidaPor", u"Salida por Tiket/Facturacion"_s,
                                      RectTwips(60, 60, 6855, 1320));
    lblConcepto = Controles::Etiqueta(FraSalidaPor, "lblConcepto", u"Concepto:"_s, RectTwips(120, 300, 800, 285));
    cmbConcepto = RejillaTickets::Lista(FraSalidaPor, "cmbConcepto", RectTwips(900, 270, 1200, 315),
                                        u"Tipo de Documento"_s);
    // Picked only: a typed word could not tell a ticket from an invoice.
    cmbConcepto->setEditable(false);
    cmbConcepto->addItems({ConceptoTicket, ConceptoFactura});
    lblSerie = Controles::Etiqueta(FraSalidaPor, "lblSerie", u"Serie:"_s, RectTwips(2250, 300, 500, 285));
    cmbSerie = Controles::ListaEditable(FraSalidaPor, "cmbSerie", RectTwips(2760, 270, 1100, 315),
                                        u"Serie de Documento Electronico"_s);
    lblFolio = Controles::Etiqueta(FraSalidaPor, "lblFolio", u"Folio:"_s, RectTwips(4000, 300, 500, 285));
    tdbFolio = new CajaNumero(FraSalidaPor);
    tdbFolio->setObjectName(u"tdbFolio"_s);
    tdbFolio->setGeometry(RectTwips(4500, 270, 1300, 315));
    tdbFolio->setPatron(u"####0"_s);
    // A folio range of 0 to qint32 max keeps the narrowing cast in cmdBuscar_Click in range.
    tdbFolio->setMinimo(Decimal(0));
    tdbFolio->setMaximo(Decimal(std::numeric_limits<qint32>::max()));
    tdbFolio->setToolTip(u"Folio del Documento"_s);

    CHKFECHA = Colocar<QCheckBox>(FraSalidaPor, "CHKFECHA", u"Considerar fecha?:"_s, RectTwips(120, 870, 1700, 285));
    // The box to the right of its caption.
    CHKFECHA->setLayoutDirection(Qt::RightToLeft);
    lblfechas = Controles::Etiqueta(FraSalidaPor, "lblfechas", u"Desde:                   Hasta:"_s,
                                    RectTwips(1900, 620, 3000, 240));
    dtpfecha = Controles::Fecha(FraSalidaPor, "dtpfecha", RectTwips(1900, 860, 1400, 315));
    dtpfecha->setToolTip(u"Fecha Inicial para buscar"_s);
    dtpfechafin = Controles::Fecha(FraSalidaPor, "dtpfechafin", RectTwips(3400, 860, 1400, 315));
    dtpfechafin->setToolTip(u"Fecha Final para buscar"_s);
    cmdBuscar = Controles::Boton(FraSalidaPor, "cmdBuscar", u"Buscar"_s, RectTwips(5400, 820, 1300, 380),
                                 u"Buscar Documento"_s);

    MSFGDocumento = RejillaTickets::Rejilla(this, "MSFGDocumento", RectTwips(60, 1440, 6855, 3375));
    cmdReImprimir = Controles::Boton(this, "cmdReImprimir", u"ReImprimir Surtido"_s, RectTwips(60, 4980, 1800, 420),
                                     u"ReImprimir el Surtimiento de Mercancia"_s);
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(5715, 4980, 1200, 420),
                                u"Salir de Surtimiento"_s);

    // Adding items to a non-editable combo already selects index 0, so the setCurrentIndex(0)
    // below emits nothing. This is why cmbConcepto_Click is also called directly.
    connect(cmbConcepto, &QComboBox::currentIndexChanged, this, &frmSurtimientoDeMercancia::cmbConcepto_Click);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmSurtimientoDeMercancia::cmdBuscar_Click);
    // The widget's row is 0-based; the helpers expect 1-based rows.
    connect(MSFGDocumento, &QTableWidget::cellPressed, this,
            [this](int fila, int columna) { MSFGDocumento_MouseDown(fila + 1, columna); });
    connect(cmdReImprimir, &QPushButton::clicked, this, &frmSurtimientoDeMercancia::cmdReImprimir_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    QStringList series;
    ErrorBD error;
    // A failure to read the series is shown, but the window still opens with an empty list.
    if (!SeriesFactura(series, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"Form_Load"_s, ErrorManejado::De(error));
    cmbSerie->addItems(series);
    cmbSerie->setCurrentIndex(-1);
    // No series is preselected and no text is left in the box.
    cmbSerie->setEditText(QString());
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    cmbConcepto->setCurrentIndex(0);
    cmbConcepto_Click();
    ConfiguraMSFGDocumento();
}

void frmSurtimientoDeMercancia::ConfiguraMSFGDocumento()
{
    // Six columns in the order the Col names index. The fifth is the mark column, whose title
    // TituloMarca sets; Sucursal has width 0, so it stays hidden but readable.
    RejillaTickets::Configurar(MSFGDocumento, {{"Fecha", 2500},
                                               {"Serie", 1000},
                                               {"Folio", 1000},
                                               {"Almacen", 1000},
                                               {"\u00fe", 1000},
                                               {"Sucursal", 0}});
    RejillaSurtimiento::TituloMarca(MSFGDocumento, Marca);
}

void frmSurtimientoDeMercancia::LimpiarMSFGDocumento()
{
    // Reconfiguring the grid is how it is cleared.
    ConfiguraMSFGDocumento();
}

void frmSurtimientoDeMercancia::cmbConcepto_Click()
{
    // Anything other than the ticket concept counts as an invoice; only invoices show the series.
    const bool factura = cmbConcepto->currentText() != ConceptoTicket;
    lblSerie->setVisible(factura);
    cmbSerie->setVisible(factura);
}

void frmSurtimientoDeMercancia::cmdBuscar_Click()
{
    Criterios c;
    c.ticket = cmbConcepto->currentText() == ConceptoTicket;
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    // An empty or non-integer folio becomes 0.
    c.folio = qint32(tdbFolio->Valor().Entero().value_or(0));
    c.serie = cmbSerie->currentText();
    QList<Encontrado> encontrados;
    ErrorBD error;
    if (!Buscar(c, encontrados, error)) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdBuscar_Click"_s, ErrorManejado::De(error));
        return;
    }
    // The grid is cleared and m_tickets updated only after a successful search; a failed search
    // keeps the previous rows.
    LimpiarMSFGDocumento();
    m_tickets = c.ticket;
    if (encontrados.isEmpty()) {
        Mensajes::Mostrar(u"No existen partidas para el documento"_s, Mensajes::Icono::Exclamacion);
        tdbFolio->setFocus();
        return;
    }
    // Repainting is paused while the rows are filled, then resumed before the rows are coloured.
    MSFGDocumento->setUpdatesEnabled(false);
    MSFGDocumento->setRowCount(int(encontrados.size()));
    for (qsizetype i = 0; i < encontrados.size(); ++i) {
        const Encontrado &e = encontrados.at(i);
        const int r = int(i) + 1;
        PonerCelda(MSFGDocumento, r, Fecha, e.fecha);
        PonerCelda(MSFGDocumento, r, Serie, e.documento.serie);
        PonerCelda(MSFGDocumento, r, Folio, QString::number(e.documento.folio));
        PonerCelda(MSFGDocumento, r, Almacen, QString::number(e.documento.almacen));
        PonerCelda(MSFGDocumento, r, Marca, e.surtido ? MarcaPuesta : MarcaVacia);
        // The widget item is 0-based, hence r - 1; PonerCelda has just created the cell.
        MSFGDocumento->item(r - 1, Marca)->setTextAlignment(Qt::AlignCenter);
        PonerCelda(MSFGDocumento, r, Sucursal, e.documento.sucursal);
    }
    MSFGDocumento->setUpdatesEnabled(true);
    ColoreaRenglonesGrid(MSFGDocumento);
}

bool frmSurtimientoDeMercancia::HayDocumentos() const
{
    // An empty folio in row 1 means there are no documents yet: no search has run, or the last one
    // found nothing.
    return !Celda(MSFGDocumento, 1, Folio).trimmed().isEmpty();
}

DocumentoVendido frmSurtimientoDeMercancia::DocumentoDe(int renglon) const
{
    DocumentoVendido d;
    d.ticket = m_tickets;
    d.serie = Celda(MSFGDocumento, renglon, Serie);
    // A folio or warehouse cell that is not an integer becomes 0.
    d.folio = qint32(NumeroCelda(MSFGDocumento, renglon, Folio).Entero().value_or(0));
    d.almacen = qint32(NumeroCelda(MSFGDocumento, renglon, Almacen).Entero().value_or(0));
    d.sucursal = Celda(MSFGDocumento, renglon, Sucursal);
    return d;
}

void frmSurtimientoDeMercancia::MSFGDocumento_MouseDown(int renglon, int columna)
{
    // Only a press on the mark column of a listed, undelivered row opens the delivery.
    if (!HayDocumentos() || renglon < 1 || renglon > Renglones(MSFGDocumento) || columna != Marca ||
        Celda(MSFGDocumento, renglon, Marca).compare(MarcaVacia, Qt::CaseInsensitive) != 0)
        return;
    // The dialog lives on the stack and exec blocks until it closes. The callback captures the row
    // number to mark it afterwards.
    frmSurtimientoDePartidas partidas(this);
    partidas.opcion = u"Surtir"_s;
    partidas.documento = DocumentoDe(renglon);
    partidas.folio = partidas.documento.folio;
    partidas.serie = partidas.documento.serie;
    partidas.Concepto = partidas.documento.Concepto();
    partidas.MarcarDocumentoSurtido = [this, renglon] { PonerCelda(MSFGDocumento, renglon, Marca, MarcaPuesta); };
    // If the document cannot be loaded, no dialog is shown.
    if (partidas.CargarDocumento())
        partidas.exec();
}

void frmSurtimientoDeMercancia::cmdReImprimir_Click()
{
    const int renglon = RenglonElegido(MSFGDocumento);
    // Only delivered (marked) rows can be reprinted.
    if (!HayDocumentos() || Celda(MSFGDocumento, renglon, Marca) != MarcaPuesta)
        return;
    ReImprimeSurtido(DocumentoDe(renglon));
}

void frmSurtimientoDeMercancia::ReImprimeSurtido(const DocumentoVendido &documento)
{
    ErrorBD error;
    // The failure message carries the error number and description after the step's name.
    if (!ImprimirNota(documento, error))
        ModEstandar::MostrarErrorGeneral(this,
                                         u"func ReImprimeSurtido:"_s + QString::number(error.numero()) + u":"_s +
                                             error.descripcion(),
                                         ErrorManejado::De(error));
}

void RegistrarSurtimiento()
{
    // The factory builds a new window each time ModVentanas asks for one.
    ModVentanas::Registrar(
        u"frmSurtimientoDeMercancia"_s, [] { return new frmSurtimientoDeMercancia; }, true);
}
