/*
 * Runs the counter-sale window. The header is filled from the session user's warehouse and branch,
 * articles are added by code or picked from a floating match list, and each line's quantity or
 * price is edited in place through number boxes laid over the grid. A line lives in three places
 * kept in step: a grid row (1-based through Celda and PonerCelda), ModEstandar::ArregloMostrador
 * at index row-1, and temporary tax rows keyed by ModEstandar::FolioTempMostrador and the line's
 * control number, with ModEstandar::PartidasMostrador counting the lines. Each change to a line
 * rewrites its tax rows and then RecalcularTotalesPropios, and Cobrar hands the sale to the static
 * MostrarCobro hook.
 */
#include "frmVentaMostrador.h"

#include "GuardadoTicket.h"

#include "core/base/Activacion.h"
#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Foco.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/ui/CajaCliente.h"
#include "doclines/AperturaImpuestos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/EditorCeldasImpuestos.h"
#include "doclines/ExistenciasDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "satcatalogs/LlenadoCombos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Shown by Cobrar when the first line is an air-time line whose price is zero.
const QString MensajeTotalCero = u"El Total no puede ser $0.00"_s;
// Asked by NuevaVenta only when the sale has lines; any answer but Yes keeps the current sale.
const QString PreguntaNuevaVenta =
    u"Hay Articulos agregados, desea cancelar y hacer Nuevo Ticket? Presione Si para Intentar Timbrarlo ó "
    u"Presione No para Cerrar.."_s;
// Asked by ConfirmarSalida when lines exist; only Yes lets the window close.
const QString PreguntaSalida = u"¿Hay articulos agregados a su Ticket de Venta, desea cancelar la Venta? "
                               u"Presione Si para Salir ó Presione "
                               u"No para continuar la venta"_s;
// Title prefix for Requerido's message; the field name and a closing parenthesis are appended to
// it.
const QString TituloRequerido = u"Kantelo (Validando  el campo "_s;
const QString MensajeSinExistencias = u"No hay Existencias de Este Producto: "_s;
// Shown wherever UsarExistencias returns an empty text, meaning the stock setting has no value.
const QString MensajeSinSwitch =
    u"Debe de Confirmar en Variables del sistema, Si desea Manejar Existencias de Inventario"_s;

// The new control is parented to padre, so Qt deletes it with its parent; the Latin-1 object name
// is what Requerido later reads back to name a field.
template <typename T> T *Control(QWidget *padre, const char *nombre)
{
    auto *control = new T(padre);
    control->setObjectName(QString::fromLatin1(nombre));
    return control;
}

// A label made by Control and given its text.
QLabel *Etiqueta(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *etiqueta = Control<QLabel>(padre, nombre);
    etiqueta->setText(texto);
    return etiqueta;
}

// A read-only amount box with the pesos pattern; CargarEncabezadoVenta sets the pattern again from
// FormatoMoneda on each load.
CajaNumero *CajaImporte(QWidget *padre, const char *nombre)
{
    auto *caja = Control<CajaNumero>(padre, nombre);
    caja->setPatron(Mod_Consulta_Catalogos_33::FormatoMonedaPesos);
    caja->setReadOnly(true);
    return caja;
}

} // namespace

// Empty until assigned elsewhere; while it is empty, Cobrar runs its checks and then shows
// nothing.
std::function<void(frmVentaMostrador &, const ModVentaMostrador::Cobro &)> frmVentaMostrador::MostrarCobro;

// Order matters: Construir makes every widget, Conectar wires them and installs the customer box,
// and only then can InicializarFormulario fill the header, since CargarEncabezadoVenta uses that
// box without a null check.
frmVentaMostrador::frmVentaMostrador(QWidget *parent) : QWidget(parent), AnfitrionDocumento(Origen::Mostrador)
{
    setObjectName(u"frmVentaMostrador"_s);
    setWindowTitle(u" "_s);
    Construir();
    Conectar();
    // The window opens at the top-left corner of its parent.
    move(0, 0);
    InicializarFormulario();
}

frmVentaMostrador::~frmVentaMostrador() = default;

QSize frmVentaMostrador::sizeHint() const
{
    // Wide enough for every column of the sale's lines.
    return {Twips(15700), Twips(9000)};
}

