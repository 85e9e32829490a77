#include "frmRepKardex.h"

#include "FiltroLista.h"
#include "Kardex.h"
#include "VentanaReporte.h"
#include "arRepKardex.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "doclines/GridDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Todos = u"TODOS"_s;
// Column positions shared by both grids, so a row copied across keeps code and description in
// place.
constexpr int ColAlmacen = 0;
constexpr int ColDescripcion = 1;

// A read-only grid that selects one whole row at a time and hides row numbers.
QTableWidget *Rejilla(QWidget *padre, const char *nombre, const QRect &lugar)
{
    auto *grid = new QTableWidget(padre);
    grid->setObjectName(QString::fromLatin1(nombre));
    grid->setGeometry(lugar);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// Two columns under their headings, the code's zero wide; one blank row.
void Columnas(QTableWidget *grid)
{
    // Clearing and refilling the headings lets this run again on a used grid.
    grid->clear();
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({u"ALMACEN"_s, u"DESCRIPCION"_s});
    // Zero width hides the code column, which stays readable through Celda.
    AnchoColumna(grid, ColAlmacen, 0);
    AnchoColumna(grid, ColDescripcion, 2500);
    VaciarGrid(grid);
}

} // namespace

frmRepKardex::frmRepKardex(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmRepKardex"_s);
    setWindowTitle(u" "_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(7560), Twips(6840));

    lblTitulo = Controles::Etiqueta(this, "lblTitulo", u"Reporte de Kardex"_s, RectTwips(120, 120, 7320, 400),
                                    {.letra = Controles::LetraTitulo(this)});
    Controles::Etiqueta(this, "Label1", u"Almacenes"_s, RectTwips(120, 600, 2900, 240));
    MSFGAlmacen1 = Rejilla(this, "MSFGAlmacen1", RectTwips(120, 860, 2900, 2200));
    Controles::Etiqueta(this, "Label2", u"Almacenes Considerados"_s, RectTwips(4540, 600, 2900, 240));
    MSFGAlmacen2 = Rejilla(this, "MSFGAlmacen2", RectTwips(4540, 860, 2900, 2200));
    cmdAgregar = Controles::Boton(this, "cmdAgregar", u"Agregar >"_s, RectTwips(3180, 900, 1200, 380));
    cmdBorrar = Controles::Boton(this, "cmdBorrar", u"< Quitar"_s, RectTwips(3180, 1400, 1200, 380));
    cmdQuitar = Controles::Boton(this, "cmdQuitar", u"Limpiar"_s, RectTwips(3180, 1900, 1200, 380));
    cmdTodos = Controles::Boton(this, "cmdTodos", u"Todos"_s, RectTwips(3180, 2400, 1200, 380));

    chckTodosArticulos = Colocar<QCheckBox>(this, "chckTodosArticulos", u"Todos los Articulos"_s,
                                            RectTwips(120, 3240, 3000, 260));
    Frame2 = Colocar<QGroupBox>(this, "Frame2", u"Articulos"_s, RectTwips(120, 3560, 7320, 1000));
    Controles::Etiqueta(Frame2, "Label3", u"Articulo Inicial"_s, RectTwips(120, 300, 3400, 240));
    cmbArticuloInicial = Controles::ListaEditable(Frame2, "cmbArticuloInicial", RectTwips(120, 560, 3400, 315));
    Controles::Etiqueta(Frame2, "Label4", u"Articulo Final"_s, RectTwips(3780, 300, 3400, 240));
    cmbArticuloFinal = Controles::ListaEditable(Frame2, "cmbArticuloFinal", RectTwips(3780, 560, 3400, 315));
    for (QComboBox *c : {cmbArticuloInicial, cmbArticuloFinal}) {
        // Both boxes show one list; what is typed stays out of it.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setEnabled(false);
    }

    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"&Fechas"_s, RectTwips(120, 4680, 7320, 900));
    Controles::Etiqueta(Frame1, "Label5", u"Desde:"_s, RectTwips(120, 420, 700, 240));
    DTPFechaDesde = Controles::Fecha(Frame1, "DTPFechaDesde", RectTwips(840, 380, 2200, 315));
    Controles::Etiqueta(Frame1, "Label6", u"Hasta:"_s, RectTwips(3780, 420, 700, 240));
    DTPFechaHasta = Controles::Fecha(Frame1, "DTPFechaHasta", RectTwips(4500, 380, 2200, 315));
    for (CajaFecha *d : {DTPFechaDesde, DTPFechaHasta}) {
        // The month's name in Spanish, whatever the system's language.
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        d->setDisplayFormat(u"dd/MMM/yyyy"_s);
    }
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(4040, 5880, 1600, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(5840, 5880, 1600, 420));

    // cmdBorrar runs Borrar ("< Quitar") and cmdQuitar empties the chosen grid ("Limpiar").
    connect(cmdAgregar, &QPushButton::clicked, this, &frmRepKardex::Agregar);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmRepKardex::Borrar);
    connect(cmdQuitar, &QPushButton::clicked, this, [this] {
        SeleccionAlmacenes.clear();
        InicializarGridAlmacen2();
    });
    connect(cmdTodos, &QPushButton::clicked, this, [this] {
        InicializarGridAlmacen2();
        LlenarGridAlmacenesConsiderados();
        SeleccionAlmacenes = Todos;
    });
    connect(chckTodosArticulos, &QCheckBox::toggled, this, [this](bool todos) {
        for (QComboBox *c : {cmbArticuloInicial, cmbArticuloFinal}) {
            c->setEnabled(!todos);
            if (todos)
                c->setCurrentIndex(0);
        }
    });
    connect(cmdvisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] {
        // The count for MSFGAlmacen1 goes back to 0 so a later fill starts at its first row;
        // close() then runs closeEvent, which resets both grids.
        RenglonesAlmacenes = 0;
        close();
    });
    SalirConEsc(this, cmdSalir);

    move(0, 0);
    // Both grids get their columns and blank row before any fill writes into them.
    InicializarGrid();
    InicializarGridAlmacen2();
    LlenarGridAlmacenes();
    LlenarCombosArticulos();
    // Checked after the article boxes are filled, so its handler moves both to their first entry.
    chckTodosArticulos->setChecked(true);
    const QDate hoy = QDate::currentDate();
    DTPFechaDesde->setDate(hoy);
    DTPFechaHasta->setDate(hoy);
}

