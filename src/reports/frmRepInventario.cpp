/*
 * Window for the inventory report. It has four lists (warehouse, location, brand, section) and two
 * article boxes, all filled from the database, plus a box for all articles that locks the article
 * range and a stock-only box. Visualizar checks the article range first, then resolves each list
 * in turn and stops at the first database failure or unknown entry. Each resolved key goes into
 * its field of CriteriosInventario. VentanaReporte then fetches the rows with FilasInventario and
 * builds an arRepInventario whose title follows the stock choice and today's date.
 */
#include "frmRepInventario.h"

#include "Inventario.h"
#include "VentanaReporte.h"
#include "arRepInventario.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

frmRepInventario::frmRepInventario(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmRepInventario"_s);
    setWindowTitle(u" "_s);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(6600), Twips(5460));

    Label1 = Controles::Etiqueta(this, "Label1", u"Reportes de Inventario"_s, RectTwips(120, 120, 6360, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    // Places a caption 40 below the list's top so its text lines up with the box, then returns the
    // new list.
    const auto lista = [this](const char *etiqueta, const QString &texto, const char *nombre, int y) {
        Controles::Etiqueta(this, etiqueta, texto, RectTwips(120, y + 40, 1700, 240));
        return Controles::ListaEditable(this, nombre, RectTwips(1900, y, 4580, 315));
    };
    cmbNombreAlmacen = lista("lblAlmacen", u"Almacen"_s, "cmbNombreAlmacen", 700);
    txtNombreUbicacion = lista("lblUbicacion", u"Ubicación"_s, "txtNombreUbicacion", 1120);
    txtNombreMarca = lista("lblMarcas", u"Marcas"_s, "txtNombreMarca", 1540);
    txtNombreSeccion = lista("lblSecciones", u"Secciones"_s, "txtNombreSeccion", 1960);
    chckTodosArticulos =
        Colocar<QCheckBox>(this, "chckTodosArticulos", u"Todos los Articulos"_s, RectTwips(120, 2440, 3000, 260));
    cmbArticuloInicial = lista("lblArticuloInicial", u"Articulo Inicial"_s, "cmbArticuloInicial", 2820);
    cmbArticuloFinal = lista("lblArticuloFinal", u"Articulo Final"_s, "cmbArticuloFinal", 3240);
    // Disabled until the all-articles box is cleared; the toggled handler keeps the boxes in step
    // with it.
    cmbArticuloInicial->setEnabled(false);
    cmbArticuloFinal->setEnabled(false);
    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"Existencia"_s, RectTwips(120, 3700, 3000, 660));
    chckDisponible = Colocar<QCheckBox>(Frame1, "chckDisponible", u"Solo con Existencia"_s,
                                        RectTwips(120, 300, 2700, 260));
    cmdvisualizar = Controles::Boton(this, "cmdvisualizar", u"Visualizar"_s, RectTwips(3280, 4800, 1500, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir"_s, RectTwips(4980, 4800, 1500, 420));

    // Checking the box disables both article boxes and moves each to its first entry; clearing it
    // only enables them, keeping whatever they show.
    connect(chckTodosArticulos, &QCheckBox::toggled, this, [this](bool todos) {
        for (QComboBox *caja : {cmbArticuloInicial, cmbArticuloFinal}) {
            caja->setEnabled(!todos);
            if (todos)
                caja->setCurrentIndex(0);
        }
    });
    connect(cmdvisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    move(0, 0);
    Llenar();
    // These are checked after the connect and after Llenar, so the toggled handler runs on lists
    // that are already filled and puts both article boxes at index 0.
    chckDisponible->setChecked(true);
    chckTodosArticulos->setChecked(true);
}

void frmRepInventario::Llenar()
{
    // Each list's name used in error messages, its box, its catalog and the text it is ordered by.
    struct Lista {
        const char16_t *donde;
        QComboBox *caja;
        const FiltroLista::Catalogo &catalogo;
        const char16_t *orden;
    };
    const Lista listas[] = {
        {u"LlenarComboMarcas", txtNombreMarca, Marcas, u"DESCRIPCION, MARCA"},
        {u"LlenarComboSecciones", txtNombreSeccion, Secciones, u"SECCION"},
        {u"LlenarComboUbicaciones", txtNombreUbicacion, Ubicaciones, u"UBICACION, ALMACEN"},
        {u"LlenarComboAlmacenes", cmbNombreAlmacen, Almacenes, u"ALMACEN"},
    };
    ErrorBD error;
    // A failure on one list shows its error and the loop goes on, so one failing catalog does not
    // leave the lists after it empty.
    for (const Lista &l : listas)
        if (!FiltroLista::Llenar(l.caja, l.catalogo, QString::fromUtf16(l.orden), error))
            ModEstandar::MostrarErrorBaseDatos(this, QString::fromUtf16(l.donde), ErrorManejado::De(error));
    // Both article boxes are filled by one call, so one error covers them.
    if (!FiltroLista::LlenarArticulos(cmbArticuloInicial, cmbArticuloFinal, error))
        ModEstandar::MostrarErrorBaseDatos(this, u"LlenarCombosArticulos"_s, ErrorManejado::De(error));
}

VisorReporte *frmRepInventario::Visualizar()
{
    ModReportes::CriteriosInventario c;
    // An empty mensaje means the range can be used; otherwise it is shown and no preview opens.
    c.articulos = ModReportes::RangoDeArticulos(cmbArticuloInicial->currentText(), cmbArticuloFinal->currentText());
    if (!c.articulos.mensaje.isEmpty()) {
        Mensajes::Mostrar(c.articulos.mensaje, Mensajes::Icono::Ninguno);
        return nullptr;
    }
    // Each box is read as it reads now: a typed text counts, whatever entry
    // was picked before it.
    struct Filtro {
        const QComboBox *caja;
        const FiltroLista::Catalogo &catalogo;
        std::function<void(const QVariant &)> poner;
    };
    // The order here is the order of checking, so an unknown warehouse is reported before a bad
    // location. Warehouse keys are kept as trimmed text, the other three as integers.
    const Filtro filtros[] = {
        {cmbNombreAlmacen, Almacenes, [&c](const QVariant &v) { c.almacen = v.toString().trimmed(); }},
        {txtNombreUbicacion, Ubicaciones, [&c](const QVariant &v) { c.ubicacion = v.toInt(); }},
        {txtNombreMarca, Marcas, [&c](const QVariant &v) { c.marca = v.toInt(); }},
        {txtNombreSeccion, Secciones, [&c](const QVariant &v) { c.seccion = v.toInt(); }},
    };
    for (const Filtro &f : filtros) {
        // A fresh error for each list, so one list's failure text never carries into the next.
        ErrorBD error;
        const FiltroLista::Eleccion e = FiltroLista::Resolver(f.caja, f.catalogo, error);
        if (e.estado == FiltroLista::Estado::Fallo) {
            ModEstandar::MostrarErrorBaseDatos(this, u"cmdvisualizar_Click"_s, ErrorManejado::De(error));
            return nullptr;
        }
        if (e.estado == FiltroLista::Estado::NoExiste) {
            Mensajes::Mostrar(f.catalogo.noExiste, Mensajes::Icono::Ninguno);
            return nullptr;
        }
        // Any other state that is not a failure or an unknown entry leaves its criterion as
        // CriteriosInventario starts it.
        if (e.estado == FiltroLista::Estado::Clave)
            f.poner(e.clave);
    }
    c.soloConExistencia = chckDisponible->isChecked();
    // Today is read once and used only for the title.
    const QDate hoy = QDate::currentDate();
    return VentanaReporte::Visualizar(
        this, u"cmdvisualizar_Click"_s,
        [&](FilasInforme &filas, ErrorBD &e) { return ModReportes::FilasInventario(c, filas, e); },
        [&](FilasInforme filas) -> std::shared_ptr<Informe> {
            auto informe = std::make_shared<arRepInventario>(std::move(filas));
            informe->lblReporte->Caption = arRepInventario::Titulo(c.soloConExistencia, hoy);
            return informe;
        },
        true);
}