// Builds the title, a header grid, a search row, two tabs (lines and taxes) and a bottom bar, then
// the floating match list that sits outside the layouts.
void frmVentaMostrador::Construir()
{
    Label3 = Etiqueta(this, "Label3", u"Ventas Mostrador"_s);
    QFont titulo = Label3->font();
    titulo.setBold(true);
    // The title is six points larger than the default font.
    titulo.setPointSize(titulo.pointSize() + 6);
    Label3->setFont(titulo);

    cmbDocumento = Control<QComboBox>(this, "cmbDocumento");
    cmbDocumento->setToolTip(u"Seleccione el Tipo de Documento Factura, Nota de Credito, etc."_s);
    cmbSucursal = Control<QComboBox>(this, "cmbSucursal");
    lblNombreSucursal = Etiqueta(this, "lblNombreSucursal", {});
    CmbAlmacen = Control<QComboBox>(this, "CmbAlmacen");
    lblNombreAlmacen = Etiqueta(this, "lblNombreAlmacen", {});
    TxtVendedor = Control<QLineEdit>(this, "TxtVendedor");
    lblNombreVendedor = Etiqueta(this, "lblNombreVendedor", {});
    txtNombreCliente = Control<QComboBox>(this, "txtNombreCliente");
    Controles::Editable(txtNombreCliente);
    txtNombreCliente->setToolTip(u"Escriba y Busque a su Cliente por su Nombre"_s);
    LblDireccion = Etiqueta(this, "LblDireccion", {});
    txtLugarExpedicion = Control<QLineEdit>(this, "txtLugarExpedicion");
    txtRegimen = Control<QLineEdit>(this, "txtRegimen");

    // Columns 0 to 2 hold label, code and name for document, branch, warehouse and seller; columns
    // 3 and 4 hold customer, address, place of issue and regime, and column 4 takes the spare
    // width.
    auto *encabezado = new QGridLayout;
    encabezado->addWidget(Etiqueta(this, "LblDocumento", u"Documento:"_s), 0, 0);
    encabezado->addWidget(cmbDocumento, 0, 1);
    encabezado->addWidget(Etiqueta(this, "lblSucursal_0", u"Sucursal:"_s), 1, 0);
    encabezado->addWidget(cmbSucursal, 1, 1);
    encabezado->addWidget(lblNombreSucursal, 1, 2);
    encabezado->addWidget(Etiqueta(this, "lblAlmacen_0", u"Almacen:"_s), 2, 0);
    encabezado->addWidget(CmbAlmacen, 2, 1);
    encabezado->addWidget(lblNombreAlmacen, 2, 2);
    encabezado->addWidget(Etiqueta(this, "lblVendedor_0", u"Vendedor:"_s), 3, 0);
    encabezado->addWidget(TxtVendedor, 3, 1);
    encabezado->addWidget(lblNombreVendedor, 3, 2);
    encabezado->addWidget(Etiqueta(this, "Label1", u"Cliente:"_s), 0, 3);
    encabezado->addWidget(txtNombreCliente, 0, 4);
    encabezado->addWidget(LblDireccion, 1, 4);
    encabezado->addWidget(Etiqueta(this, "lblExpedicion", u"Lugar de Expedicion:"_s), 2, 3);
    encabezado->addWidget(txtLugarExpedicion, 2, 4);
    encabezado->addWidget(Etiqueta(this, "lblRegimen", u"Regimen Fiscal:"_s), 3, 3);
    encabezado->addWidget(txtRegimen, 3, 4);
    encabezado->setColumnStretch(4, 1);

    ChkImpuestos = Control<QCheckBox>(this, "ChkImpuestos");
    ChkImpuestos->setText(u"Mostrar Impuestos?"_s);
    chkPagare = Control<QCheckBox>(this, "chkPagare");
    chkPagare->setText(u"Incluir Pagare?"_s);
    cmbBuscar = Control<QComboBox>(this, "cmbBuscar");
    Controles::Editable(cmbBuscar);
    // The two search modes F5 toggles between; only ARTICULO makes Enter in txtArticulo add the
    // typed code.
    cmbBuscar->addItems({u"ARTICULO"_s, u"DESCRIPCION"_s});
    cmbBuscar->setEditText(u"ARTICULO"_s);
    LblBuscar = Etiqueta(this, "LblBuscar", u"Para Cambiar el Tipo de busqueda presione  F5:"_s);
    txtArticulo = Control<QLineEdit>(this, "txtArticulo");
    txtArticulo->setToolTip(u"Agregar Producto por clave ó codigo de Barras"_s);
    auto *busqueda = new QHBoxLayout;
    busqueda->addWidget(ChkImpuestos);
    busqueda->addWidget(chkPagare);
    busqueda->addStretch();
    busqueda->addWidget(LblBuscar);
    busqueda->addWidget(cmbBuscar);
    busqueda->addWidget(txtArticulo, 1);

    // Tab 0 holds the lines and tab 1 the taxes; tab 1 is hidden by each header load and shown by
    // ChkImpuestos_Click.
    SSTab1 = Control<QTabWidget>(this, "SSTab1");
    auto *detalle = new QWidget;
    MSFGMostrador = Control<QTableWidget>(detalle, "MSFGMostrador");
    cmdAgregaImpuesto = Control<QPushButton>(detalle, "cmdAgregaImpuesto");
    cmdAgregaImpuesto->setText(u"Agregar Imp"_s);
    cmdModificaImpuesto = Control<QPushButton>(detalle, "cmdModificaImpuesto");
    cmdModificaImpuesto->setText(u"Modificar Imp"_s);
    // The edit boxes lie over the cell they edit, hidden until an edit starts.
    for (CajaNumero **caja : {&TDBNumber1, &TDBNumber2}) {
        *caja = new CajaNumero(MSFGMostrador->viewport());
        (*caja)->setPatron(u"###,###,##0.00##"_s);
        (*caja)->setDecimales(4);
        (*caja)->setMinimo(Decimal());
        (*caja)->hide();
    }
    // TDBNumber1 edits the Cantidad column and TDBNumber2 the Precio column; being children of the
    // viewport, they take visualRect coordinates directly.
    TDBNumber1->setObjectName(u"TDBNumber1"_s);
    TDBNumber2->setObjectName(u"TDBNumber2"_s);
    // A child of the horizontal header, placed over the mark column by ColocarPicBorrar; a click
    // removes every marked line.
    PicBorrar = new QToolButton(MSFGMostrador->horizontalHeader());
    PicBorrar->setObjectName(u"PicBorrar"_s);
    PicBorrar->setText(u"X"_s);
    PicBorrar->setAutoRaise(true);
    auto *paginaDetalle = new QVBoxLayout(detalle);
    paginaDetalle->addWidget(MSFGMostrador, 1);
    auto *botonesImpuestos = new QHBoxLayout;
    botonesImpuestos->addWidget(cmdAgregaImpuesto);
    botonesImpuestos->addWidget(cmdModificaImpuesto);
    botonesImpuestos->addStretch();
    paginaDetalle->addLayout(botonesImpuestos);
    SSTab1->addTab(detalle, u"Detalle Articulos"_s);

    auto *impuestos = new QWidget;
    MSFlexGridImpuestos = Control<QTableWidget>(impuestos, "MSFlexGridImpuestos");
    // The cell editor reports leaving the tax grid through SalirDeGridImpuestos and its errors
    // through Reportar; its combos are kept so that CargarEncabezadoVenta can refill three of
    // them.
    auto *editor = new EditorCeldasImpuestos(
        this, MSFlexGridImpuestos, [this] { SalirDeGridImpuestos(); },
        [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); });
    txtTipoImpuesto = editor->tipoImpuesto();
    txtImpuesto = editor->impuesto();
    txtTipoFactor = editor->tipoFactor();
    txtTasaOCuota = editor->tasaOCuota();
    // Totals of transferred and withheld taxes, set by CalculaImpuestosMostrador from the stored
    // tax rows.
    TDBTotalImpuestosTraslados = CajaImporte(impuestos, "TDBTotalImpuestosTraslados");
    TDBTotalImpuestosRetenidos = CajaImporte(impuestos, "TDBTotalImpuestosRetenidos");
    auto *marco = Control<QGroupBox>(impuestos, "Frame1");
    auto *totalesImpuestos = new QGridLayout(marco);
    totalesImpuestos->addWidget(Etiqueta(marco, "lblTraslados", u"Impuestos Trasladados:"_s), 0, 0);
    totalesImpuestos->addWidget(TDBTotalImpuestosTraslados, 0, 1);
    totalesImpuestos->addWidget(Etiqueta(marco, "lblRetenidos", u"Impuestos Retenidos:"_s), 1, 0);
    totalesImpuestos->addWidget(TDBTotalImpuestosRetenidos, 1, 1);
    auto *paginaImpuestos = new QVBoxLayout(impuestos);
    paginaImpuestos->addWidget(MSFlexGridImpuestos, 1);
    paginaImpuestos->addWidget(marco, 0, Qt::AlignRight);
    SSTab1->addTab(impuestos, u"Detalle Impuestos"_s);

    CmdSalir = Controles::BotonSalida(this, "CmdSalir", u"Salir"_s, {});
    CmdNuevaVenta = Control<QPushButton>(this, "CmdNuevaVenta");
    CmdNuevaVenta->setText(u"Nueva Venta (F11)"_s);
    CmdCobrar = Control<QPushButton>(this, "CmdCobrar");
    CmdCobrar->setText(u"Cobrar (F12)"_s);
    // Holds the subtotal after CalculaImportesMostrador and the final total after
    // CalculaImpuestosMostrador.
    TdbTotal = CajaImporte(this, "TdbTotal");
    auto *barra = new QHBoxLayout;
    barra->addWidget(CmdSalir);
    barra->addWidget(CmdNuevaVenta);
    barra->addWidget(CmdCobrar);
    barra->addStretch();
    barra->addWidget(Etiqueta(this, "Label61", u"Total:"_s));
    barra->addWidget(TdbTotal);

    // The tab widget takes the spare height, so the header, search row and bottom bar keep their
    // natural sizes.
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Label3);
    todo->addLayout(encabezado);
    todo->addLayout(busqueda);
    todo->addWidget(SSTab1, 1);
    todo->addLayout(barra);

    // The list floats over the window, below the search box.
    MSFGPartidas = new ListaBusquedaMostrador(this);
    MSFGPartidas->Lineas = MSFGMostrador;
    MSFGPartidas->hide();
}

