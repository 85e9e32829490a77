/*
 * Builds and drives the inventory movement window. Crear places the controls in twips and records
 * their tab order. Conectar wires the signals and installs the event filter on every child. Abrir,
 * which takes effect once per window, fills the warehouse, concept and article lists, then either
 * prepares a new capture (mode 1) or loads a stored movement and disables it (mode 2). Line
 * editing is shared with CapturaPartidas, which gets the column indices and callbacks into this
 * window's quantity and amount methods. The grid helpers count rows from 1, and partidaMovimiento
 * holds how many rows are filled.
 */
#include "frmMovimientosInv.h"

#include "CapturaPartidas.h"
#include "ModMovimientosInv.h"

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

namespace {

// Grid column indices. They must match the headers set in InicializarGrid and the copy of this
// enum in frmMovimientosInvPartidas.cpp.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5 };

// OBSERVACIONES varchar(1000).
constexpr int LargoObservaciones = 1000;

// Stores the tab position under ModEstandar::PropiedadTabIndex and returns the control, so
// creation and tab order fit in one expression.
template <class Control>
Control *Tab(Control *control, int indice)
{
    control->setProperty(ModEstandar::PropiedadTabIndex, indice);
    return control;
}

// A combo box with a name, a fixed rectangle and its tab index, returned to the caller.
QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab)
{
    auto *lista = new QComboBox(padre);
    lista->setObjectName(nombre);
    lista->setGeometry(lugar);
    return Tab(lista, tab);
}

// Formats a quantity, cost or amount with CapturaPartidas::PatronLinea, the same pattern the lines
// file uses, so every cell looks alike.
QString TextoLinea(const Decimal &valor)
{
    return Formato(valor, CapturaPartidas::PatronLinea);
}

} // namespace

// Crear must run before Conectar: Conectar installs the event filter on whatever children exist at
// that moment.
frmMovimientosInv::frmMovimientosInv(QWidget *parent) : QWidget(parent)
{
    setObjectName("frmMovimientosInv");
    setWindowTitle(u" "_s);
    setFixedSize(Twips(10000), Twips(7800));
    Crear();
    Conectar();
}

