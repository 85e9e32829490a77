/*
 * Builds the purchase register window, wires its controls, fills its lists from the database and,
 * in modes 2 and 3, loads a stored register. The constructor runs Crear and then Conectar. Abrir
 * is the entry point and acts only once: it fills the branch, warehouse, supplier and article
 * lists, then sets the title and either today's dates or the stored register. The warehouse code
 * lives in CodigoAlmacen: picking an entry sets it, while editing the text or changing the branch
 * clears it. CapturaPartidas shares the line count through the address of partidaRegistro, and F5
 * switches between code and description search through BusquedaPartida.
 */
#include "frmRegistroCompra.h"

#include "ModCompras.h"
#include "VentanasCompras.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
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

// The grid's columns.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5, Iva = 6, Ieps = 7, Isr = 8 };

} // namespace

frmRegistroCompra::frmRegistroCompra(QWidget *parent) : QWidget(parent)
{
    setObjectName("frmRegistroCompra");
    setWindowTitle(u" "_s);
    setFixedSize(Twips(11200), Twips(8400));
    // Crear must come first, because Conectar connects to the controls Crear makes and puts its
    // event filter on every child that exists at that point.
    Crear();
    Conectar();
}

// A list that loses the focus reports the entry its text names as picked,
// and closing the window takes the focus after this window's own members
// are gone.
frmRegistroCompra::~frmRegistroCompra()
{
    // Only connections whose receiver is this window are cut; the lists' other receivers keep
    // theirs.
    cmbsucursal->disconnect(this);
    cmbNombreAlmacen->disconnect(this);
}

