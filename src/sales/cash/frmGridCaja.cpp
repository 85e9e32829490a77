/*
 * Implements the cash box's ticket browser, with its controls placed in code at twip positions. At
 * start it loads the pagaré default, the header lists, the customers, both grids' columns and the
 * printer from Printers.ini. Buscar copies the boxes into ModCaja::CriteriosTickets, shows the
 * messages from ModCaja::BuscarTickets, and fills MSFGTicket through SentenciaListaTickets.
 * Imprimir, Ingresos and Cancelar read PermisoCaja on every click. An event filter on the grid and
 * its viewport toggles marks and opens a ticket's lines. The grid helpers count rows from 1 while
 * QTableWidget counts from 0, so the table's row is shifted by one.
 */
#include "frmGridCaja.h"

#include "ModCaja.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/CancelacionTicket.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ImpresionTicket.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/RejillaTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace RejillaTickets;

frmGridCaja::frmGridCaja(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmGridCaja"_s);
    setWindowTitle(QString());
    // A fixed frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Twips converts the layout's units into pixels for the fixed size and for every RectTwips
    // below.
    setFixedSize(Twips(11400), Twips(8160));

    Label4 = Controles::Etiqueta(this, "Label4", u"Módulo de Caja"_s, RectTwips(120, 60, 11100, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    Controles::Etiqueta(this, "LblDocumento", u"Documento:"_s, RectTwips(120, 540, 1000, 300));
    cmbDocumento = Lista(this, "cmbDocumento", RectTwips(1150, 500, 1500, 315),
                         u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s);
    Controles::Etiqueta(this, "LblSucursal", u"Sucursal:"_s, RectTwips(2800, 540, 900, 300));
    cmbSucursal = Lista(this, "cmbSucursal", RectTwips(3700, 500, 1500, 315), u"Sucursal"_s);
    Controles::Etiqueta(this, "LblAlmacen", u"Almacen:"_s, RectTwips(5350, 540, 800, 300));
    CmbAlmacen = Lista(this, "CmbAlmacen", RectTwips(6150, 500, 900, 315));
    Controles::Etiqueta(this, "LblVendedor", u"Vendedor:"_s, RectTwips(7200, 540, 900, 300));
    TxtVendedor = Controles::Caja(this, "TxtVendedor", RectTwips(8100, 500, 3150, 315));

    Frame1 = Colocar<QGroupBox>(this, "Frame1", QString(), RectTwips(120, 900, 6300, 1260));
    Controles::Etiqueta(Frame1, "lblRFC", u"RFC:"_s, RectTwips(120, 200, 1800, 300));
    txtRFC = Lista(Frame1, "txtRFC", RectTwips(1950, 160, 2200, 315), u"Escriba y Busque a su Cliente por su RFC"_s);
    Controles::Etiqueta(Frame1, "lblNombreCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 560, 1800, 300));
    txtNombreCliente = Lista(Frame1, "txtNombreCliente", RectTwips(1950, 520, 4200, 315),
                             u"Escriba y Busque a su Cliente por su Nombre"_s);
    txtDireccion = Controles::Caja(Frame1, "txtDireccion", RectTwips(1950, 880, 4200, 315));

    Frame2 = Colocar<QGroupBox>(this, "Frame2", QString(), RectTwips(6500, 900, 4750, 600));
    Controles::Etiqueta(Frame2, "Label1", u"Serie:"_s, RectTwips(120, 200, 600, 300));
    TXTSERIE = Lista(Frame2, "TXTSERIE", RectTwips(720, 160, 1300, 315));
    // The series box accepts typed text as well as its listed entries.
    Controles::Editable(TXTSERIE);
    Controles::Etiqueta(Frame2, "Label2", u"Folio:"_s, RectTwips(2200, 200, 600, 300));
    TDBFOLIO = new CajaNumero(Frame2);
    TDBFOLIO->setObjectName(u"TDBFOLIO"_s);
    TDBFOLIO->setGeometry(RectTwips(2800, 160, 1800, 315));
    TDBFOLIO->setPatron(u"####0"_s);
    // The folio box opens at 0, the value ModCaja::FolioBuscado treats as any folio. Its pattern
    // allows whole numbers only.
    TDBFOLIO->setValor(Decimal(0));

    Frame3 = Colocar<QGroupBox>(this, "Frame3", QString(), RectTwips(6500, 1560, 4750, 600));
    Controles::Etiqueta(Frame3, "Label3", u"Considerar fecha?:"_s, RectTwips(120, 60, 1500, 240));
    CHKFECHA = Colocar<QCheckBox>(Frame3, "CHKFECHA", u"FECHA"_s, RectTwips(120, 300, 1000, 240));
    Controles::Etiqueta(Frame3, "lblfechas", u"Desde:                   Hasta:"_s, RectTwips(1400, 40, 3200, 240));
    dtpfecha = Controles::Fecha(Frame3, "dtpfecha", RectTwips(1400, 270, 1550, 300));
    dtpfechafin = Controles::Fecha(Frame3, "dtpfechafin", RectTwips(3050, 270, 1550, 300));
    chkPagare = Colocar<QCheckBox>(this, "chkPagare", u"Incluir Pagare?"_s, RectTwips(120, 2220, 2000, 300));

    MSFGTicket = Rejilla(this, "MSFGTicket", RectTwips(120, 2580, 11130, 2500));
    Frame4 = Colocar<QGroupBox>(this, "Frame4", u"Detalle de Ticket"_s, RectTwips(120, 5140, 11130, 2340));
    MSFGDetalleTicket = Rejilla(Frame4, "MSFGDetalleTicket", RectTwips(100, 280, 10930, 1960));

    CmdBuscar = Controles::Boton(this, "CmdBuscar", u"Bucar"_s, RectTwips(4250, 7600, 1300, 420));
    CmdImprimir = Controles::Boton(this, "CmdImprimir", u"Imprimir"_s, RectTwips(5650, 7600, 1300, 420));
    cmdIngresos = Controles::Boton(this, "cmdIngresos", u"Ingresos"_s, RectTwips(7050, 7600, 1300, 420));
    CmdCancelar = Controles::Boton(this, "CmdCancelar", u"Cancelar"_s, RectTwips(8450, 7600, 1300, 420));
    CmdSalir = Controles::Boton(this, "CmdSalir", u"Salir"_s, RectTwips(9850, 7600, 1300, 420));

    // Out of view: the printer read, and the picture of the lines column.
    txtimp = Controles::Caja(this, "txtimp", RectTwips(-3000, -3000, 1500, 300));
    // Hidden. It holds the printer name that Establecer writes, whether or not that printer was
    // found.
    txtimp->setText(u"Text1"_s);
    txtimp->hide();
    ImgDetArticulo = new QLabel(this);
    ImgDetArticulo->setObjectName(u"ImgDetArticulo"_s);
    // This pixmap is passed to LlenaListaTickets for the lines column of each ticket.
    ImgDetArticulo->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    ImgDetArticulo->hide();

    connect(CmdBuscar, &QPushButton::clicked, this, &frmGridCaja::BuscarTickets);
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"ReImprimir"_s); });
    connect(cmdIngresos, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Ingresos"_s); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Cancelar"_s); });
    connect(CmdSalir, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Salir"_s); });
    // Pressing the mark column's heading flips every mark, but only when the list has tickets and
    // the current row is one of them.
    connect(MSFGTicket->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int columna) {
        if (columna == ColTicket::Marca && !ListaVacia() && RenglonDeDatos(MSFGTicket->currentRow() + 1))
            InvierteMarcas(MSFGTicket);
    });
    // Keys reach the table itself, while mouse presses on cells arrive at its viewport, so both
    // need the filter.
    MSFGTicket->installEventFilter(this);
    MSFGTicket->viewport()->installEventFilter(this);
    SalirConEsc(this, CmdSalir);

    // The RFC box's list stays empty: it never completes, and its look-up
    // runs by the RFC typed alone.
    CajaCliente::Miembro rfc;
    // Each box's escribir shows the chosen customer in both boxes, and each vaciar empties the
    // other box. Only the name box also fills the address.
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.escribir = [this](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtRFC)->Mostrar(datos.rfc, datos.id);
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
    };
    rfc.vaciar = [this] { CajaCliente::De(txtNombreCliente)->Vaciar(); };
    rfc.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Instalar(txtRFC, std::move(rfc), &BorrandoTexto);
    CajaCliente::Miembro nombre;
    nombre.escribir = [this](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtRFC)->Mostrar(datos.rfc, datos.id);
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        txtDireccion->setText(datos.direccion);
    };
    nombre.vaciar = [this] { CajaCliente::De(txtRFC)->Vaciar(); };
    nombre.reportar = rfc.reportar;
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), &BorrandoTexto);

    // Both pickers start at today, so an unchanged date search covers the whole of today.
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
    // Runs after both customer boxes are installed, because CargarDatosIniciales fills the name
    // box through CajaCliente::De.
    InicializarFormulario();
}

