/*
 * Searches tickets by customer, or by folio and/or date range, and lists them. Selecting a ticket
 * shows its lines, and Aceptar sends the marked tickets to the invoice window. The constructor
 * builds the controls, wires clicks, header presses and list keys, installs the customer box, then
 * fills the header and titles both grids through InicializarFormulario. Clicks and keys on the
 * list's detail and marker columns both go through ProcesarCeldaTicket with 1-based rows, matching
 * the row numbers the RejillaTickets helpers take. RegistrarTickets makes the window known under
 * its object name.
 */
#include "frmGridTickets.h"

#include "ListaTickets.h"
#include "RejillaTickets.h"
#include "TicketsFactura.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace RejillaTickets;

namespace {

// Shown when neither a customer, a folio nor a date range was given. MensajeSeleccione follows it
// at once, so the user sees both messages.
const QString MensajeSinCriterio = u"Debe de especificar al menos\r Serie, Folio o Fecha"_s;
const QString MensajeSeleccione = u"Seleccione al Cliente o Folio que desea Visualizar..."_s;

} // namespace

frmGridTickets::frmGridTickets(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmGridTickets"_s);
    setWindowTitle(QString());
    // A fixed frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size never changes, since every control is placed at fixed twip positions.
    setFixedSize(Twips(9465), Twips(7725));

    lblTitulo = Controles::Etiqueta(this, "lblTitulo", u"Módulo de Tickets"_s, RectTwips(120, 60, 9200, 400),
                                    {.letra = Controles::LetraTitulo(this)});

    auto *encabezado = Colocar<QGroupBox>(this, "fraEncabezado", QString(), RectTwips(120, 480, 9225, 1700));
    Controles::Etiqueta(encabezado, "lblSucursal", u"Sucursal:"_s, RectTwips(120, 200, 900, 300));
    cmbSucursal = Lista(encabezado, "cmbSucursal", RectTwips(1050, 160, 1500, 315), u"Sucursal"_s);
    Controles::Etiqueta(encabezado, "lblDocumento", u"Documento:"_s, RectTwips(2700, 200, 1000, 300));
    cmbDocumento = Lista(encabezado, "cmbDocumento", RectTwips(3750, 160, 1500, 315),
                         u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s);
    Controles::Etiqueta(encabezado, "lblAlmacen", u"Almacen:"_s, RectTwips(5400, 200, 800, 300));
    CmbAlmacen = Lista(encabezado, "CmbAlmacen", RectTwips(6250, 160, 900, 315));
    Controles::Etiqueta(encabezado, "lblVendedor", u"Vendedor:"_s, RectTwips(120, 580, 900, 300));
    TxtVendedor = Controles::Caja(encabezado, "TxtVendedor", RectTwips(1050, 540, 4200, 315));
    Controles::Etiqueta(encabezado, "lblCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 960, 1800, 300));
    // An editable list whose picked customer is tracked by CajaCliente; BuscarTickets searches by
    // the picked entry's ID, not by the typed text.
    txtNombreCliente = Lista(encabezado, "txtNombreCliente", RectTwips(1950, 920, 4500, 315));
    Controles::Editable(txtNombreCliente);
    txtDireccion = Controles::Caja(encabezado, "txtDireccion", RectTwips(1950, 1300, 4500, 315));
    Controles::Etiqueta(encabezado, "lblFolio", u"Folio:"_s, RectTwips(6600, 960, 600, 300));
    // Whole numbers from 0 up; a folio of 0 adds no folio condition to the search.
    TDBFOLIO = new CajaNumero(encabezado);
    TDBFOLIO->setObjectName(u"TDBFOLIO"_s);
    TDBFOLIO->setGeometry(RectTwips(7200, 920, 1200, 315));
    TDBFOLIO->setPatron(u"####0"_s);
    TDBFOLIO->setMinimo(Decimal(0));
    TDBFOLIO->setValor(Decimal(0));

    auto *fechas = Colocar<QGroupBox>(this, "fraFechas", QString(), RectTwips(120, 2220, 9225, 500));
    Controles::Etiqueta(fechas, "lblConsiderarFecha", u"Considerar fecha?:"_s, RectTwips(120, 130, 1500, 300));
    // Ticked, it limits either search to the range from dtpfecha to dtpfechafin; unticked, the
    // dates are ignored.
    CHKFECHA = Colocar<QCheckBox>(fechas, "CHKFECHA", u"FECHA"_s, RectTwips(1650, 110, 1000, 300));
    // One caption over both pickers would hide its second word here.
    Controles::Etiqueta(fechas, "lblDesde", u"Desde:"_s, RectTwips(2800, 130, 600, 300));
    dtpfecha = Controles::Fecha(fechas, "dtpfecha", RectTwips(3400, 100, 1500, 315));
    Controles::Etiqueta(fechas, "lblHasta", u"Hasta:"_s, RectTwips(5100, 130, 600, 300));
    dtpfechafin = Controles::Fecha(fechas, "dtpfechafin", RectTwips(5700, 100, 1500, 315));
    cmdbuscar = Controles::Boton(fechas, "cmdbuscar", u"Buscar"_s, RectTwips(7600, 80, 1400, 360));

    MSFGTicket = Rejilla(this, "MSFGTicket", RectTwips(120, 2780, 9225, 2300));
    auto *detalle =
        Colocar<QGroupBox>(this, "fraDetalleTicket", u"Detalle de Ticket"_s, RectTwips(120, 5120, 9225, 1980));
    MSFGDetalleTicket = Rejilla(detalle, "MSFGDetalleTicket", RectTwips(100, 280, 9025, 1600));

    // Never shown itself: its pixmap is handed to LlenaListaTickets on each search.
    ImgDetArticulo = new QLabel(this);
    ImgDetArticulo->setObjectName(u"ImgDetArticulo"_s);
    ImgDetArticulo->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    ImgDetArticulo->hide();

    cmdAceptar = Controles::Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(6300, 7200, 1400, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(7900, 7200, 1400, 420));

    connect(cmdbuscar, &QPushButton::clicked, this, &frmGridTickets::BuscarTickets);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmGridTickets::cmdAceptar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    // The table's rows are 0-based, while the list helpers count the first ticket as row 1.
    connect(MSFGTicket, &QTableWidget::cellClicked, this,
            [this](int fila, int columna) { ProcesarCeldaTicket(fila + 1, columna); });
    // Pressing the marker column's header inverts every row's mark, but only when the list holds
    // tickets.
    connect(MSFGTicket->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int columna) {
        if (columna == ColTicket::Marca && !ListaVacia())
            InvierteMarcas(MSFGTicket);
    });
    // The list's keys are seen here first; see eventFilter.
    MSFGTicket->installEventFilter(this);
    SalirConEsc(this, cmdSalir);

    CajaCliente::Miembro cliente;
    // Picking a customer shows its name and ID and fills the address, and emptying the box clears
    // the address; lookup errors are reported like every other database error in this window.
    cliente.escribir = [this](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        txtDireccion->setText(datos.direccion);
    };
    cliente.vaciar = [this] { txtDireccion->clear(); };
    cliente.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Instalar(txtNombreCliente, std::move(cliente), &m_borrando);

    // Both ends start at today, so ticking CHKFECHA alone searches the current day.
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    InicializarFormulario();
}