// Wires buttons, shortcuts, event filters, grid signals, the match list's callbacks and the
// customer box.
void frmVentaMostrador::Conectar()
{
    connect(CmdCobrar, &QPushButton::clicked, this, &frmVentaMostrador::Cobrar);
    connect(CmdNuevaVenta, &QPushButton::clicked, this, &frmVentaMostrador::NuevaVenta);
    // Closing goes through closeEvent, which asks before dropping a sale with lines.
    connect(CmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(ChkImpuestos, &QCheckBox::clicked, this, &frmVentaMostrador::ChkImpuestos_Click);
    connect(txtArticulo, &QLineEdit::textEdited, this, &frmVentaMostrador::txtArticulo_Change);
    // The same editor opens in add mode (false) or modify mode (true).
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this, [this] { AbrirEditorImpuestos(*this, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this, [this] { AbrirEditorImpuestos(*this, true); });
    // The window's keys, whichever of its controls (the floating list and
    // the tax boxes included) has the focus.
    const auto atajo = [this](Qt::Key tecla, void (frmVentaMostrador::*accion)()) {
        // Each shortcut belongs to the window and fires while the focus is on it or any of its
        // children.
        auto *corto = new QShortcut(QKeySequence(tecla), this);
        corto->setContext(Qt::WidgetWithChildrenShortcut);
        connect(corto, &QShortcut::activated, this, accion);
    };
    atajo(Qt::Key_F12, &frmVentaMostrador::Cobrar);
    atajo(Qt::Key_F11, &frmVentaMostrador::NuevaVenta);
    atajo(Qt::Key_F5, &frmVentaMostrador::CambiarTipoBusqueda);
    // Keys and focus changes of these controls reach eventFilter before the controls themselves.
    txtArticulo->installEventFilter(this);
    MSFGMostrador->installEventFilter(this);
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2})
        caja->installEventFilter(this);
    // A double-click acts as Space: Space (32) is not above 32, so the box opens on the cell's
    // current text, and on the mark column it toggles the mark.
    connect(MSFGMostrador, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ModEstandar::PartidasMostrador > 0)
            EditarCeldaMostrador(Qt::Key_Space);
    });
    // The signal's row is 0-based, so fila + 1 gives the 1-based row the helpers use; only a left
    // press on the mark column toggles.
    connect(MSFGMostrador, &QTableWidget::cellPressed, this, [this](int fila, int columna) {
        if (ModEstandar::PartidasMostrador > 0 && columna == ColMostrador::Marca &&
            (QApplication::mouseButtons() & Qt::LeftButton))
            MarcarPartida(fila + 1, columna);
    });
    // Moving to another cell commits an open edit first.
    connect(MSFGMostrador, &QTableWidget::currentCellChanged, this, [this] { ConfirmarEdicion(); });
    // The delete button follows the mark column as columns are resized.
    connect(MSFGMostrador->horizontalHeader(), &QHeaderView::sectionResized, this,
            &frmVentaMostrador::ColocarPicBorrar);
    connect(PicBorrar, &QToolButton::clicked, this, &frmVentaMostrador::BorrarPartidasMarcadas);
    // Picking an article in the list adds it exactly as a typed code would, without the stock
    // check of AgregarTecleado.
    MSFGPartidas->AlAgregar = [this](const QString &articulo) { LlenarTabla(articulo); };
    MSFGPartidas->AlCerrar = [this] {
        OcultarBusquedaArticulos();
        txtArticulo->setFocus();
    };
    // Each activation puts the cursor back in the article box; leaving the window closes the match
    // list.
    Activacion::AlActivarse(this, [this] { txtArticulo->setFocus(); });
    Activacion::AlDesactivarse(this, [this] { OcultarBusquedaArticulos(); });
    InstalarCliente();
}

// Hooks the customer combo: a chosen customer sets m_idCliente and the address, an emptied box
// resets both.
void frmVentaMostrador::InstalarCliente()
{
    CajaCliente::Miembro cliente;
    // Enter reads the typed name alone; leaving the box needs a customer.
    cliente.enterSoloNombre = true;
    cliente.exigirAlSalir = true;
    cliente.escribir = [this](const CajaCliente::Datos &datos) {
        // m_idCliente is what LlenarTabla, the search and Cobrar use; 0 means no customer.
        m_idCliente = datos.id;
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        LblDireccion->setText(datos.direccion);
    };
    cliente.vaciar = [this] {
        m_idCliente = 0;
        LblDireccion->setText(u"..."_s);
    };
    cliente.reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Instalar(txtNombreCliente, std::move(cliente), &m_borrando);
}

// Every database failure of the window ends here, with the place it happened as a label.
void frmVentaMostrador::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

// First load: counters zeroed, grids configured, sale data emptied, header read, and the ticket
// marked as not charged.
void frmVentaMostrador::InicializarFormulario()
{
    ModEstandar::RenglonesImpuestosMostrador = 0;
    ModEstandar::IdPartidaMostrador = 0;
    InicializarGrid();
    ConfiguraMSFGPartidas();
    InicializarPartidas();
    ConfiguraMSFGImpuestos();
    CargarEncabezadoVenta();
    ModEstandar::TicketCobrado = false;
    ColoreaRenglonesGrid(MSFGMostrador);
}

// Restarts for a new sale after BorrarTemporales has dropped the tax rows.
void frmVentaMostrador::InicializarDatosVenta()
{
    ModEstandar::LimpiarCajasTexto(this);
    ModEstandar::RenglonesImpuestosMostrador = 0;
    ModEstandar::IdPartidaMostrador = 0;
    MSFGMostrador->clearContents();
    // Runs before InicializarPartidas, since it reads PartidasMostrador to know how many grid rows
    // to remove.
    QuitarRenglonesGrids();
    InicializarPartidas();
    InicializarGrid();
    ConfiguraMSFGImpuestos();
    ColoreaRenglonesGrid(MSFGMostrador);
    CargarEncabezadoVenta();
    ModEstandar::TicketCobrado = false;
    // Totals are zeroed directly; the amount boxes are not recalculated here.
    SubTot = Decimal();
    DESC = Decimal();
    Tot = Decimal();
    txtArticulo->setFocus();
}