void frmGridCaja::InicializarFormulario()
{
    move(0, 0);
    CargarDatosIniciales();
    ConfiguraMSFGTicket();
    ConfiguraMSFGDetTicket();
    LeerArchivoImpresoras();
}

void frmGridCaja::CargarDatosIniciales()
{
    // The check box is ticked when PAGARE is non-zero. A NULL value or no row leaves it unticked,
    // and a failed read leaves it as it is.
    Consulta pagare(u"SELECT PAGARE FROM VARSIS"_s);
    if (!pagare.Ejecutar())
        Reportar(u"CargarDatosIniciales"_s, pagare.Error());
    else
        chkPagare->setChecked(pagare.Siguiente() && !pagare.Valor(0).isNull() && pagare.Valor(0).toInt() != 0);

    ErrorBD error;
    // Each failure is reported and the loading goes on, so one failed list does not block the
    // other.
    if (!RejillaTickets::LlenarEncabezado(cmbDocumento, cmbSucursal, CmbAlmacen, TxtVendedor, &error))
        Reportar(u"CargarDatosIniciales"_s, error);
    if (!CajaCliente::De(txtNombreCliente)->Llenar(CajaCliente::ClientePublico, &error))
        Reportar(u"CargarDatosIniciales"_s, error);
}

void frmGridCaja::ConfiguraMSFGTicket()
{
    // Widths are in twips. The last two columns are the lines column and the mark column that
    // TituloMarca heads.
    Configurar(MSFGTicket, {{"CANC", 500},
                            {"ALM.", 500},
                            {"FOLIO", 500},
                            {"FECHA", 2000},
                            {"CLIENTE", 1000},
                            {"IMPORTEE", 1000},
                            {"FOLIOREF.", 1000},
                            {"SERIEREF.", 1000},
                            {"?", 500},
                            {"\u00fe", 500}});
    TituloMarca(MSFGTicket);
}