void frmRegistroCompra::Crear()
{
    QFont negrita = font();
    negrita.setBold(true);
    // Both labels start blank; Abrir writes the title, and CargarRegistro writes the status only
    // for a stored register.
    lbltitulos = Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 120, 7000, 375), {.letra = LetraTitulo(this)});
    lblstatus = Etiqueta(this, "lblstatus", QString(), RectTwips(7200, 120, 3900, 375), {.letra = negrita});

    Etiqueta(this, "lblSucursal", u"Sucursal"_s, RectTwips(120, 600, 1500, 255));
    cmbsucursal = Tab(ListaEditable(this, "cmbsucursal", RectTwips(120, 860, 3400, 315),
                                    u"Escriba y Busque a su Cliente por su Nombre"_s),
                      0);
    Etiqueta(this, "lblAlmacen", u"Almacen"_s, RectTwips(3600, 600, 1500, 255));
    cmbNombreAlmacen = Tab(ListaEditable(this, "cmbNombreAlmacen", RectTwips(3600, 860, 3400, 315),
                                         u"Escriba y Busque a su Cliente por su Nombre"_s),
                           1);
    Etiqueta(this, "lblProveedor", u"Nombre del Proveedor:"_s, RectTwips(120, 1260, 3000, 255));
    // Both searchable boxes get the address of the same m_borrando flag.
    txtNombreProveedor =
        new CajaCatalogo(this, "txtNombreProveedor",
                         {u"PROVEEDORES"_s, u"PROVEEDOR"_s, u"NOMBRE"_s,
                          u"Es necesario dar Primero de Alta al Proveedor"_s, false, u"NOMBRE"_s},
                         &m_borrando);
    txtNombreProveedor->setGeometry(RectTwips(120, 1520, 6880, 315));
    txtNombreProveedor->setToolTip(u"Escriba y Busque a su Cliente por su Nombre"_s);
    Tab(txtNombreProveedor, 2);
    Etiqueta(this, "lblFactura", u"Factura Proveedor"_s, RectTwips(7100, 600, 1900, 255));
    txtFacturaProveedor = Tab(Caja(this, "txtFacturaProveedor", RectTwips(7100, 860, 1900, 315), {}, 50,
                                   FiltroTeclas::Mayusculas::Si, ModEstandar::SoloCaracteresValidos),
                              3);
    Etiqueta(this, "lblFechaFactura", u"Fecha Factura"_s, RectTwips(9100, 600, 1900, 255));
    DTPFechaFacturaProveedor = Tab(Fecha(this, "DTPFechaFacturaProveedor", RectTwips(9100, 860, 1900, 315)), 4);
    Etiqueta(this, "lblPlazo", u"Plazo"_s, RectTwips(7100, 1260, 1000, 255));
    // The term is a whole number from -99999 to 99999; Guardar stores its integer value, or 0 when
    // there is none.
    TDBPlazo = Numero(this, "TDBPlazo", RectTwips(7100, 1520, 1000, 315), u"####0"_s, 5);
    TDBPlazo->setMinimo(Decimal(-99999));
    TDBPlazo->setMaximo(Decimal(99999));
    Etiqueta(this, "lblFechaRegistro", u"Fecha del Registro"_s, RectTwips(9100, 1260, 1900, 255));
    DTPFecha = Tab(Fecha(this, "DTPFecha", RectTwips(9100, 1520, 1900, 315)), 22);
    Etiqueta(this, "lblObservaciones", u"Observaciones:"_s, RectTwips(120, 1920, 3000, 255));
    txtObservaciones = Tab(new QPlainTextEdit(this), 6);
    txtObservaciones->setObjectName("txtObservaciones");
    txtObservaciones->setGeometry(RectTwips(120, 2180, 10880, 600));
    txtObservaciones->setToolTip(u"Observaciones del Cliente"_s);
    FiltroTeclas::Instalar(txtObservaciones, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);

    lblArticulo = Etiqueta(this, "lblArticulo", u"Código/Articulo"_s, RectTwips(120, 2900, 1500, 255));
    txtArticulo = Tab(Caja(this, "txtArticulo", RectTwips(1700, 2870, 3000, 315),
                           u"Presione Enter para agregar el Artículo"_s),
                      7);
    lblRegDesc = Etiqueta(this, "lblRegDesc", u"Busqueda Descripcion:"_s, RectTwips(120, 2900, 1500, 255));
    txtNombreDescripcion = new CajaCatalogo(
        this, "txtNombreDescripcion",
        {u"ARTICULOS"_s, u"ID"_s, u"ARTICULO"_s, QString(), false, u"DESCRIPCION"_s}, &m_borrando);
    txtNombreDescripcion->setGeometry(RectTwips(1700, 2870, 3000, 315));
    txtNombreDescripcion->setToolTip(u"Presione Enter para agregar el Artículo"_s);
    Tab(txtNombreDescripcion, 13);
    // The code pair and the description pair share one rectangle, so only one pair is shown at a
    // time. All four start hidden, Abrir shows the code pair, and F5 switches to the other through
    // BusquedaPartida::Alternar.
    lblArticulo->hide();
    txtArticulo->hide();
    lblRegDesc->hide();
    txtNombreDescripcion->hide();
    Etiqueta(this, "Label1", u"Presione Enter para agregar el Artículo"_s, RectTwips(4800, 2860, 4400, 210));
    lbletiqueta = Etiqueta(this, "lbletiqueta", u"Para cambiar el tipo de busqueda. Presione F5."_s,
                           RectTwips(4800, 3070, 4400, 210));

    MSFGRegistro = Tab(new QTableWidget(this), 8);
    MSFGRegistro->setObjectName("MSFGRegistro");
    MSFGRegistro->setGeometry(RectTwips(120, 3300, 10880, 3000));
    // Cells are never typed into directly; CapturaPartidas edits them through its own boxes
    // TDBNumber1 and TDBNumber2.
    MSFGRegistro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGRegistro->setSelectionMode(QAbstractItemView::SingleSelection);
    InicializarGrid();
    // The capture gets the grid and the address of partidaRegistro, so its line count is the
    // window's own. It also gets the quantity, cost and mark columns and callbacks: recompute one
    // line, recompute the totals and recolour after a change, step a line's quantity, and allow
    // editing only in mode 1.
    captura = new CapturaPartidas(this, MSFGRegistro, &partidaRegistro,
                                  {Cantidad, Costo, Marca, true,
                                   [this](int r) { RecalcularPartidaRegistro(r); },
                                   [this] {
                                       CalcularTotalesRegistro();
                                       captura->Colorear();
                                   },
                                   [this](int r, int signo) {
                                       // A positive sign adds one unit. Any other sign calls
                                       // DisminuirCantidadPartida, which lowers only a quantity
                                       // above 1.
                                       if (signo > 0)
                                           AumentarCantidadPartida(r);
                                       else
                                           DisminuirCantidadPartida(r);
                                   },
                                   [this] { return Action == 1; }});
    // The capture's boxes and delete button are exposed as members of the window and placed in its
    // tab order.
    TDBNumber1 = Tab(captura->TDBNumber1, 30);
    TDBNumber2 = Tab(captura->TDBNumber2, 33);
    PicBorrar = captura->PicBorrar;

    Etiqueta(this, "lblSubtotal", u"Subtotal"_s, RectTwips(7000, 6400, 1200, 255));
    TdbSubtotal = ImporteCaja(this, "TdbSubtotal", RectTwips(8300, 6400, 2700, 315), 9);
    chckImpuesto = Tab(new QCheckBox(u"Impuestos"_s, this), 10);
    chckImpuesto->setObjectName("chckImpuesto");
    chckImpuesto->setGeometry(RectTwips(5400, 6760, 1500, 315));
    // A new register starts with taxes on; CargarRegistro sets the box from the stored register
    // instead.
    chckImpuesto->setChecked(true);
    Etiqueta(this, "lblIVA", u"IVA"_s, RectTwips(7000, 6760, 1200, 255));
    tdbImpuesto = ImporteCaja(this, "tdbImpuesto", RectTwips(8300, 6760, 2700, 315), 11);
    Etiqueta(this, "lblIEPS", u"IEPS"_s, RectTwips(7000, 7120, 1200, 255));
    tdbIEPS = ImporteCaja(this, "tdbIEPS", RectTwips(8300, 7120, 2700, 315), 42);
    Etiqueta(this, "lblISR", u"ISR"_s, RectTwips(7000, 7480, 1200, 255));
    tdbISR = ImporteCaja(this, "tdbISR", RectTwips(8300, 7480, 2700, 315), 43);
    Etiqueta(this, "lblTotal", u"Total"_s, RectTwips(7000, 7840, 1200, 255));
    tdbTotal = ImporteCaja(this, "tdbTotal", RectTwips(8300, 7840, 2700, 315), 12);

    CmdGuardar = Tab(Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(120, 7700, 1500, 495)), 14);
    cmdCancelar = Tab(BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(1700, 7700, 1500, 495)), 15);
    cmdVisualizar =
        Tab(Boton(this, "cmdVisualizar", u"Visualizar Registro"_s, RectTwips(3300, 7700, 1900, 495)), 40);
    // The two preview buttons share one rectangle and both start hidden; Abrir shows cmdVisualizar
    // in mode 2 only.
    cmdVisualizar->hide();
    cmdVisualizarRegistro =
        Tab(Boton(this, "cmdVisualizarRegistro", u"Visualizar Registro"_s, RectTwips(3300, 7700, 1900, 495)), 37);
    cmdVisualizarRegistro->hide();
    Etiqueta(this, "lblFolioOculto", u"Folio Registro"_s, RectTwips(5400, 7200, 1500, 255))->hide();
    TDBNFolio = Numero(this, "TDBNFolio", RectTwips(5400, 7450, 1000, 315), u"####0"_s, 17);
    // The folio box stays hidden; it holds the folio of the loaded register, or of the one just
    // saved.
    TDBNFolio->hide();
}