void frmGridTickets::InicializarFormulario()
{
    // The header lists are filled first, then both grids get their columns and titles.
    LlenarEncabezado();
    ConfiguraMSFGTicket();
    ConfiguraMSFGDetTicket();
}

void frmGridTickets::LlenarEncabezado()
{
    ErrorBD error;
    // Each failure is reported on its own, and the customer list is still filled after the header
    // fill fails.
    if (!RejillaTickets::LlenarEncabezado(cmbDocumento, cmbSucursal, CmbAlmacen, TxtVendedor, &error))
        Reportar(u"LlenarEncabezado"_s, error);
    if (!CajaCliente::De(txtNombreCliente)->Llenar(CajaCliente::ClientePublico, &error))
        Reportar(u"LlenarEncabezado"_s, error);
}

void frmGridTickets::ConfiguraMSFGTicket()
{
    // Ten columns, with the marker column titled afterward by TituloMarca.
    Configurar(MSFGTicket, {{"CANC", 500},
                            {"ALM.", 500},
                            {"FOLIO", 1000},
                            {"FECHA", 2000},
                            {"CLIENTE", 1000},
                            {"IMPORTE", 1000},
                            {"FOLIOREF.", 1000},
                            {"SERIEREF.", 1000},
                            {"?", 500},
                            {"\u00fe", 500}});
    TituloMarca(MSFGTicket);
}

void frmGridTickets::ConfiguraMSFGDetTicket()
{
    // Also called before each detail is shown, so every ticket's lines go into freshly configured
    // columns.
    Configurar(MSFGDetalleTicket, {{"Folio", 500},
                                   {"ARTICULO", 500},
                                   {"DESCRIPCION", 500},
                                   {"PARTIDA", 500},
                                   {"CANTIDAD", 500},
                                   {"PRECIO", 500},
                                   {"IMPORTE", 1000}});
}

