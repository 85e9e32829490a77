/*
 * The supplier return window. Mode 1 captures a new return against a purchase register; modes 2
 * and 3 load a stored return to view or cancel it, with its controls disabled. Crear builds the
 * controls, then Conectar wires them and puts an event filter on every child for F5 and Enter.
 * Abrir takes the mode and folio once. In mode 1, Enter on the register folio runs ValidaRef,
 * which locks that purchase's supplier, invoice and warehouse. Lines then go through
 * CapturaPartidas, which shares NumPartidasDevolucion and calls back to recompute line amounts and
 * totals.
 */
#include "frmDevoluciones.h"

#include "VentanasCompras.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "inventory/BusquedaPartida.h"
#include "inventory/CapturaPartidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ModMSFlexGrid;
using namespace VentanasCompras;

namespace {

// Grid column indices. Iva is given width 0 in InicializarGrid.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5, Iva = 6 };

// DEVOLUCIONES.OBSERVACIONES varchar(1000).
constexpr int LargoObservaciones = 1000;

} // namespace

frmDevoluciones::frmDevoluciones(QWidget *parent) : QWidget(parent)
{
    setObjectName("frmDevoluciones");
    setWindowTitle(u" "_s);
    setFixedSize(Twips(11200), Twips(8400));
    // Crear must come before Conectar. Conectar connects controls Crear made, and its event filter
    // reaches only children that exist by then.
    Crear();
    Conectar();
}