void frmGridCaja::ConfiguraMSFGDetTicket()
{
    Configurar(MSFGDetalleTicket, {{"Folio", 1000},
                                   {"ARTICULO", 1000},
                                   {"DESCRIPCION", 2500},
                                   {"PARTIDA", 1000},
                                   {"CANTIDAD", 1000},
                                   {"PRECIO", 1000},
                                   {"IMPORTE", 1000}});
}

void frmGridCaja::LeerArchivoImpresoras()
{
    Establecer(ModCaja::LeerArchivoImpresoras());
}

void frmGridCaja::Establecer(const QString &nombre)
{
    // The result is ignored: txtimp takes the name even when no installed printer has it, and the
    // current printer stays unchanged.
    ModCaja::EstablecerImpresora(nombre);
    txtimp->setText(nombre);
}

void frmGridCaja::BuscarTickets()
{
    ModCaja::CriteriosTickets c;
    // Only the name box decides whether there is a customer. For example, typing a name that is
    // not in the list gives hayCliente with no idCliente, which leads to MensajeSeleccione and no
    // search.
    c.hayCliente = !txtNombreCliente->currentText().trimmed().isEmpty();
    const int elegida = CajaCliente::De(txtNombreCliente)->Elegida();
    // Elegida returns −1 when the text selects no entry, and idCliente then stays empty.
    if (elegida >= 0)
        c.idCliente = txtNombreCliente->itemData(elegida).toInt();
    c.serie = TXTSERIE->currentText();
    c.porFecha = CHKFECHA->isChecked();
    c.desde = dtpfecha->date();
    c.hasta = dtpfechafin->date();
    c.folio = TDBFOLIO->ValorOpcional();
    const ModCaja::BusquedaTickets busqueda = ModCaja::BuscarTickets(c);
    // Messages are shown before the empty-condition check, so a refused search still tells the
    // user why.
    for (const QString &mensaje : busqueda.mensajes)
        Mensajes::Mostrar(mensaje, Mensajes::Icono::Ninguno);
    if (busqueda.condicion.isEmpty())
        return;
    Consulta consulta(SentenciaListaTickets(busqueda.condicion));
    // The values are bound in the order BuscarTickets added them, matching the condition's
    // placeholders.
    for (const QVariant &valor : busqueda.valores)
        consulta << valor;
    ErrorBD error;
    if (!LlenaListaTickets(MSFGTicket, consulta, ImgDetArticulo->pixmap(), &error)) {
        // Too many tickets was told by the list, which kept what it showed.
        if (error.hay())
            Reportar(u"BuscarTickets"_s, error);
        return;
    }
    // The heading's flip of the marks and the keys need a current ticket:
    // the first one is, as soon as the list holds any.
    if (!ListaVacia())
        MSFGTicket->setCurrentCell(0, ColTicket::Status);
    // Colours the rows only after a fill that succeeded.
    ColoreaRenglonesGrid(MSFGTicket);
}