void frmRepKardex::InicializarGrid()
{
    Columnas(MSFGAlmacen1);
    Columnas(MSFGAlmacen2);
}

void frmRepKardex::InicializarGridAlmacen2()
{
    // The count returns to 0 together with the grid, so the next added warehouse fills the blank
    // first row instead of adding one.
    RenglonesConsiderados = 0;
    Columnas(MSFGAlmacen2);
}

void frmRepKardex::LlenarGridAlmacenes()
{
    Llenar(MSFGAlmacen1, RenglonesAlmacenes);
}

void frmRepKardex::LlenarGridAlmacenesConsiderados()
{
    Llenar(MSFGAlmacen2, RenglonesConsiderados);
}

void frmRepKardex::Llenar(QTableWidget *grid, qint32 &renglones)
{
    // The ORDER BY expressions come from the main connection's dialect: description first, then
    // code.
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    Consulta q(u"SELECT ALMACEN, DESCRIPCION FROM ALMACENES ORDER BY "_s + dialecto.OrdenTexto(u"DESCRIPCION"_s) +
               u", "_s + dialecto.OrdenTexto(u"ALMACEN"_s));
    // On a failed query the error is shown and the grid keeps what it had.
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarGridAlmacenes"_s, ErrorManejado::De(q.Error()));
        return;
    }
    while (q.Siguiente()) {
        // The first row already exists as Columnas' blank row, so rows are only added from the
        // second warehouse on, and rows are numbered from 1. For example, with two warehouses and
        // a count of 0: the first pass writes row 1, the second adds a row and writes row 2,
        // leaving the count at 2.
        if (renglones > 0)
            AgregarRenglon(grid);
        ++renglones;
        PonerCelda(grid, renglones, ColAlmacen, q.Valor(0).toString().trimmed());
        PonerCelda(grid, renglones, ColDescripcion, q.Valor(1).toString());
    }
}