// Reloads the header from the database; the first failing step is reported and the load stops
// there, returning false.
bool frmVentaMostrador::CargarEncabezadoVenta()
{
    // Enabled while refilled, then disabled at the end of the reads so the clerk cannot change
    // them.
    for (QWidget *caja : {static_cast<QWidget *>(cmbDocumento), static_cast<QWidget *>(cmbSucursal),
                          static_cast<QWidget *>(TxtVendedor), static_cast<QWidget *>(CmbAlmacen)})
        caja->setEnabled(true);
    for (QComboBox *lista : {cmbDocumento, cmbSucursal, CmbAlmacen})
        LlenadoCombos::Vaciar(lista);
    if (CajaCliente *caja = CajaCliente::De(txtNombreCliente))
        caja->Vaciar();
    {
        // Signals are blocked so clearing the text runs none of the customer box's handlers.
        const QSignalBlocker quieto(txtNombreCliente);
        txtNombreCliente->clear();
    }
    m_idCliente = 0;
    LblDireccion->clear();
    cmbDocumento->addItem(u"Ticket"_s);
    // The global currency pattern is reset to pesos and applied to the three amount boxes.
    Mod_Consulta_Catalogos_33::FormatoMoneda = Mod_Consulta_Catalogos_33::FormatoMonedaPesos;
    for (CajaNumero *total : {TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, TdbTotal})
        total->setPatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
    SSTab1->setTabVisible(1, false);

    using Llenado = bool (*)(QComboBox *, ErrorBD *);
    // The three tax combos are emptied and refilled from their catalogs; txtTipoImpuesto is not
    // among them.
    const QList<std::pair<QComboBox *, Llenado>> catalogos = {
        {txtTasaOCuota, Mod_Consulta_Catalogos_33::LlenarComboTasaOCuota},
        {txtTipoFactor, Mod_Consulta_Catalogos_33::LlenarComboTipoFactor},
        {txtImpuesto, Mod_Consulta_Catalogos_33::LlenarComboImpuesto},
    };
    ErrorBD error;
    for (const auto &[combo, llenado] : catalogos) {
        LlenadoCombos::Vaciar(combo);
        if (!llenado(combo, &error)) {
            Reportar(u"CargarEncabezadoVenta"_s, error);
            return false;
        }
    }

    // No row unchecks the pagaré box; a non-null, nonzero value checks it; a null or zero value
    // leaves it as it was, and ImprimirPagare copies the result.
    Consulta pagare(u"SELECT PAGARE FROM VARSIS"_s);
    if (!pagare.Ejecutar()) {
        Reportar(u"CargarEncabezadoVenta"_s, pagare.Error());
        return false;
    }
    if (!pagare.Siguiente())
        chkPagare->setChecked(false);
    else if (const QVariant valor = pagare.Valor(0); !valor.isNull() && valor.toInt() != 0)
        chkPagare->setChecked(true);
    ModEstandar::ImprimirPagare = chkPagare->isChecked();

    // USUARIOS.ALMACEN is a number, ALMACENES.ALMACEN its text.
    Consulta usuario(u"SELECT U.ALMACEN, U.NOMBRE, COALESCE(A.SUCURSAL, ''), COALESCE(A.DESCRIPCION, ''), "
                     u"COALESCE(S.DESCRIPCION, '') FROM USUARIOS U "
                     u"LEFT JOIN ALMACENES A ON A.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5)) "
                     u"LEFT JOIN SUCURSALES S ON S.SUCURSAL = A.SUCURSAL WHERE U.LOGIN = ?"_s);
    // The session login selects the user's row.
    usuario << ModEstandar::UsuarioSesion;
    if (!usuario.Ejecutar()) {
        Reportar(u"CargarEncabezadoVenta"_s, usuario.Error());
        return false;
    }
    // With no user row, branch and warehouse stay empty, and Requerido will stop Cobrar.
    if (!usuario.Siguiente()) {
        Mensajes::Mostrar(u"No tiene asignado una Sucursal ni almacen"_s, Mensajes::Icono::Exclamacion);
    } else {
        // A warehouse code is added only when its description is found; an empty description
        // leaves CmbAlmacen with no item.
        const QString nombreAlmacen = usuario.Valor(3).toString().trimmed();
        if (nombreAlmacen.isEmpty()) {
            Mensajes::Mostrar(u"El Usuario No tiene asignado un almacen"_s, Mensajes::Icono::Exclamacion);
            lblNombreAlmacen->clear();
        } else {
            CmbAlmacen->addItem(usuario.Valor(0).toString().trimmed());
            lblNombreAlmacen->setText(nombreAlmacen);
        }
        const QString nombreSucursal = usuario.Valor(4).toString().trimmed();
        if (nombreSucursal.isEmpty()) {
            Mensajes::Mostrar(u"No tiene asignado una Sucursal"_s, Mensajes::Icono::Exclamacion);
            lblNombreSucursal->clear();
        } else {
            cmbSucursal->addItem(usuario.Valor(2).toString().trimmed());
            lblNombreSucursal->setText(nombreSucursal);
        }
        // The seller is the user's name, repeated in the label beside it.
        TxtVendedor->setText(usuario.Valor(1).toString().trimmed());
        lblNombreVendedor->setText(TxtVendedor->text());
    }
    // Each combo holds at most one item here, so index 0 is that item.
    for (QComboBox *unico : {cmbSucursal, cmbDocumento, CmbAlmacen})
        if (unico->count() > 0)
            unico->setCurrentIndex(0);
    for (QWidget *caja : {static_cast<QWidget *>(cmbDocumento), static_cast<QWidget *>(cmbSucursal),
                          static_cast<QWidget *>(TxtVendedor), static_cast<QWidget *>(CmbAlmacen)})
        caja->setEnabled(false);

    // Uses the branch code just loaded; an empty branch binds an empty text.
    Consulta sucursal(u"SELECT CIUDAD, ESTADO, REGIMEN FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    sucursal << cmbSucursal->currentText().trimmed();
    if (!sucursal.Ejecutar()) {
        Reportar(u"CargarEncabezadoVenta"_s, sucursal.Error());
        return false;
    }
    if (sucursal.Siguiente()) {
        const QVariant regimen = sucursal.Valor(2);
        if (regimen.isNull() || regimen.toString().trimmed().isEmpty()) {
            // Only a NULL regime closes the window; a blank one shows the message and leaves the
            // window open, with the header load stopped.
            const bool cerrar = regimen.isNull();
            Mensajes::Mostrar(u"Debe capturar el regimen Fiscal de la Empresa..."_s,
                              Mensajes::Icono::Exclamacion);
            // Without its regime the branch cannot sell: the window closes
            // once the event loop is free, as its opening ends first.
            if (cerrar)
                QTimer::singleShot(0, this, [this] { close(); });
            return false;
        }
        txtRegimen->setText(regimen.toString());
        // Place of issue is written as "CIUDAD, ESTADO".
        txtLugarExpedicion->setText(sucursal.Valor(0).toString() + u", "_s + sucursal.Valor(1).toString());
    }

    // The customer box starts with the general-public customer.
    if (!CajaCliente::De(txtNombreCliente)->Llenar(CajaCliente::ClientePublico, &error)) {
        Reportar(u"CargarEncabezadoVenta"_s, error);
        return false;
    }
    return true;
}

// Empties the sale's shared data; grid rows are not touched.
void frmVentaMostrador::InicializarPartidas()
{
    ModEstandar::VaciarVentaMostrador();
}

// Removes from the bottom up and stops at row 2, so the grid keeps its first row: with 3 lines,
// grid indexes 2 and 1 go and index 0 stays.
void frmVentaMostrador::QuitarRenglonesGrids()
{
    for (int r = ModEstandar::PartidasMostrador; r >= 2; --r)
        MSFGMostrador->removeRow(r - 1);
    for (int r = ModEstandar::RenglonesImpuestosMostrador; r >= 2; --r)
        MSFlexGridImpuestos->removeRow(r - 1);
}

// The row count is read before ConfigurarGridLineas and set back after it, never below one.
void frmVentaMostrador::InicializarGrid()
{
    const int renglones = qMax(MSFGMostrador->rowCount(), 1);
    ConfigurarGridLineas(MSFGMostrador, Origen::Mostrador);
    MSFGMostrador->setRowCount(renglones);
    ColocarPicBorrar();
}

// Over the header cell of the mark column.
void frmVentaMostrador::ColocarPicBorrar()
{
    // Same left and width as the mark column's header section, full header height.
    const QHeaderView *encabezado = MSFGMostrador->horizontalHeader();
    PicBorrar->setGeometry(encabezado->sectionViewportPosition(ColMostrador::Marca), 0,
                           encabezado->sectionSize(ColMostrador::Marca), encabezado->height());
    PicBorrar->show();
}

void frmVentaMostrador::ConfiguraMSFGImpuestos()
{
    ConfigurarGridImpuestos(MSFlexGridImpuestos);
}

void frmVentaMostrador::ConfiguraMSFGPartidas()
{
    MSFGPartidas->ConfiguraMSFGPartidas();
}

// Signals are blocked so clearing the box starts no new search.
void frmVentaMostrador::OcultarBusquedaArticulos()
{
    {
        const QSignalBlocker quieto(txtArticulo);
        txtArticulo->clear();
    }
    MSFGPartidas->Cerrar();
}

// Any text other than the two modes is left as it is.
void frmVentaMostrador::CambiarTipoBusqueda()
{
    const QString actual = cmbBuscar->currentText();
    if (actual == u"ARTICULO"_s)
        cmbBuscar->setEditText(u"DESCRIPCION"_s);
    else if (actual == u"DESCRIPCION"_s)
        cmbBuscar->setEditText(u"ARTICULO"_s);
}

void frmVentaMostrador::ChkImpuestos_Click()
{
    SSTab1->setTabVisible(1, ChkImpuestos->isChecked());
}

// Each edit of the article box starts a search with the current text, mode, customer and
// warehouse; a warehouse that is no number is sent as 0.
void frmVentaMostrador::txtArticulo_Change()
{
    ListaBusquedaMostrador::Entrada entrada;
    entrada.texto = txtArticulo->text();
    entrada.columna = cmbBuscar->currentText();
    entrada.cliente = txtNombreCliente->currentText();
    entrada.idCliente = m_idCliente;
    entrada.almacen = CmbAlmacen->currentText().trimmed().toInt();
    MSFGPartidas->Buscar(entrada);
}

// Routes keys and focus changes of the grid, the two edit boxes and the article box; anything not
// handled goes on to QWidget.
bool frmVentaMostrador::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys TeclaEnLineas does not take reach the grid as usual.
    if (objeto == MSFGMostrador && evento->type() == QEvent::KeyPress)
        return TeclaEnLineas(static_cast<QKeyEvent *>(evento)) || QWidget::eventFilter(objeto, evento);
    // The grid gaining the focus commits an open edit, just as moving cells does.
    if (objeto == MSFGMostrador && evento->type() == QEvent::FocusIn)
        ConfirmarEdicion();
    // A box left for another control keeps its edit, checked as on Enter;
    // the focus stays where the user took it. Another window is no
    // leaving: the edit stays open as typed until the clerk comes back.
    if ((objeto == TDBNumber1 || objeto == TDBNumber2) && !static_cast<QWidget *>(objeto)->isHidden() &&
        Foco::SalidaReal(objeto, evento) && QApplication::focusWidget() != MSFGMostrador)
        ConfirmarEdicion(false);
    // Every key of an edit box goes to TeclaEnCaja; keys it leaves are typed into the box.
    if ((objeto == TDBNumber1 || objeto == TDBNumber2) && evento->type() == QEvent::KeyPress)
        return TeclaEnCaja(static_cast<CajaNumero *>(objeto), static_cast<QKeyEvent *>(evento));
    // Leaving the article box may send the focus to the match list.
    if (objeto == txtArticulo && evento->type() == QEvent::FocusOut)
        AlDejarArticulo(evento);
    if (objeto == txtArticulo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            OcultarBusquedaArticulos();
            return true;
        }
        if (tecla == Qt::Key_Down) {
            // As Tab: the focus moves on, into the list when it shows.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(txtArticulo, &tab);
            return true;
        }
        // In DESCRIPCION mode Enter is not taken here and reaches the box.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
            cmbBuscar->currentText() == u"ARTICULO"_s) {
            AgregarTecleado();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// The matches on show are where the clerk goes from the box, by whatever
// key or click; a message box or another window taking the focus is no
// leaving.
void frmVentaMostrador::AlDejarArticulo(const QEvent *evento)
{
    if (!MSFGPartidas->isVisible() || !Foco::SalidaReal(txtArticulo, evento))
        return;
    // Only a focus still inside this window, and outside the list, is redirected to the list.
    QWidget *destino = QApplication::focusWidget();
    if (isAncestorOf(destino) && destino != MSFGPartidas && !MSFGPartidas->isAncestorOf(destino))
        MSFGPartidas->setFocus();
}

// Enter on a typed code: the stock check the company asks for, then the add.
void frmVentaMostrador::AgregarTecleado()
{
    MSFGPartidas->hide();
    const QString codigo = txtArticulo->text();
    if (!codigo.trimmed().isEmpty()) {
        // An empty setting stops the add with a message; "SI" checks one unit against stock; any
        // other value adds without a check.
        const QString existencias = UsarExistencias();
        if (existencias.isEmpty()) {
            Mensajes::Mostrar(MensajeSinSwitch, Mensajes::Icono::Exclamacion);
            return;
        }
        if (existencias == u"SI"_s &&
            !Validar_Existencia_Articulos_Grid(MSFGMostrador, codigo,
                                               CmbAlmacen->currentText().trimmed().toInt(), Decimal(1))) {
            Mensajes::Mostrar(MensajeSinExistencias + codigo, Mensajes::Icono::Critico);
            return;
        }
        LlenarTabla(codigo);
    }
    // Reached also with an empty code, which just closes the list.
    OcultarBusquedaArticulos();
    txtArticulo->setFocus();
}

// Writes article, description, quantity, discount and amount; price, mark and control number are
// left as they are.
void frmVentaMostrador::EscribirLinea(int renglon, const ModEstandar::LineaMostrador &linea,
                                      const QString &descripcion)
{
    using namespace ColMostrador;
    PonerCelda(MSFGMostrador, renglon, Articulo, linea.articulo);
    PonerCelda(MSFGMostrador, renglon, Descripcion, descripcion);
    PonerCelda(MSFGMostrador, renglon, Cantidad, Formato(linea.cantidad, ModVentaMostrador::PatronGrid));
    PonerCelda(MSFGMostrador, renglon, Descuento, Formato(linea.descuento, ModVentaMostrador::PatronGrid));
    PonerCelda(MSFGMostrador, renglon, Importe, Formato(linea.importe, ModVentaMostrador::PatronGrid));
}

// Adds one unit of an article: a new line when the code is not yet in the grid, one more unit on
// the existing line otherwise.
void frmVentaMostrador::LlenarTabla(const QString &articulo)
{
    const QString codigo = articulo.trimmed();
    if (codigo.isEmpty())
        return;
    // The price level is the chosen customer's: a box emptied, or holding a
    // text that is none of its entries, has nobody to sell to. The box's
    // leave check does not stop a click in the article list from arriving.
    if (m_idCliente == 0 || CajaCliente::De(txtNombreCliente)->Elegida() < 0) {
        Mensajes::Mostrar(ModVentaMostrador::MensajeSinCliente, Mensajes::Icono::Informacion);
        return;
    }
    ErrorBD error;
    const std::optional<ModVentaMostrador::TipoPrecio> tipo =
        ModVentaMostrador::LeerTipoPrecio(m_idCliente, &error);
    // A failed read is reported; a customer with no price level gets a message and nothing is
    // added.
    if (!tipo)
        return Reportar(u"LlenarTabla"_s, error);
    if (!tipo->asignado) {
        Mensajes::Mostrar(ModVentaMostrador::MensajeSinTipoPrecio, Mensajes::Icono::Ninguno);
        return;
    }
    std::optional<ModVentaMostrador::ArticuloMostrador> leido;
    if (!ModVentaMostrador::LeerArticuloMostrador(codigo, tipo->nivel, leido, &error))
        return Reportar(u"LlenarTabla"_s, error);
    // A code that matches no article adds nothing and shows nothing.
    if (!leido)
        return;
    const ModVentaMostrador::ArticuloMostrador &a = *leido;
    // A zero price asks first; only Yes goes on to add it.
    if (a.precio.EsCero() &&
        Mensajes::Mostrar(ModVentaMostrador::MensajePrecioCero, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
        return;

    // The same code, letter case included, gets one more unit.
    int renglon = 0;
    // Searches from the last line up and stops at the first match, comparing trimmed texts.
    for (int r = ModEstandar::PartidasMostrador; r >= 1 && renglon == 0; --r)
        if (Celda(MSFGMostrador, r, ColMostrador::Articulo).trimmed() == codigo)
            renglon = r;

    if (renglon == 0) {
        // The first line fills the blank row 1; later ones add a row, so with 2 lines the new one
        // lands on row 3.
        if (ModEstandar::PartidasMostrador > 0)
            AgregarRenglon(MSFGMostrador);
        const int n = ++ModEstandar::PartidasMostrador;
        // The control number written in the Partida column is the key for the line's tax rows.
        ModEstandar::IdPartidaMostrador = SiguienteControl(MSFGMostrador, ModEstandar::IdPartidaMostrador);
        ModEstandar::LineaMostrador linea = ModVentaMostrador::NuevaLinea(a, ModEstandar::IdPartidaMostrador);
        linea.articulo = codigo;
        EscribirLinea(
            n, linea,
            ModVentaMostrador::DescripcionLinea(a, ModVentaMostrador::PatronDescuentoGrid).trimmed());
        PonerCelda(MSFGMostrador, n, ColMostrador::Precio,
                   Formato(linea.precio, ModVentaMostrador::PatronGrid));
        PonerMarca(MSFGMostrador, n, ColMostrador::Marca);
        PonerCelda(MSFGMostrador, n, ColMostrador::Partida, QString::number(linea.control));
        // The price with taxes is shown in its own column, as a normalized decimal text.
        const std::optional<Decimal> conImpuestos =
            CalcularPrecioConImpuestos(a.articulo, linea.precio, &error);
        if (!conImpuestos)
            return Reportar(u"LlenarTabla"_s, error);
        PonerCelda(MSFGMostrador, n, ColMostrador::PrecioConImpuestos, conImpuestos->Normalizado().Texto());
        // Lines are appended in grid order, so the array index is always the row less one.
        ModEstandar::ArregloMostrador.append(linea);
        ColoreaRenglonesGrid(MSFGMostrador);
        // The new line's tax rows are created from its base amount and control number.
        if (!AgregarImpuestosArticulo(MSFlexGridImpuestos, a.id, ModVentaMostrador::BaseLinea(linea),
                                      linea.control, Origen::Mostrador, &error))
            return Reportar(u"LlenarTabla"_s, error);
    } else {
        // The array entry takes the grid's values before one unit is added, so amounts edited in
        // the grid are kept.
        ModEstandar::LineaMostrador &linea = ModEstandar::ArregloMostrador[renglon - 1];
        // The grid is what the clerk sees and edits: the sum starts from it.
        linea.cantidad = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Cantidad);
        linea.descuento = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Descuento);
        linea.importe = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Importe);
        ModVentaMostrador::SumarUnidad(linea, a);
        // The description is rebuilt only when the article has a discount percentage.
        const QString descripcion =
            a.pdescuento.EsCero()
                ? Celda(MSFGMostrador, renglon, ColMostrador::Descripcion)
                : ModVentaMostrador::DescripcionLinea(a, ModVentaMostrador::PatronDescuentoGrid);
        EscribirLinea(renglon, linea, descripcion);
        // The control number comes back from the Partida cell; an unreadable cell gives 0.
        const qint32 control =
            NumeroCelda(MSFGMostrador, renglon, ColMostrador::Partida).Entero().value_or(0);
        if (!ActualizarImpuestosPartida(MSFlexGridImpuestos, control, ModVentaMostrador::BaseLinea(linea),
                                        ModEstandar::FolioTempMostrador, Origen::Mostrador, &error) ||
            !VisualizarGridImpuestos(*this, ModEstandar::FolioTempMostrador, &error))
            return Reportar(u"LlenarTabla"_s, error);
    }
    // Runs after either branch, so the amount boxes always follow the grid.
    RecalcularTotalesPropios();
}