void frmGridCaja::EjecutarOpcion(const QString &opcion)
{
    // Salir closes the window without reading the permission.
    if (opcion == u"Salir"_s) {
        close();
        return;
    }
    ErrorBD error;
    // Read on every click, so a change to PCAJA takes effect without reopening the window. A
    // failed read is reported and runs nothing.
    const bool permiso = ModCaja::PermisoCaja(ModEstandar::UsuarioSesion, &error);
    if (error.hay()) {
        Reportar(u"EjecutarOpcion"_s, error);
        return;
    }
    struct Orden {
        QString opcion;
        QString titulo;
    };
    static const Orden ordenes[] = {{u"ReImprimir"_s, u"Visualizar Documentos"_s},
                                    {u"Ingresos"_s, u"Generar Nuevo Documentos"_s},
                                    {u"Cancelar"_s, u"Cancelación de Documentos"_s}};
    // An option not in the table does nothing. The table's title heads the no-permission message
    // for that option.
    for (const Orden &orden : ordenes) {
        if (orden.opcion != opcion)
            continue;
        if (!permiso) {
            Mensajes::Mostrar(u"No tiene permiso para esta opción"_s, Mensajes::Icono::Informacion,
                              Mensajes::Botones::Aceptar, orden.titulo);
            return;
        }
        if (opcion == u"ReImprimir"_s)
            ReimprimirTickets();
        else if (opcion == u"Ingresos"_s)
            ModVentanas::Mostrar(u"frmIngresos"_s);
        else
            CancelarTickets();
        return;
    }
}