void frmRepKardex::LlenarCombosArticulos()
{
    ErrorBD error;
    if (!FiltroLista::LlenarArticulos(cmbArticuloInicial, cmbArticuloFinal, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarCombosArticulos"_s, ErrorManejado::De(error));
}

// Same counting as Llenar: the blank first row is filled before any row is added.
void frmRepKardex::AgregarAlmacen(const QString &almacen, const QString &descripcion)
{
    if (RenglonesConsiderados > 0)
        AgregarRenglon(MSFGAlmacen2);
    ++RenglonesConsiderados;
    PonerCelda(MSFGAlmacen2, RenglonesConsiderados, ColAlmacen, almacen);
    PonerCelda(MSFGAlmacen2, RenglonesConsiderados, ColDescripcion, descripcion);
}

void frmRepKardex::Agregar()
{
    SeleccionAlmacenes.clear();
    const int r = RenglonElegido(MSFGAlmacen1);
    const QString almacen = Celda(MSFGAlmacen1, r, ColAlmacen);
    // Nothing is added when the picked row has no code.
    if (almacen.isEmpty())
        return;
    // The duplicate scan runs only once row 1 holds a code, and a warehouse already listed is not
    // added twice.
    if (!Celda(MSFGAlmacen2, 1, ColAlmacen).isEmpty())
        for (int i = 1; i <= RenglonesConsiderados; ++i)
            if (Celda(MSFGAlmacen2, i, ColAlmacen) == almacen)
                return;
    AgregarAlmacen(almacen, Celda(MSFGAlmacen1, r, ColDescripcion));
}

void frmRepKardex::Borrar()
{
    SeleccionAlmacenes.clear();
    const int r = RenglonElegido(MSFGAlmacen2);
    // With fewer than two counted rows a row is added before the removal, so the grid keeps at
    // least one row.
    if (RenglonesConsiderados < 2)
        AgregarRenglon(MSFGAlmacen2);
    MSFGAlmacen2->removeRow(r - 1);
    // The count never goes below 0.
    if (RenglonesConsiderados > 0)
        --RenglonesConsiderados;
}

VisorReporte *frmRepKardex::Visualizar()
{
    VisorReporte *visor = nullptr;
    // Row 1's description is the test for an empty list, since Columnas leaves that row blank.
    if (Celda(MSFGAlmacen2, 1, ColDescripcion).isEmpty()) {
        Mensajes::Mostrar(u"Seleccione un Almacen"_s, Mensajes::Icono::Ninguno);
    } else {
        // Checked only after a warehouse is known to be chosen. A message here returns before the
        // chosen grid is reset.
        const ModReportes::RangoArticulos rango =
            ModReportes::RangoDeArticulos(cmbArticuloInicial->currentText(), cmbArticuloFinal->currentText());
        if (!rango.mensaje.isEmpty()) {
            Mensajes::Mostrar(rango.mensaje, Mensajes::Icono::Ninguno);
            return nullptr;
        }
        ModReportes::CriteriosKardex c;
        if (SeleccionAlmacenes != Todos) {
            QStringList almacenes;
            // qMax reads row 1 even when the count is 0, so the list always holds at least one
            // cell's text.
            for (int i = 1; i <= qMax(RenglonesConsiderados, 1); ++i)
                almacenes << Celda(MSFGAlmacen2, i, ColAlmacen);
            c.almacenes = almacenes;
        }
        c.articuloInicial = rango.desde;
        c.articuloFinal = rango.hasta;
        c.desde = DTPFechaDesde->date();
        c.hasta = DTPFechaHasta->date();
        visor = VentanaReporte::Visualizar(
            this, u"cmdvisualizar_Click"_s,
            [&](FilasInforme &filas, ErrorBD &e) { return ModReportes::FilasKardex(c, filas, e); },
            [&](FilasInforme filas) -> std::shared_ptr<Informe> {
                auto informe = std::make_shared<arRepKardex>(std::move(filas));
                informe->lblEmpresa->Caption = ModEstandar::NombreContribuyente;
                // The title uses the chosen dates, not today.
                informe->lblReporte->Caption = arRepKardex::Titulo(c.desde, c.hasta);
                return informe;
            },
            true);
    }
    // Every report starts from an empty chosen list.
    InicializarGridAlmacen2();
    SeleccionAlmacenes.clear();
    return visor;
}

void frmRepKardex::closeEvent(QCloseEvent *event)
{
    // Both grids return to headings and one blank row, and the chosen count to 0, before the
    // window closes.
    InicializarGrid();
    InicializarGridAlmacen2();
    QWidget::closeEvent(event);
}