void frmMovimientosInv::Crear()
{
    lbltitulos = Etiqueta(this, "lbltitulos", QString(), RectTwips(120, 120, 7000, 375), {.letra = LetraTitulo(this)});
    Etiqueta(this, "lblAlmacen", u"Almacen"_s, RectTwips(120, 600, 1500, 255));
    cmbNombreAlmacen = Lista(this, "cmbNombreAlmacen", RectTwips(120, 860, 3000, 315), 0);
    Etiqueta(this, "lblConceptos", u"Conceptos"_s, RectTwips(3300, 600, 1500, 255));
    cmbConceptos = Lista(this, "cmbConceptos", RectTwips(3300, 860, 1800, 315), 1);
    lblDescConceptos = Etiqueta(this, "lblDescConceptos", QString(), RectTwips(5200, 900, 2800, 255));
    Etiqueta(this, "lblTipo", u"Tipo"_s, RectTwips(8100, 600, 1700, 255));
    lblTipoConcepto = Etiqueta(this, "lblTipoConcepto", QString(), RectTwips(8100, 900, 1700, 255));
    Etiqueta(this, "lblMovimiento", u"Movimiento:"_s, RectTwips(120, 1300, 1200, 255));
    TDBNMovimiento = Tab(new CajaNumero(this), 11);
    TDBNMovimiento->setObjectName("TDBNMovimiento");
    TDBNMovimiento->setGeometry(RectTwips(1400, 1270, 1500, 315));
    TDBNMovimiento->setPatron(u"#,###,###,##0"_s);
    Etiqueta(this, "lblFecha", u"Fecha del Movimiento"_s, RectTwips(3300, 1300, 1900, 255));
    DTPFecha = Tab(Fecha(this, "DTPFecha", RectTwips(5300, 1270, 1600, 315)), 12);
    Etiqueta(this, "lblObservaciones", u"Observaciones:"_s, RectTwips(120, 1700, 3000, 255));
    txtObservaciones = Tab(new QPlainTextEdit(this), 2);
    txtObservaciones->setObjectName("txtObservaciones");
    txtObservaciones->setGeometry(RectTwips(120, 1960, 9700, 600));
    // Observations accept only the characters ModEstandar::SoloCaracteresValidos allows, converted
    // to upper case.
    FiltroTeclas::Instalar(txtObservaciones, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);

    lblArticulo = Etiqueta(this, "lblArticulo", u"Código/Articulo"_s, RectTwips(120, 2700, 1500, 255));
    txtArticulo = Tab(Caja(this, "txtArticulo", RectTwips(1700, 2670, 3000, 315),
                           u"Presione Enter para agregar el Artículo"_s),
                      3);
    // The description label and box share the code pair's position. They start hidden, and F5
    // alternates which pair is shown.
    lblRegDesc = Etiqueta(this, "lblRegDesc", u"Busqueda Descripcion:"_s, RectTwips(120, 2700, 1500, 255));
    // m_borrando is passed by address, so the catalog box sees the flag's current value rather
    // than a copy.
    txtNombreDescripcion = new CajaCatalogo(
        this, "txtNombreDescripcion",
        {u"ARTICULOS"_s, u"ID"_s, u"ARTICULO"_s, QString(), false, u"DESCRIPCION"_s}, &m_borrando);
    txtNombreDescripcion->setGeometry(RectTwips(1700, 2670, 5000, 315));
    txtNombreDescripcion->setToolTip(u"Presione Enter para agregar el Artículo"_s);
    Tab(txtNombreDescripcion, 5);
    lblRegDesc->hide();
    txtNombreDescripcion->hide();
    lbletiqueta = Etiqueta(this, "lbletiqueta", u"Para cambiar el tipo de busqueda. Presione F5."_s,
                           RectTwips(5000, 2700, 4900, 255));

    // With no edit triggers, cells are only written by code.
    MSFGMovimiento = Tab(new QTableWidget(this), 4);
    MSFGMovimiento->setObjectName("MSFGMovimiento");
    MSFGMovimiento->setGeometry(RectTwips(120, 3100, 9700, 3800));
    MSFGMovimiento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGMovimiento->setSelectionMode(QAbstractItemView::SingleSelection);
    InicializarGrid();
    // CapturaPartidas gets the quantity, cost and mark columns and four callbacks. They recompute
    // row r's amount, recolour the grid, add or remove a unit by sign, and report whether the
    // window is adding (Action 1).
    captura = new CapturaPartidas(this, MSFGMovimiento, &partidaMovimiento,
                                  {Cantidad, Costo, Marca, true, [this](int r) { CalcularImportePartida(r); },
                                   [this] { captura->Colorear(); },
                                   [this](int r, int signo) {
                                       // A positive sign adds a unit; any other sign removes one,
                                       // which RestarUnidadPartida only does above a quantity of
                                       // 1.
                                       if (signo > 0)
                                           SumarUnidadPartida(r);
                                       else
                                           RestarUnidadPartida(r);
                                   },
                                   [this] { return Action == 1; }});
    // The number boxes and the delete button belong to CapturaPartidas; the window keeps pointers
    // to them and only sets their tab positions.
    TDBNumber1 = Tab(captura->TDBNumber1, 6);
    TDBNumber2 = Tab(captura->TDBNumber2, 7);
    PicBorrar = captura->PicBorrar;

    CmdGuardar = Tab(Boton(this, "CmdGuardar", u"Aceptar"_s, RectTwips(120, 7100, 1500, 495)), 8);
    cmdCancelar = Tab(BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(1700, 7100, 1500, 495)), 9);
    cmdVisualizar =
        Tab(Boton(this, "cmdVisualizar", u"Visualizar Movimiento"_s, RectTwips(3300, 7100, 2200, 495)), 10);
    // Abrir shows this button in mode 2 only.
    cmdVisualizar->hide();
    cmdVisualizarMovimiento = Tab(
        Boton(this, "cmdVisualizarMovimiento", u"Visualizar Movimiento"_s, RectTwips(5600, 7100, 2200, 495)), 13);
    cmdVisualizarMovimiento->hide();
}

void frmMovimientosInv::InicializarGrid()
{
    QTableWidget *g = MSFGMovimiento;
    // clearContents empties the cells but keeps the rows. At least one row is kept so that row 1
    // exists for the first line.
    g->clearContents();
    g->setColumnCount(6);
    if (g->rowCount() < 1)
        g->setRowCount(1);
    g->setHorizontalHeaderLabels(
        {u"ARTICULO"_s, u"DESCRIPCION"_s, u"   CANTIDAD"_s, u" COSTO PROM"_s, u"      IMPORTE"_s, u"X"_s});
    g->verticalHeader()->hide();
    const int anchos[] = {1200, 3000, 1000, 1200, 1000, 400};
    for (int c = 0; c < 6; ++c)
        AnchoColumna(g, c, anchos[c]);
    ColoreaRenglonesGrid(g);
}

void frmMovimientosInv::BorraPartidaMov()
{
    VaciarGrid(MSFGMovimiento);
}