// Leaving the tax grid saves it to the temporary rows and reloads them; with no tax rows there is
// nothing to save.
void frmVentaMostrador::SalirDeGridImpuestos()
{
    if (ModEstandar::RenglonesImpuestosMostrador <= 0)
        return;
    // The reload shows the amounts as stored; the totals follow them.
    ErrorBD error;
    if (!GuardarGridImpuestos(MSFlexGridImpuestos, ModEstandar::FolioTempMostrador, Origen::Mostrador,
                              &error) ||
        !VisualizarGridImpuestos(*this, ModEstandar::FolioTempMostrador, &error))
        return Reportar(u"SalirDeGridImpuestos"_s, error);
    RecalcularTotalesPropios();
}

// Amounts first: the tax step takes SubTot and DESC from them.
void frmVentaMostrador::RecalcularTotalesPropios()
{
    CalculaImportesMostrador();
    CalculaImpuestosMostrador(SubTot, DESC, ModEstandar::FolioTempMostrador);
}

// Sums the Importe and Descuento cells of every line; TdbTotal shows the subtotal until the tax
// step replaces it.
void frmVentaMostrador::CalculaImportesMostrador()
{
    SubTot = Decimal();
    DESC = Decimal();
    for (int r = ModEstandar::PartidasMostrador; r >= 1; --r) {
        SubTot += NumeroCelda(MSFGMostrador, r, ColMostrador::Importe);
        DESC += NumeroCelda(MSFGMostrador, r, ColMostrador::Descuento);
    }
    TdbTotal->setValor(SubTot);
}