void frmGridTickets::BuscarTickets()
{
    QString condicion;
    QVariantList valores;
    // For days D to E, the range is [D 00:00, E+1 00:00), so tickets from any time on the last day
    // are included.
    const QDateTime desde(dtpfecha->date(), QTime(0, 0));
    // The whole last day: up to the first moment of the next.
    const QDateTime hasta(dtpfechafin->date().addDays(1), QTime(0, 0));
    const bool porFecha = CHKFECHA->isChecked();
    // A typed name takes precedence, and the folio is then ignored. A name that picked no customer
    // leaves the condition empty, so only MensajeSeleccione is shown.
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) {
        // A name typed that picked no customer has no ID to search by.
        const int elegida = CajaCliente::De(txtNombreCliente)->Elegida();
        if (elegida >= 0) {
            const qint32 id = txtNombreCliente->itemData(elegida).toInt();
            condicion = porFecha ? u"T.FECHA >= ? AND T.FECHA < ? AND T.IDCLIENTE = ?"_s : u"T.IDCLIENTE = ?"_s;
            if (porFecha)
                valores << desde << hasta;
            valores << id;
        }
    } else {
        // A folio that is not a whole number counts as 0, and 0 adds no folio condition.
        const qint64 folio = TDBFOLIO->Valor().Entero().value_or(0);
        if (porFecha) {
            condicion = u"T.FECHA >= ? AND T.FECHA < ?"_s;
            valores << desde << hasta;
        }
        if (folio > 0) {
            condicion += porFecha ? u" AND T.FOLIO = ?"_s : u"T.FOLIO = ?"_s;
            valores << folio;
        }
        if (condicion.isEmpty())
            Mensajes::Mostrar(MensajeSinCriterio);
    }
    if (condicion.isEmpty()) {
        Mensajes::Mostrar(MensajeSeleccione);
        return;
    }
    // Values are bound in the order they were appended, which matches the order of the
    // placeholders: the dates first, then the customer ID or folio.
    Consulta consulta(SentenciaListaTickets(condicion));
    for (const QVariant &valor : std::as_const(valores))
        consulta << valor;
    ErrorBD error;
    // The marked tickets go into an invoice: a cash income is none to mark.
    if (!LlenaListaTickets(MSFGTicket, consulta, ImgDetArticulo->pixmap(), &error,
                           MarcasLista::Facturables)) {
        // Too many tickets was told by the list, which kept what it showed.
        if (error.hay())
            Reportar(u"BuscarTickets"_s, error);
        return;
    }
    // Rows are coloured only after a fill that succeeded.
    ColoreaRenglonesGrid(MSFGTicket);
}

bool frmGridTickets::ListaVacia() const
{
    // Judged by the first row's warehouse cell alone: blank or only spaces means no tickets.
    return Celda(MSFGTicket, 1, ColTicket::Almacen).trimmed().isEmpty();
}

void frmGridTickets::ProcesarCeldaTicket(int renglon, int columna)
{
    // Ignores rows outside 1..Renglones and every click on an empty list.
    if (ListaVacia() || renglon < 1 || renglon > Renglones(MSFGTicket))
        return;
    if (columna == ColTicket::Detalle)
        MostrarDetalleTicket(renglon);
    else if (columna == ColTicket::Marca)
        CambiarMarcaTicket(renglon, columna);
}

void frmGridTickets::CambiarMarcaTicket(int renglon, int columna)
{
    // Toggles the mark of one row only; the header press inverts them all.
    InvertirMarca(MSFGTicket, renglon, columna);
}

void frmGridTickets::MostrarDetalleTicket(int renglon)
{
    // The detail columns are reconfigured before each ticket's lines are shown.
    ConfiguraMSFGDetTicket();
    ErrorBD error;
    if (!MostrarLineas(MSFGTicket, renglon, MSFGDetalleTicket, &error))
        Reportar(u"MostrarDetalleTicket"_s, error);
}

void frmGridTickets::cmdAceptar_Click()
{
    // The window closes whether or not the transfer returned true; the transfer reports its own
    // failures.
    Pasar_MSFGTicket_A_MSFGFactura(MSFGTicket);
    close();
}

void frmGridTickets::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

bool frmGridTickets::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == MSFGTicket && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Enter, Return or any printable key counts, so typing a space on the marker column
        // toggles that row's mark. Keys in other columns go on to the table.
        const bool caracter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                              (!tecla->text().isEmpty() && tecla->text().at(0).isPrint());
        const int columna = MSFGTicket->currentColumn();
        if (caracter && (columna == ColTicket::Detalle || columna == ColTicket::Marca)) {
            ProcesarCeldaTicket(MSFGTicket->currentRow() + 1, columna);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void RegistrarTickets()
{
    // Creates a new frmGridTickets each time the registry needs the window under this name.
    ModVentanas::Registrar(
        u"frmGridTickets"_s,
        [] { return new frmGridTickets; }, true);
}