void frmMovimientosInv::Conectar()
{
    // activated fires only on a user pick, not on setCurrentIndex. This is why CargarMovimiento
    // calls MostrarConcepto itself.
    connect(cmbConceptos, &QComboBox::activated, this, &frmMovimientosInv::cmbConceptos_Click);
    // Picking a warehouse clears the field's mark.
    connect(cmbNombreAlmacen, &QComboBox::activated, this, [this] { ModEstandar::MarcarCampo(cmbNombreAlmacen, false); });
    connect(txtObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = txtObservaciones->toPlainText();
        // Text beyond 1000 characters is cut back. setPlainText re-emits textChanged, but the
        // second pass finds exactly 1000 characters and stops.
        if (texto.size() > LargoObservaciones)
            txtObservaciones->setPlainText(texto.left(LargoObservaciones));
    });
    connect(txtNombreDescripcion->lineEdit(), &QLineEdit::textEdited, txtNombreDescripcion,
            [this](const QString &texto) {
                // Input made only of spaces is wiped, so the box never searches on a blank.
                if (!texto.isEmpty() && texto.trimmed().isEmpty())
                    txtNombreDescripcion->setEditText(QString());
            });
    // Enter adds the article only when there is text. The box is then emptied and keeps the focus
    // for the next article.
    connect(txtNombreDescripcion, &CajaCatalogo::Intro, this, [this] {
        if (!txtNombreDescripcion->currentText().trimmed().isEmpty())
            AgregarArticulo();
        txtNombreDescripcion->setEditText(QString());
        txtNombreDescripcion->setFocus();
    });
    connect(CmdGuardar, &QPushButton::clicked, this, &frmMovimientosInv::CmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdVisualizar, &QPushButton::clicked, this, [this] {
        // Imprimir stays empty until the printout registers; until then this button does nothing.
        if (Imprimir)
            Imprimir(this, VarAlmacen, VarConcepto, VarFolio);
    });
    // The window sees F5 whichever control has the focus; the code box's
    // Enter adds its article.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