void frmVentaMostrador::CalculaImpuestosMostrador(const Decimal &subtotal, const Decimal &descuento,
                                                  qint32 folio)
{
    ErrorBD error;
    const std::optional<ImpuestosSumados> suma = SumarImpuestosTemporales(folio, &error);
    if (!suma)
        return Reportar(u"CalculaImpuestosMostrador"_s, error);
    TDBTotalImpuestosTraslados->setValor(suma->traslados);
    TDBTotalImpuestosRetenidos->setValor(suma->retenciones);
    // For example, subtotal 100, discount 10, transferred 14.40 and withheld 0 give a total of
    // 104.40.
    Tot = subtotal - descuento + suma->traslados - suma->retenciones;
    TdbTotal->setValor(Tot);
}

// The box turns light yellow and the field is reported by its name less
// the box's kind prefix.
bool frmVentaMostrador::Requerido(QComboBox *caja)
{
    if (!caja->currentText().trimmed().isEmpty())
        return true;
    // Drops the first three letters: "cmbSucursal" gives "Sucursal" and "CmbAlmacen" gives
    // "Almacen".
    const QString campo = caja->objectName().mid(3);
    MarcasCaja::Pintar(caja, MarcasCaja::Rechazado);
    Mensajes::Mostrar(u"El campo "_s + campo + u" es requerido"_s, Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, TituloRequerido + campo + u')');
    return false;
}