void frmRegistroCompra::InicializarGrid()
{
    QTableWidget *g = MSFGRegistro;
    // clearContents keeps the row count, so rows left from earlier lines survive until
    // BorraPartidaReg removes them.
    g->clearContents();
    g->setColumnCount(9);
    // At least one row is kept so the first line always has a row; CargarRegistro writes its first
    // line there without adding one.
    if (g->rowCount() < 1)
        g->setRowCount(1);
    g->setHorizontalHeaderLabels({u"ARTICULO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"ULTIMO COSTO"_s,
                                  u"      IMPORTE"_s, u"X"_s, u"IVA"_s, u"IEPS"_s, u"ISR"_s});
    g->verticalHeader()->hide();
    // The IVA, IEPS and ISR columns have width 0, which hides the rates that Partidas still reads.
    const int anchos[] = {1200, 3000, 900, 1300, 1000, 400, 0, 0, 0};
    for (int c = 0; c < 9; ++c)
        AnchoColumna(g, c, anchos[c]);
    ColoreaRenglonesGrid(g);
}

void frmRegistroCompra::Conectar()
{
    // activated fires only when the user picks an entry, so Listar's setCurrentIndex(-1) and
    // setEditText never trigger these handlers.
    connect(cmbsucursal, &QComboBox::activated, this, &frmRegistroCompra::cmbsucursal_Click);
    connect(cmbNombreAlmacen, &QComboBox::activated, this, &frmRegistroCompra::cmbNombreAlmacen_Click);
    // A code is that of the entry picked: editing the text drops it.
    connect(cmbNombreAlmacen->lineEdit(), &QLineEdit::textEdited, this, [this] { CodigoAlmacen.clear(); });
    // The check runs AlmacenEscrito, which warns about an unknown name and picks a typed entry as
    // a side effect.
    ValidarAlSalir::Instalar(cmbNombreAlmacen, [this] { return !AlmacenEscrito(); });
    // Editing the supplier's text drops its key, so CodigoProveedor is empty, and Revisar refuses
    // to save, until an entry is chosen again.
    connect(txtNombreProveedor->lineEdit(), &QLineEdit::textEdited, this, [this] { txtNombreProveedor->setClave(0); });
    // Blanks alone are no text in either searchable box.
    for (CajaCatalogo *caja : {txtNombreProveedor, txtNombreDescripcion})
        connect(caja->lineEdit(), &QLineEdit::textEdited, caja, [caja](const QString &texto) {
            // For example, "   " becomes an empty box, while " a" is left as typed.
            if (!texto.isEmpty() && texto.trimmed().isEmpty())
                caja->setEditText(QString());
        });
    // The box is cleared and keeps the focus for the next article whether or not a line was added.
    connect(txtNombreDescripcion, &CajaCatalogo::Intro, this, [this] {
        if (!txtNombreDescripcion->currentText().trimmed().isEmpty())
            AgregarArticuloRegistro();
        txtNombreDescripcion->setEditText(QString());
        txtNombreDescripcion->setFocus();
    });
    txtArticulo->installEventFilter(this);
    connect(chckImpuesto, &QCheckBox::toggled, this, [this] {
        // In modes 2 and 3 the totals shown are the stored ones, so toggling the box does not
        // recompute them.
        if (Action == 1)
            CalcularTotalesRegistro();
    });
    connect(CmdGuardar, &QPushButton::clicked, this, &frmRegistroCompra::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdVisualizar, &QPushButton::clicked, this, [this] {
        // Imprimir stays empty until the printouts register; until then the button does nothing.
        if (Imprimir)
            Imprimir(this, VarFolio, TdbSubtotal->Valor());
    });
    // The window sees F5 whichever control has the focus.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

QString frmRegistroCompra::CodigoProveedor() const
{
    // For example, key 42 gives "42"; a key of 0 or below gives an empty string.
    return txtNombreProveedor->Clave() > 0 ? QString::number(txtNombreProveedor->Clave()) : QString();
}

void frmRegistroCompra::FalloBaseDatos(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmRegistroCompra::Abrir(int accion, int folio)
{
    if (m_cargada)
        return;
    // The flag is set before the lists load, so a failed load is not retried by a later call.
    m_cargada = true;
    Action = accion;
    VarFolio = folio;
    move(0, 0);
    // The line count is reset before CargarRegistro adds its lines from row 1.
    partidaRegistro = 0;
    // If any list fails, the error has already been shown; the window stays without a title and
    // with both search pairs hidden.
    if (!LlenarListas())
        return;
    lblArticulo->show();
    txtArticulo->show();
    switch (Action) {
    case 1:
        lbltitulos->setText(u"Agregando un Registro de Compra"_s);
        DTPFechaFacturaProveedor->setDate(QDate::currentDate());
        DTPFecha->setDate(QDate::currentDate());
        break;
    case 2:
        lbltitulos->setText(u"Visualiza un Registro de Compra"_s);
        CargarRegistro();
        cmdVisualizar->show();
        ModEstandar::DeshabilitarControles(this, 0, 12);
        break;
    case 3:
        lbltitulos->setText(u"Cancelar un Registro de Compra"_s);
        CargarRegistro();
        ModEstandar::DeshabilitarControles(this, 0, 12);
        break;
    default:
        // Any other mode leaves the title blank and loads nothing.
        break;
    }
}

bool frmRegistroCompra::Listar(QComboBox *lista, const QString &sql, const QVariantList &valores,
                               const QString &donde)
{
    // The values are bound in order to the query's placeholders.
    Consulta q(sql);
    for (const QVariant &v : valores)
        q << v;
    // On failure nothing has been added yet, so the list is left as it was.
    if (!q.Ejecutar()) {
        FalloBaseDatos(donde, q.Error());
        return false;
    }
    // The entry's text, and its code as its data.
    while (q.Siguiente())
        lista->addItem(q.Valor(0).toString(), q.Valor(1).toString().trimmed());
    // No entry is left picked, so the code stays empty until the user chooses one.
    lista->setCurrentIndex(-1);
    return true;
}

bool frmRegistroCompra::LlenarListas()
{
    ErrorBD error;
    // The first failure stops the fill, and the lists after it stay empty. The warehouse list
    // starts with every branch's warehouses, and picking a branch narrows it.
    if (!Listar(cmbsucursal, u"SELECT DESCRIPCION, SUCURSAL FROM SUCURSALES ORDER BY SUCURSAL"_s, {},
                u"LlenarSucursales"_s) ||
        !Listar(cmbNombreAlmacen, u"SELECT DESCRIPCION, ALMACEN FROM ALMACENES ORDER BY SUCURSAL, ALMACEN"_s, {},
                u"LlenarAlmacenes"_s))
        return false;
    if (!txtNombreProveedor->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarProveedores"_s, error);
        return false;
    }
    if (!txtNombreDescripcion->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarArticulos"_s, error);
        return false;
    }
    return true;
}

void frmRegistroCompra::cmbsucursal_Click(int indice)
{
    // A new branch empties the warehouse list, its text and its code, then lists only that
    // branch's warehouses, found by the branch code stored as the entry's data.
    cmbNombreAlmacen->clear();
    cmbNombreAlmacen->setEditText(QString());
    CodigoAlmacen.clear();
    Listar(cmbNombreAlmacen, u"SELECT DESCRIPCION, ALMACEN FROM ALMACENES WHERE SUCURSAL = ? ORDER BY ALMACEN"_s,
           {cmbsucursal->itemData(indice).toString()}, u"cmbsucursal_Click"_s);
}

void frmRegistroCompra::cmbNombreAlmacen_Click(int indice)
{
    // A warehouse picked with no branch text is refused, and CodigoAlmacen keeps its earlier
    // value.
    if (cmbsucursal->currentText().isEmpty()) {
        ModEstandar::RechazarCaja(cmbsucursal, u"El campo sucursal es requerido"_s,
                                  u"Kantelo(Validando  el campo sucursal)"_s);
        return;
    }
    CodigoAlmacen = cmbNombreAlmacen->itemData(indice).toString();
}

bool frmRegistroCompra::AlmacenEscrito()
{
    const QString texto = cmbNombreAlmacen->currentText();
    // Empty text passes here; Revisar refuses an empty warehouse when saving.
    if (texto.isEmpty())
        return true;
    // The goods go into the warehouse the clerk names, never into another
    // one whose name merely begins the same or differs in letter case.
    const int indice = cmbNombreAlmacen->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (indice < 0) {
        Mensajes::Mostrar(u"No existe ese Almacen"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    // Qt takes a typed entry as the one picked only when another one was
    // current; typed over the current one, it is picked here.
    if (indice == cmbNombreAlmacen->currentIndex() && CodigoAlmacen.isEmpty())
        cmbNombreAlmacen_Click(indice);
    return true;
}

void frmRegistroCompra::CargarRegistro()
{
    std::optional<ModCompras::RegistroLeido> leido;
    ErrorBD error;
    if (!ModCompras::LeerRegistro(VarFolio, &leido, &error)) {
        FalloBaseDatos(u"CargarRegistro"_s, error);
        return;
    }
    // With no register for the folio, the window keeps only its title.
    if (!leido)
        return;
    const ModCompras::RegistroLeido &r = *leido;
    const QString folio = QString::number(VarFolio);
    // An empty status leaves the label blank, "A" reads as generated, and any other value reads as
    // cancelled.
    lblstatus->setText(r.status.isEmpty() ? QString()
                       : r.status == u"A"_s
                           ? u"Registro de Compra con Folio "_s + folio + u" esta Generada."_s
                           : u"Registro de Compra con Folio "_s + folio + u" esta Cancelada."_s);
    TDBNFolio->setValor(Decimal(r.folio));
    txtNombreProveedor->Mostrar(r.nombreProveedor, r.proveedor.toInt());
    if (r.fecha.isValid())
        DTPFecha->setDate(r.fecha.date());
    // The texts are set without picking entries, so the lists' current index stays -1 and the
    // warehouse code is copied directly from the register.
    cmbNombreAlmacen->setEditText(r.nombreAlmacen);
    CodigoAlmacen = r.almacen;
    cmbsucursal->setEditText(r.nombreSucursal);
    txtFacturaProveedor->setText(r.folioFactura);
    if (r.fechaFactura.isValid())
        DTPFechaFacturaProveedor->setDate(r.fechaFactura.date());
    TDBPlazo->setValor(Decimal(r.plazo));
    txtObservaciones->setPlainText(r.observaciones);
    TdbSubtotal->setValor(r.importe);
    tdbImpuesto->setValor(r.iva);
    tdbIEPS->setValor(r.ieps);
    tdbISR->setValor(r.isr);
    tdbTotal->setValor(r.total);
    {
        // The blocker keeps the toggled signal from firing, so the stored totals above are not
        // recomputed.
        const QSignalBlocker callado(chckImpuesto);
        chckImpuesto->setChecked(r.conImpuestos);
    }
    for (const ModCompras::LineaCompra &l : r.lineas) {
        // For example, three lines go to row 1, then to two rows added by AgregarRenglon, leaving
        // partidaRegistro at 3. Only five cells are filled; the rate and mark cells stay empty.
        const int renglon = partidaRegistro > 0 ? AgregarRenglon(MSFGRegistro) : 1;
        ++partidaRegistro;
        PonerCelda(MSFGRegistro, renglon, Articulo, l.articulo);
        PonerCelda(MSFGRegistro, renglon, Descripcion, l.descripcion);
        PonerCelda(MSFGRegistro, renglon, Cantidad, TextoLinea(l.cantidad));
        PonerCelda(MSFGRegistro, renglon, Costo, TextoLinea(l.costo));
        PonerCelda(MSFGRegistro, renglon, Importe, TextoLinea(l.importe));
    }
    // Recolouring follows the rows just added.
    captura->Colorear();
}

BusquedaPartida::Cajas frmRegistroCompra::CajasBusqueda() const
{
    return {lblArticulo, txtArticulo, lblRegDesc, txtNombreDescripcion};
}

void frmRegistroCompra::keyPressEvent(QKeyEvent *evento)
{
    // F5 switches the search pair from any child, because the event filter on each child passes
    // the key through BusquedaPartida::Filtrar.
    if (evento->key() == Qt::Key_F5) {
        BusquedaPartida::Alternar(CajasBusqueda());
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool frmRegistroCompra::eventFilter(QObject *objeto, QEvent *evento)
{
    // An event that Filtrar reports as handled stops here, and Enter in the search boxes runs
    // AgregarArticuloRegistro through the callback. Other events go on to the normal handling.
    if (BusquedaPartida::Filtrar(objeto, evento, CajasBusqueda(), [this] { AgregarArticuloRegistro(); }))
        return true;
    return QWidget::eventFilter(objeto, evento);
}