void frmMovimientosInv::FalloBaseDatos(const QString &donde, const ErrorBD &error)
{
    // Every database failure of this window is shown from here, labelled with the name of the step
    // that failed.
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

QString frmMovimientosInv::NumeroAlmacen() const
{
    // An index of -1, as LlenarListas leaves it, gives an empty code. The code is the item's data;
    // the text is only the description.
    return cmbNombreAlmacen->currentIndex() < 0 ? QString() : cmbNombreAlmacen->currentData().toString();
}

void frmMovimientosInv::Abrir(int accion, const QString &almacen, const QString &concepto, int folio)
{
    // m_cargada is set before the lists are filled. A later call returns at once, even after a
    // failed load.
    if (m_cargada)
        return;
    m_cargada = true;
    Action = accion;
    VarAlmacen = almacen;
    VarConcepto = concepto;
    VarFolio = folio;
    move(0, 0);
    // No lines yet; CargarMovimiento and the capture count up from here.
    partidaMovimiento = 0;
    // When a list cannot be read, the error has already been shown and the window stays without
    // title or data.
    if (!LlenarListas())
        return;
    if (Action == 1) {
        lbltitulos->setText(u"Agregando un Movimiento al Inventario"_s);
        DTPFecha->setDate(QDate::currentDate());
        return;
    }
    lbltitulos->setText(u"Visualiza un Movimiento al Inventario"_s);
    cmdVisualizar->show();
    CargarMovimiento();
    // Disabling comes after loading, so the fields are already filled when they are locked.
    ModEstandar::DeshabilitarControles(this, 0, 7);
}

bool frmMovimientosInv::LlenarListas()
{
    ErrorBD error;
    // The lists load in order (articles, warehouses, concepts), and the first failure stops the
    // rest.
    if (!txtNombreDescripcion->LlenarLista(&error)) {
        FalloBaseDatos(u"LlenarArticulos"_s, error);
        return false;
    }
    QList<ModMovimientosInv::Opcion> almacenes;
    if (!ModMovimientosInv::Almacenes(&almacenes, &error)) {
        FalloBaseDatos(u"LlenarAlmacenes"_s, error);
        return false;
    }
    for (const ModMovimientosInv::Opcion &a : std::as_const(almacenes))
        cmbNombreAlmacen->addItem(a.descripcion, a.clave);
    // Nothing is preselected: the user must pick a warehouse and a concept.
    cmbNombreAlmacen->setCurrentIndex(-1);
    QStringList conceptos;
    // The concept list depends on Action, so Abrir sets Action before calling here.
    if (!ModMovimientosInv::Conceptos(Action == 1, &conceptos, &error)) {
        FalloBaseDatos(u"LlenarConceptos"_s, error);
        return false;
    }
    cmbConceptos->addItems(conceptos);
    cmbConceptos->setCurrentIndex(-1);
    // An empty concept list is only reported; the window still opens.
    if (conceptos.isEmpty())
        Mensajes::Mostrar(u"No tiene conceptos dados de alta."_s, Mensajes::Icono::Ninguno);
    return true;
}

void frmMovimientosInv::MostrarConcepto(const QString &concepto)
{
    std::optional<ModMovimientosInv::ConceptoLeido> leido;
    ErrorBD error;
    if (!ModMovimientosInv::LeerConcepto(concepto, &leido, &error)) {
        FalloBaseDatos(u"cmbConceptos_Click"_s, error);
        return;
    }
    // A concept that is not found leaves both labels as they were.
    if (!leido)
        return;
    lblDescConceptos->setText(leido->descripcion);
    // A concept that is neither an entry nor an exit clears the type: the
    // save reads it, and the previous concept's type would move the goods.
    lblTipoConcepto->setText(ModMovimientosInv::TextoTipo(leido->tipo));
}

void frmMovimientosInv::cmbConceptos_Click(int indice)
{
    ModEstandar::MarcarCampo(cmbConceptos, false);
    // The item's text is the concept code that gets looked up.
    MostrarConcepto(cmbConceptos->itemText(indice));
}

void frmMovimientosInv::CargarMovimiento()
{
    std::optional<ModMovimientosInv::MovimientoLeido> leido;
    ErrorBD error;
    if (!ModMovimientosInv::LeerMovimiento(VarAlmacen, VarConcepto, VarFolio, &leido, &error)) {
        FalloBaseDatos(u"CargarMovimiento"_s, error);
        return;
    }
    if (!leido)
        return;
    const ModMovimientosInv::MovimientoLeido &m = *leido;
    TDBNMovimiento->setValor(Decimal(m.movimiento));
    if (m.fecha.isValid())
        DTPFecha->setDate(m.fecha.date());
    // The engines compare codes ignoring case; the list shows each as stored.
    int concepto = cmbConceptos->findText(m.concepto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (concepto < 0)
        concepto = cmbConceptos->findText(m.concepto, Qt::MatchFixedString);
    cmbConceptos->setCurrentIndex(concepto);
    MostrarConcepto(m.concepto);
    // If the warehouse code is missing from the list, findData gives -1 and nothing is selected.
    cmbNombreAlmacen->setCurrentIndex(cmbNombreAlmacen->findData(m.almacen));
    txtObservaciones->setPlainText(m.observaciones);
    for (const ModMovimientosInv::PartidaLeida &p : m.partidas) {
        // The first line reuses row 1, which InicializarGrid keeps; each later line appends a row.
        // Three lines fill row 1 and then two added rows.
        const int renglon = partidaMovimiento > 0 ? AgregarRenglon(MSFGMovimiento) : 1;
        ++partidaMovimiento;
        PonerCelda(MSFGMovimiento, renglon, Articulo, p.articulo);
        PonerCelda(MSFGMovimiento, renglon, Descripcion, p.descripcion);
        PonerCelda(MSFGMovimiento, renglon, Cantidad, TextoLinea(p.cantidad));
        PonerCelda(MSFGMovimiento, renglon, Costo, TextoLinea(p.costo));
        // The amount is recomputed as quantity times cost rather than read.
        PonerCelda(MSFGMovimiento, renglon, Importe, TextoLinea(p.cantidad * p.costo));
    }
    captura->Colorear();
}

BusquedaPartida::Cajas frmMovimientosInv::CajasBusqueda() const
{
    // The code pair and the description pair that F5 alternates and the event filter watches.
    return {lblArticulo, txtArticulo, lblRegDesc, txtNombreDescripcion};
}

void frmMovimientosInv::keyPressEvent(QKeyEvent *evento)
{
    // F5 alternates between code and description search instead of reaching the base handler.
    if (evento->key() == Qt::Key_F5) {
        BusquedaPartida::Alternar(CajasBusqueda());
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool frmMovimientosInv::eventFilter(QObject *objeto, QEvent *evento)
{
    // An event that BusquedaPartida::Filtrar takes is not passed on; Filtrar is handed
    // AgregarArticulo to call.
    if (BusquedaPartida::Filtrar(objeto, evento, CajasBusqueda(), [this] { AgregarArticulo(); }))
        return true;
    return QWidget::eventFilter(objeto, evento);
}