// Checks the sale, then builds the charge from the total, branch, warehouse and customer and
// passes it to MostrarCobro.
void frmVentaMostrador::Cobrar()
{
    if (ModEstandar::PartidasMostrador < 1)
        return;
    // Only the first line is checked for a zero-priced air-time entry.
    if (Celda(MSFGMostrador, 1, ColMostrador::Descripcion).startsWith(ModVentaMostrador::PrefijoTiempoAire) &&
        NumeroCelda(MSFGMostrador, 1, ColMostrador::Precio).EsCero()) {
        Mensajes::Mostrar(MensajeTotalCero, Mensajes::Icono::Ninguno);
        return;
    }
    if (!Requerido(cmbSucursal) || !Requerido(CmbAlmacen))
        return;
    ModEstandar::ImprimirPagare = chkPagare->isChecked();
    ModVentaMostrador::Cobro cobro;
    cobro.importe = TdbTotal->Valor();
    cobro.sucursal = cmbSucursal->currentText().trimmed();
    // The warehouse is read as a decimal and rounded to a whole number; when no integer comes out,
    // 0 is sent.
    cobro.almacen =
        qint16(Decimal::Leer(CmbAlmacen->currentText().trimmed()).Redondear(0).Entero().value_or(0));
    cobro.idCliente = m_idCliente;
    if (MostrarCobro)
        MostrarCobro(*this, cobro);
}

// Drops the temporary tax rows of the current folio; a failure is reported and returns false.
bool frmVentaMostrador::BorrarTemporales()
{
    ErrorBD error;
    if (BorrarImpuestosDocumento(ModEstandar::FolioTempMostrador, &error))
        return true;
    Reportar(u"BorrarImpuestosDocumento"_s, error);
    return false;
}

// When the tax rows cannot be dropped, the current sale stays on screen.
void frmVentaMostrador::NuevaVenta()
{
    if (ModEstandar::PartidasMostrador > 0 &&
        Mensajes::Mostrar(PreguntaNuevaVenta, Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) !=
            Mensajes::Respuesta::Si)
        return;
    if (!BorrarTemporales())
        return;
    InicializarDatosVenta();
}

// Returns true after the question even if dropping the tax rows failed; that failure is only
// reported.
bool frmVentaMostrador::ConfirmarSalida()
{
    if (ModEstandar::PartidasMostrador > 0 &&
        Mensajes::Mostrar(PreguntaSalida, Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) !=
            Mensajes::Respuesta::Si)
        return false;
    BorrarTemporales();
    return true;
}

// Only an accepted close empties the shared sale data.
void frmVentaMostrador::closeEvent(QCloseEvent *evento)
{
    if (ConfirmarSalida()) {
        // The next window starts its own sale.
        ModEstandar::VaciarVentaMostrador();
        evento->accept();
    } else {
        evento->ignore();
    }
}

// Handles the lines grid's keys only when lines exist: Delete, keypad plus and minus, and
// printable keys in editable columns.
bool frmVentaMostrador::TeclaEnLineas(QKeyEvent *evento)
{
    if (ModEstandar::PartidasMostrador < 1)
        return false;
    const int renglon = RenglonElegido(MSFGMostrador);
    // The keypad flag separates keypad plus and minus from the main keys, which go on to start an
    // edit.
    const bool teclado = evento->modifiers().testFlag(Qt::KeypadModifier);
    if (evento->key() == Qt::Key_Delete) {
        BorrarPartida(renglon);
        return true;
    }
    if (teclado && evento->key() == Qt::Key_Plus) {
        AumentarCantidad(renglon);
        return true;
    }
    if (teclado && evento->key() == Qt::Key_Minus) {
        DisminuirCantidad(renglon);
        return true;
    }
    const QString texto = evento->text();
    if (texto.isEmpty())
        return false;
    const int columna = MSFGMostrador->currentColumn();
    // Only quantity, price and mark cells react to typing.
    if (columna != ColMostrador::Cantidad && columna != ColMostrador::Precio &&
        columna != ColMostrador::Marca)
        return false;
    // The first character's code becomes the key the edit starts with.
    EditarCeldaMostrador(texto.at(0).unicode());
    return true;
}

// Opens the box over the current cell; the price permission is read again on each call.
void frmVentaMostrador::EditarCeldaMostrador(int tecla)
{
    ErrorBD error;
    const std::optional<bool> permiso = ModVentaMostrador::PermisoPrecio(ModEstandar::UsuarioSesion, &error);
    if (!permiso)
        return Reportar(u"EditarCeldaMostrador"_s, error);
    const int renglon = RenglonElegido(MSFGMostrador);
    const int columna = MSFGMostrador->currentColumn();
    CajaNumero *caja = nullptr;
    if (columna == ColMostrador::Cantidad) {
        caja = TDBNumber1;
    } else if (columna == ColMostrador::Precio) {
        if (!*permiso) {
            Mensajes::Mostrar(ModVentaMostrador::MensajeSinPermisoPrecio, Mensajes::Icono::Ninguno);
            return;
        }
        caja = TDBNumber2;
    } else if (columna == ColMostrador::Marca && (tecla == Qt::Key_Space || tecla == u'\r')) {
        MarcarPartida(renglon, columna);
        return;
    } else {
        return;
    }
    // ConfirmarEdicion commits into this row; 0 means no edit is open.
    m_renglonEditado = renglon;
    // The model is 0-based, hence the row less one.
    caja->setGeometry(MSFGMostrador->visualRect(MSFGMostrador->model()->index(renglon - 1, columna)));
    caja->setFont(MSFGMostrador->font());
    // The box starts from its own cell: what it holds is never another
    // line's value.
    caja->setValor(NumeroCelda(MSFGMostrador, renglon, columna));
    caja->show();
    caja->raise();
    caja->setFocus();
    // A printable key starts the value; Space, Enter or a double-click edit
    // what the cell holds.
    caja->setText(tecla > 32 ? QString(QChar(tecla)) : Celda(MSFGMostrador, renglon, columna));
    // For example, typing '5' (code 53) opens the box with "5", while Space opens it with the
    // cell's text; the cursor goes to its end.
    caja->setCursorPosition(caja->text().size());
}

// Escape cancels, Enter commits, and Up or Down commit and then move one row in the same column.
bool frmVentaMostrador::TeclaEnCaja(CajaNumero *caja, QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        CancelarEdicion();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ConfirmarEdicion();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int renglon = m_renglonEditado;
        ConfirmarEdicion();
        // A commit that kept the box open (a text that is no number) stays where it is.
        if (m_renglonEditado != 0)
            return true;
        const int destino = renglon + (evento->key() == Qt::Key_Down ? 1 : -1);
        // Moving stops at the first and last rows.
        if (destino >= 1 && destino <= Renglones(MSFGMostrador))
            MSFGMostrador->setCurrentCell(destino - 1, MSFGMostrador->currentColumn());
        return true;
    }
    default:
        Q_UNUSED(caja);
        return false;
    }
}

// Hides both boxes without touching the cell.
void frmVentaMostrador::CancelarEdicion(bool alGrid)
{
    m_renglonEditado = 0;
    for (CajaNumero *caja : {TDBNumber1, TDBNumber2})
        caja->hide();
    if (alGrid)
        MSFGMostrador->setFocus();
}