void frmGridCaja::ReimprimirTickets()
{
    // The shared ImprimirPagare flag is set from the check box before the marked tickets are
    // reprinted.
    ModEstandar::ImprimirPagare = chkPagare->isChecked();
    ReimprimeTicketsMarcados(MSFGTicket);
}

void frmGridCaja::CancelarTickets()
{
    // When a ticket was cancelled, the same search runs again so the list shows its new state.
    if (CancelaTicket(this, MSFGTicket))
        BuscarTickets();
}

void frmGridCaja::InvertirMarca(int renglon, int columna)
{
    RejillaTickets::InvertirMarca(MSFGTicket, renglon, columna);
}

void frmGridCaja::MostrarDetalleTicket(int renglon)
{
    ConfiguraMSFGDetTicket();
    ErrorBD error;
    if (!MostrarLineas(MSFGTicket, renglon, MSFGDetalleTicket, &error))
        Reportar(u"MostrarDetalleTicket"_s, error);
}

bool frmGridCaja::ListaVacia() const
{
    // Row 1's warehouse cell is blank only when the list holds no ticket.
    return Celda(MSFGTicket, 1, ColTicket::Almacen).trimmed().isEmpty();
}

bool frmGridCaja::RenglonDeDatos(int renglon) const
{
    // Valid rows are 1 to Renglones, counted the way the grid helpers count them.
    return renglon >= 1 && renglon <= Renglones(MSFGTicket);
}

void frmGridCaja::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

// Space on the mark column and Enter on the lines column are consumed by the filter. A left press
// on the lines column shows the lines but passes the event on, so the selection still moves. A
// press on the mark column first makes that cell current and is then consumed.
bool frmGridCaja::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == MSFGTicket && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Shifts the table's 0-based row to the helpers' 1-based count.
        const int renglon = MSFGTicket->currentRow() + 1;
        const int columna = MSFGTicket->currentColumn();
        if (ListaVacia() || !RenglonDeDatos(renglon))
            return false;
        if (tecla == Qt::Key_Space && columna == ColTicket::Marca) {
            InvertirMarca(renglon, ColTicket::Marca);
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && columna == ColTicket::Detalle) {
            MostrarDetalleTicket(renglon);
            return true;
        }
    }
    if (objeto == MSFGTicket->viewport() && evento->type() == QEvent::MouseButtonPress) {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // Only left presses on a list that holds tickets are handled. Anything else goes to the
        // table.
        if (raton->button() != Qt::LeftButton || ListaVacia())
            return false;
        const QModelIndex celda = MSFGTicket->indexAt(raton->position().toPoint());
        if (!celda.isValid())
            return false;
        const int renglon = celda.row() + 1;
        if (celda.column() == ColTicket::Detalle) {
            MostrarDetalleTicket(renglon);
        } else if (celda.column() == ColTicket::Marca) {
            MSFGTicket->setCurrentCell(celda.row(), celda.column());
            InvertirMarca(renglon, ColTicket::Marca);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Each of these forwards to the CajaCliente member installed on its box in the constructor.
void frmGridCaja::LlenarCampos_txtRFC()
{
    CajaCliente::De(txtRFC)->LlenarCampos();
}

void frmGridCaja::AutoCompletar_txtRFC()
{
    CajaCliente::De(txtRFC)->AutoCompletar();
}

void frmGridCaja::BorrarAutoCompletar_txtRFC()
{
    CajaCliente::De(txtRFC)->BorrarAutoCompletar();
}

void frmGridCaja::LlenarCampos_txtNombreCliente()
{
    CajaCliente::De(txtNombreCliente)->LlenarCampos();
}

void frmGridCaja::AutoCompletar_txtNombreCliente()
{
    CajaCliente::De(txtNombreCliente)->AutoCompletar();
}

void frmGridCaja::BorrarAutoCompletar_txtNombreCliente()
{
    CajaCliente::De(txtNombreCliente)->BorrarAutoCompletar();
}