void frmDevoluciones::Crear()
{
    QFont negrita = font();
    negrita.setBold(true);
    lbltitulos = Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 120, 6000, 375), {.letra = LetraTitulo(this)});
    lblstatus = Etiqueta(this, "lblstatus", QString(), RectTwips(6200, 120, 4900, 375), {.letra = negrita});

    Etiqueta(this, "lblFolioDevolucion", u"Folio Devolucion:"_s, RectTwips(120, 600, 1600, 255));
    // DeshabilitarControles(this, 0, 11) covers tab indices 0 to 11 in modes 2 and 3. The date
    // (15), the buttons (12 to 14 and 16) and the capture boxes (30, 31) lie outside that range.
    TDBNDevolucion = Numero(this, "TDBNDevolucion", RectTwips(120, 860, 1600, 315), u"#,###,###,##0"_s, 0);
    Etiqueta(this, "lblFolioReg", u"Folio Registro"_s, RectTwips(1850, 600, 1500, 255));
    txtFolioReg = Tab(Caja(this, "txtFolioReg", RectTwips(1850, 860, 1500, 315), {}, 10, FiltroTeclas::Mayusculas::No,
                           ModEstandar::SoloDigitos),
                      1);
    Etiqueta(this, "lblFolioFactura", u"Folio Factura"_s, RectTwips(3450, 600, 1800, 255));
    txtFolioFactura = Tab(Caja(this, "txtFolioFactura", RectTwips(3450, 860, 1800, 315)), 2);
    Etiqueta(this, "lblAlmacen", u"Almacen"_s, RectTwips(5350, 600, 2400, 255));
    cmbNombreAlmacen = Tab(ListaEditable(this, "cmbNombreAlmacen", RectTwips(5350, 860, 2400, 315)), 3);
    Etiqueta(this, "lblFecha", u"Fecha Devolución"_s, RectTwips(7850, 600, 1800, 255));
    DTPFecha = Tab(Fecha(this, "DTPFecha", RectTwips(7850, 860, 1800, 315)), 15);
    Etiqueta(this, "lblAyudaFolio",
             u"Para realizar la Busqueda, Ingrese Folio de Registro de Compra y Presione Enter."_s,
             RectTwips(120, 1220, 9000, 255));

    Etiqueta(this, "lblProveedor", u"Nombre del Proveedor:"_s, RectTwips(120, 1520, 3000, 255));
    // Both catalogue boxes get the address of m_borrando, so they share that one flag with the
    // window.
    txtNombreProveedor = new CajaCatalogo(
        this, "txtNombreProveedor", {u"PROVEEDORES"_s, u"PROVEEDOR"_s, u"NOMBRE"_s, QString(), false, u"NOMBRE"_s},
        &m_borrando);
    txtNombreProveedor->setGeometry(RectTwips(120, 1780, 7630, 315));
    Tab(txtNombreProveedor, 4);
    Etiqueta(this, "lblObservaciones", u"Observaciones:"_s, RectTwips(120, 2160, 3000, 255));
    txtObservaciones = Tab(new QPlainTextEdit(this), 5);
    txtObservaciones->setObjectName("txtObservaciones");
    txtObservaciones->setGeometry(RectTwips(120, 2420, 10880, 600));
    txtObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FiltroTeclas::Instalar(txtObservaciones, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);

    lblArticulo = Etiqueta(this, "lblArticulo", u"Código/Articulo"_s, RectTwips(120, 3140, 1500, 255));
    txtArticulo = Tab(Caja(this, "txtArticulo", RectTwips(1700, 3110, 3000, 315),
                           u"Presione Enter para agregar el Artículo"_s),
                      6);
    lblRegDesc = Etiqueta(this, "lblRegDesc", u"Busqueda Descripcion:"_s, RectTwips(120, 3140, 1500, 255));
    txtNombreDescripcion =
        new CajaCatalogo(this, "txtNombreDescripcion",
                         {u"ARTICULOS"_s, u"ID"_s, u"ARTICULO"_s, QString(), false, u"DESCRIPCION"_s},
                         &m_borrando);
    txtNombreDescripcion->setGeometry(RectTwips(1700, 3110, 3000, 315));
    Tab(txtNombreDescripcion, 8);
    // Each label-and-box pair occupies the same spot. All four start hidden; Abrir shows the code
    // pair and F5 swaps pairs.
    lblArticulo->hide();
    txtArticulo->hide();
    lblRegDesc->hide();
    txtNombreDescripcion->hide();
    Etiqueta(this, "lbletiqueta", u"Para cambiar el tipo de busqueda. Presione F5."_s,
             RectTwips(4800, 3140, 4400, 210));

    MSFGDevoluciones = Tab(new QTableWidget(this), 7);
    MSFGDevoluciones->setObjectName("MSFGDevoluciones");
    MSFGDevoluciones->setGeometry(RectTwips(120, 3540, 10880, 2800));
    // Cells are never edited in place; the boxes the capture supplies take the typing.
    MSFGDevoluciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGDevoluciones->setSelectionMode(QAbstractItemView::SingleSelection);
    InicializarGrid();
    // The capture gets the quantity, cost and mark columns and its callbacks: recompute one row's
    // amount, recompute the totals and recolor, step a quantity by one, and test for mode 1.
    captura = new CapturaPartidas(this, MSFGDevoluciones, &NumPartidasDevolucion,
                                  {Cantidad, Costo, Marca, true,
                                   [this](int r) { CalcularImportePartida(r); },
                                   [this] {
                                       CalcularTotales();
                                       captura->Colorear();
                                   },
                                   [this](int r, int signo) {
                                       // Minus stops at one unit; plus goes through the quantity check.
                                       const Decimal cantidad = NumeroCelda(MSFGDevoluciones, r, Cantidad);
                                       // Quantity 1 with minus stays at 1. Quantity 3 with minus
                                       // gives 2, and with plus gives 4; either way the row's
                                       // amount is then recomputed.
                                       if (signo < 0 && cantidad <= Decimal(1))
                                           return;
                                       PonerCelda(MSFGDevoluciones, r, Cantidad,
                                                  TextoLinea(cantidad + Decimal(signo)));
                                       CalcularImportePartida(r);
                                   },
                                   [this] { return Action == 1; }});
    TDBNumber1 = Tab(captura->TDBNumber1, 30);
    TDBNumber2 = Tab(captura->TDBNumber2, 31);
    PicBorrar = captura->PicBorrar;

    Etiqueta(this, "lblSubtotalTitulo", u"Subtotal"_s, RectTwips(7000, 6450, 1200, 255));
    lblsubtotal = Etiqueta(this, "lblsubtotal", u"0"_s, RectTwips(8300, 6450, 2700, 255));
    chckImpuesto = Tab(new QCheckBox(u"Impuesto"_s, this), 9);
    chckImpuesto->setObjectName("chckImpuesto");
    chckImpuesto->setGeometry(RectTwips(5400, 6810, 1500, 315));
    // A new return starts with tax on; a loaded return sets the stored flag with signals blocked.
    chckImpuesto->setChecked(true);
    Etiqueta(this, "lblImpuesto", u"IVA"_s, RectTwips(7000, 6810, 1200, 255));
    tdbImpuesto = ImporteCaja(this, "tdbImpuesto", RectTwips(8300, 6810, 2700, 315), 10);
    Etiqueta(this, "lblTotal", u"Total"_s, RectTwips(7000, 7170, 1200, 255));
    tdbTotal = ImporteCaja(this, "tdbTotal", RectTwips(8300, 7170, 2700, 315), 11);

    cmdVisualizar =
        Tab(Boton(this, "cmdVisualizar", u"Visualizar Devolución"_s, RectTwips(3300, 7700, 2100, 495)), 12);
    // Shown only in modes 2 and 3, once a stored folio exists to preview.
    cmdVisualizar->hide();
    CmdGuardar = Tab(Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(120, 7700, 1500, 495)), 13);
    cmdCancelar = Tab(BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(1700, 7700, 1500, 495)), 14);
    cmdVisualizarDevolucion = Tab(
        Boton(this, "cmdVisualizarDevolucion", u"Visualizar Devolución"_s, RectTwips(3300, 7700, 2100, 495)), 16);
    cmdVisualizarDevolucion->hide();
}