// The open box's value into its cell, the quantity only within the stock
// the company keeps; an emptied box is given up as Escape, while a text that
// is no number stays in its box, refused there.
void frmVentaMostrador::ConfirmarEdicion(bool alGrid)
{
    // The visible box tells which column is being edited.
    CajaNumero *caja = !TDBNumber1->isHidden() ? TDBNumber1 : !TDBNumber2->isHidden() ? TDBNumber2 : nullptr;
    const int renglon = m_renglonEditado;
    // A text that is no number stays open in its box, refused there.
    if (!caja || renglon < 1 || !caja->Comprobar())
        return;
    // An empty box or a negative value closes the edit with the cell unchanged.
    if (caja->Vacia() || caja->Valor().Negativo())
        return CancelarEdicion(alGrid);
    // Four decimals: 1.23456 becomes 1.2346.
    const Decimal valor = caja->Valor().Redondear(4);
    const int columna = caja == TDBNumber1 ? ColMostrador::Cantidad : ColMostrador::Precio;
    // The box closes before the stock check, so a refused quantity leaves the old cell value and
    // no open box.
    m_renglonEditado = 0;
    caja->hide();
    if (caja == TDBNumber1) {
        const QString existencias = UsarExistencias();
        if (existencias.isEmpty()) {
            Mensajes::Mostrar(MensajeSinSwitch, Mensajes::Icono::Exclamacion);
        } else if (existencias == u"SI"_s) {
            // The line's own units are not counted twice.
            const QString anterior = Celda(MSFGMostrador, renglon, columna);
            const QString articulo = Celda(MSFGMostrador, renglon, ColMostrador::Articulo);
            // The cell is zeroed during the check and restored after, so a line holding 3 and
            // changed to 5 is checked for 5, not 8.
            PonerCelda(MSFGMostrador, renglon, columna, u"0"_s);
            const bool hay = Validar_Existencia_Articulos_Grid(
                MSFGMostrador, articulo, CmbAlmacen->currentText().trimmed().toInt(), valor);
            PonerCelda(MSFGMostrador, renglon, columna, anterior);
            if (!hay) {
                Mensajes::Mostrar(ModVentaMostrador::MensajeExcedeExistencia + articulo,
                                  Mensajes::Icono::Critico);
                MSFGMostrador->setFocus();
                return;
            }
        }
    }
    // Only a value that passed the checks reaches the cell, and the line is then recalculated from
    // it.
    PonerCelda(MSFGMostrador, renglon, columna, Formato(valor, ModVentaMostrador::PatronGrid));
    if (alGrid)
        MSFGMostrador->setFocus();
    RecalcularPartida(renglon);
}

// The article of the line as the catalog holds it now; nothing when it is
// gone (or the read failed, reported).
std::optional<ModVentaMostrador::ArticuloMostrador> frmVentaMostrador::ArticuloDeLinea(int renglon)
{
    ErrorBD error;
    std::optional<ModVentaMostrador::ArticuloMostrador> leido;
    // Price level 1 is passed here, not the customer's level that LlenarTabla uses.
    if (!ModVentaMostrador::LeerArticuloMostrador(Celda(MSFGMostrador, renglon, ColMostrador::Articulo), 1,
                                                  leido, &error))
        Reportar(u"RecalcularPartida"_s, error);
    return leido;
}

// Rebuilds one line from its grid quantity and price: array entry, cells, tax rows, then the
// totals.
void frmVentaMostrador::RecalcularPartida(int renglon)
{
    // A row with no array entry is left alone.
    if (renglon < 1 || renglon > ModEstandar::ArregloMostrador.size())
        return;
    const std::optional<ModVentaMostrador::ArticuloMostrador> leido = ArticuloDeLinea(renglon);
    if (!leido)
        return;
    ErrorBD error;
    ModEstandar::LineaMostrador &linea = ModEstandar::ArregloMostrador[renglon - 1];
    linea.cantidad = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Cantidad);
    linea.precio = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Precio);
    ModVentaMostrador::RecalcularLinea(linea, *leido);
    // With no discount percentage the catalog description is shown; otherwise the one
    // RecalcularLinea built.
    PonerCelda(MSFGMostrador, renglon, ColMostrador::Descripcion,
               leido->pdescuento.EsCero() ? leido->descripcion.trimmed() : linea.descripcion);
    EscribirLinea(renglon, linea, Celda(MSFGMostrador, renglon, ColMostrador::Descripcion));
    if (!ActualizarImpuestosPartida(MSFlexGridImpuestos, linea.control, ModVentaMostrador::BaseLinea(linea),
                                    ModEstandar::FolioTempMostrador, Origen::Mostrador, &error) ||
        !VisualizarGridImpuestos(*this, ModEstandar::FolioTempMostrador, &error))
        return Reportar(u"RecalcularPartida"_s, error);
    RecalcularTotalesPropios();
}

void frmVentaMostrador::MarcarPartida(int renglon, int columna)
{
    // A blank mark becomes set; any other text, the set mark included, becomes blank.
    PonerCelda(MSFGMostrador, renglon, columna,
               Celda(MSFGMostrador, renglon, columna) == MarcaVacia ? MarcaPuesta : MarcaVacia);
}

void frmVentaMostrador::AumentarCantidad(int renglon)
{
    CambiarCantidad(renglon, 1);
}

void frmVentaMostrador::DisminuirCantidad(int renglon)
{
    // Only a quantity above 1 goes down: 1 stays, while 1.5 becomes 0.5.
    if (NumeroCelda(MSFGMostrador, renglon, ColMostrador::Cantidad) > Decimal(1))
        CambiarCantidad(renglon, -1);
}

void frmVentaMostrador::CambiarCantidad(int renglon, int paso)
{
    // A line whose article can no longer be read keeps its quantity.
    if (!ArticuloDeLinea(renglon))
        return;
    PonerCelda(MSFGMostrador, renglon, ColMostrador::Cantidad,
               Formato(NumeroCelda(MSFGMostrador, renglon, ColMostrador::Cantidad) + Decimal(paso),
                       ModVentaMostrador::PatronGrid));
    RecalcularPartida(renglon);
}

// One line out, then the amounts, tax grid and totals refreshed.
void frmVentaMostrador::BorrarPartida(int renglon)
{
    QuitarPartida(renglon);
    RefrescarTrasQuitar();
}

void frmVentaMostrador::BorrarPartidasMarcadas()
{
    // From the bottom up, so removing a row does not shift rows still to be checked.
    for (int r = Renglones(MSFGMostrador); r >= 1; --r)
        if (Celda(MSFGMostrador, r, ColMostrador::Marca) == MarcaPuesta)
            QuitarPartida(r);
    RefrescarTrasQuitar();
}

// The line's tax rows, its grid row and its array row; the grid keeps one
// blank row. Control numbers stay with their lines.
void frmVentaMostrador::QuitarPartida(int renglon)
{
    ErrorBD error;
    const qint32 control = NumeroCelda(MSFGMostrador, renglon, ColMostrador::Partida).Entero().value_or(0);
    // Tax rows go first; if they cannot be dropped, the line stays whole.
    if (!BorrarImpuestosLinea(ModEstandar::FolioTempMostrador, control, &error))
        return Reportar(u"BorrarPartida"_s, error);
    if (renglon <= ModEstandar::ArregloMostrador.size())
        ModEstandar::ArregloMostrador.removeAt(renglon - 1);
    // With one row left, a blank one is added before the removal, so the grid never runs empty.
    if (Renglones(MSFGMostrador) == 1)
        AgregarRenglon(MSFGMostrador);
    MSFGMostrador->removeRow(renglon - 1);
    // The count never goes below 0.
    ModEstandar::PartidasMostrador = qMax(0, ModEstandar::PartidasMostrador - 1);
}

// Sums the grid first, then reloads the tax grid and sets the tax totals from the stored rows.
void frmVentaMostrador::RefrescarTrasQuitar()
{
    CalculaImportesMostrador();
    ErrorBD error;
    if (!VisualizarGridImpuestos(*this, ModEstandar::FolioTempMostrador, &error))
        return Reportar(u"BorrarPartida"_s, error);
    CalculaImpuestosMostrador(SubTot, DESC, ModEstandar::FolioTempMostrador);
    ColoreaRenglonesGrid(MSFGMostrador);
}