void frmDevoluciones::InicializarGrid()
{
    QTableWidget *g = MSFGDevoluciones;
    // clearContents empties the cells but keeps the rows; a grid with no rows gets one.
    g->clearContents();
    g->setColumnCount(7);
    if (g->rowCount() < 1)
        g->setRowCount(1);
    g->setHorizontalHeaderLabels({u"ARTICULO"_s, u"DESCRIPCION"_s, u"       CANTIDAD"_s, u"        COSTO"_s,
                                  u"      IMPORTE"_s, u"X"_s, u"IVA"_s});
    g->verticalHeader()->hide();
    const int anchos[] = {1200, 3000, 1200, 1000, 1000, 400, 0};
    for (int c = 0; c < 7; ++c)
        AnchoColumna(g, c, anchos[c]);
    ColoreaRenglonesGrid(g);
}

void frmDevoluciones::Conectar()
{
    LimitarTexto(txtObservaciones, LargoObservaciones);
    for (CajaCatalogo *caja : {txtNombreProveedor, txtNombreDescripcion})
        connect(caja->lineEdit(), &QLineEdit::textEdited, caja, [caja](const QString &texto) {
            // Typing that leaves only blanks empties the box, e.g. a lone space. Text deleted down
            // to nothing is left alone.
            if (!texto.isEmpty() && texto.trimmed().isEmpty())
                caja->setEditText(QString());
        });
    // Enter in the description box adds by description (false); Enter in the code box reaches
    // Entrada(true) through the event filter.
    connect(txtNombreDescripcion, &CajaCatalogo::Intro, this, [this] { Entrada(false); });
    connect(chckImpuesto, &QCheckBox::toggled, this, [this] {
        // Only a return being added recomputes when tax is toggled, so viewing or cancelling keeps
        // the stored tax and total.
        if (Action == 1)
            CalcularTotales();
    });
    connect(CmdGuardar, &QPushButton::clicked, this, &frmDevoluciones::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdVisualizar, &QPushButton::clicked, this, [this] {
        // The preview rereads the stored return by VarFolio; the subtotal is parsed back from the
        // label's text.
        if (Imprimir)
            Imprimir(this, VarFolio, Decimal::Leer(lblsubtotal->text()));
    });
    // The window sees F5 whichever control has the focus.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

void frmDevoluciones::FalloBaseDatos(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmDevoluciones::Abrir(int accion, int folio)
{
    // m_cargada makes the first call count; later calls leave the mode, folio and loaded data
    // untouched.
    if (m_cargada)
        return;
    m_cargada = true;
    Action = accion;
    VarFolio = folio;
    move(0, 0);
    NumPartidasDevolucion = 0;
    // When a list fails to load, the error is already reported and the window stays without a
    // title or code box.
    if (!LlenarListas())
        return;
    lblArticulo->show();
    txtArticulo->show();
    // Mode 1 dates the return today. Modes 2 and 3 load the stored return, then disable tab
    // indices 0 to 11. Any other value only shows the code box.
    switch (Action) {
    case 1:
        lbltitulos->setText(u"Agregando una Devolución al Proveedor"_s);
        DTPFecha->setDate(QDate::currentDate());
        break;
    case 2:
        lbltitulos->setText(u"Visualiza una Devolución al Proveedor"_s);
        cmdVisualizar->show();
        CargarDevolucion();
        ModEstandar::DeshabilitarControles(this, 0, 11);
        break;
    case 3:
        lbltitulos->setText(u"Cancelar una Devolución al Proveedor"_s);
        CargarDevolucion();
        cmdVisualizar->show();
        ModEstandar::DeshabilitarControles(this, 0, 11);
        break;
    default:
        break;
    }
}

bool frmDevoluciones::LlenarListas()
{
    ErrorBD error;
    // Stops at the first failure, so the article list is not read after the supplier list fails.
    if (!txtNombreProveedor->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarProveedores"_s, error);
        return false;
    }
    if (!txtNombreDescripcion->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarListaDescripciones"_s, error);
        return false;
    }
    return true;
}

void frmDevoluciones::ValidaRef()
{
    const QString texto = txtFolioReg->text().trimmed();
    bool numero = false;
    const qint32 folio = texto.toInt(&numero);
    std::optional<ModDevoluciones::CompraReferida> compra;
    ErrorBD error;
    // Digits past what a folio holds name no register.
    if (numero && !ModDevoluciones::LeerCompra(folio, &compra, &error)) {
        FalloBaseDatos(u"ValidaRef"_s, error);
        return;
    }
    // A missing purchase and a cancelled one both clear the header. Only the cancelled case also
    // clears the typed folio, and each gets its own message.
    if (!compra || compra->Cancelada()) {
        txtFolioFactura->clear();
        txtNombreProveedor->Mostrar(QString(), 0);
        cmbNombreAlmacen->setEditText(QString());
        if (compra)
            txtFolioReg->clear();
        Mensajes::Mostrar(compra ? ModDevoluciones::CompraCancelada : ModDevoluciones::NoExisteCompra,
                          Mensajes::Icono::Ninguno);
        return;
    }
    // The purchase is taken for good: a folio typed over it afterwards
    // would store the return against another purchase.
    m_folioRegistro = compra->folio;
    txtFolioReg->setText(QString::number(compra->folio));
    txtNombreProveedor->Mostrar(compra->nombreProveedor, compra->proveedor);
    txtFolioFactura->setText(compra->folioFactura);
    cmbNombreAlmacen->setEditText(compra->nombreAlmacen);
    // The warehouse code is kept apart from the name shown in the editable list.
    CodigoAlmacen = compra->almacen;
    for (QWidget *caja : std::initializer_list<QWidget *>{txtFolioReg, txtNombreProveedor, txtFolioFactura,
                                                         cmbNombreAlmacen})
        caja->setEnabled(false);
}

void frmDevoluciones::CargarDevolucion()
{
    std::optional<ModDevoluciones::DevolucionLeida> leida;
    ErrorBD error;
    // A failed read is reported. A folio with no return leaves the window empty but open.
    if (!ModDevoluciones::LeerDevolucion(VarFolio, &leida, &error)) {
        FalloBaseDatos(u"CargarDevolucion"_s, error);
        return;
    }
    if (!leida)
        return;
    const ModDevoluciones::DevolucionLeida &d = *leida;
    txtFolioReg->setText(d.folioRegistro);
    // Stored text that is not a number leaves m_folioRegistro at 0.
    m_folioRegistro = d.folioRegistro.trimmed().toInt();
    const QString inicio = u"Registro de Devolución al Proveedor con Folio "_s + QString::number(VarFolio);
    const QString status = d.status.trimmed();
    // Status "A" reads as generated, any other non-blank status as cancelled, and a blank one
    // shows nothing. For example, folio 42 with "A" gives "...con Folio 42 esta Generada."
    lblstatus->setText(status.isEmpty()  ? QString()
                       : status == u"A"_s ? inicio + u" esta Generada."_s
                                          : inicio + u" esta Cancelada."_s);
    TDBNDevolucion->setValor(Decimal(d.folio));
    txtNombreProveedor->setEditText(d.nombreProveedor);
    // An invalid stored date leaves the date box as it was.
    if (d.fecha.isValid())
        DTPFecha->setDate(d.fecha.date());
    cmbNombreAlmacen->setEditText(d.nombreAlmacen);
    CodigoAlmacen = d.almacen;
    txtFolioFactura->setText(d.folioFactura);
    txtObservaciones->setPlainText(d.observaciones);
    // The label holds the normalized decimal's text, which cmdVisualizar parses back with
    // Decimal::Leer.
    lblsubtotal->setText(d.importe.Normalizado().Texto());
    tdbImpuesto->setValor(d.impuesto);
    tdbTotal->setValor(d.total);
    {
        // Blocked so that setting the stored flag emits no toggled signal and the tax and total
        // stay as read.
        const QSignalBlocker callado(chckImpuesto);
        chckImpuesto->setChecked(d.conImpuestos);
    }
    CargarPartidas(d.lineas);
}

void frmDevoluciones::CargarPartidas(const QList<ModDevoluciones::LineaDevolucion> &lineas)
{
    for (const ModDevoluciones::LineaDevolucion &l : lineas) {
        // The first line goes to row 1, and each later one to the row AgregarRenglon returns.
        // Three lines fill row 1 and two added rows, leaving the count at 3.
        const int renglon = NumPartidasDevolucion > 0 ? AgregarRenglon(MSFGDevoluciones) : 1;
        ++NumPartidasDevolucion;
        PonerCelda(MSFGDevoluciones, renglon, Articulo, l.articulo.trimmed());
        PonerCelda(MSFGDevoluciones, renglon, Descripcion, l.descripcion);
        PonerCelda(MSFGDevoluciones, renglon, Cantidad, TextoLinea(l.cantidad));
        PonerCelda(MSFGDevoluciones, renglon, Costo, TextoLinea(l.costo));
        PonerCelda(MSFGDevoluciones, renglon, Importe, TextoLinea(l.importe));
    }
    // The checks of a cancellation read the stored lines, not the grid's
    // rounded text.
    m_leidas = lineas;
    // Colorear runs once, after every line is in.
    captura->Colorear();
}

void frmDevoluciones::Alternar()
{
    BusquedaPartida::Alternar({lblArticulo, txtArticulo, lblRegDesc, txtNombreDescripcion});
}

void frmDevoluciones::keyPressEvent(QKeyEvent *evento)
{
    // Catches F5 when the window itself has the focus; children's keys arrive through eventFilter.
    if (evento->key() == Qt::Key_F5) {
        Alternar();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool frmDevoluciones::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses are examined. F5 is taken from any child, Enter only from the folio and
    // code boxes, and everything else passes on.
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (tecla == Qt::Key_F5) {
            Alternar();
            return true;
        }
        if (intro && objeto == txtFolioReg) {
            // Enter on a blank folio is swallowed without a search.
            if (!txtFolioReg->text().trimmed().isEmpty())
                ValidaRef();
            // Returning true keeps the box itself from getting the key.
            return true;
        }
        if (intro && objeto == txtArticulo) {
            Entrada(true);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
