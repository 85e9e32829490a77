/*
 * Builds the customer-payments browser and runs it. The two customer look-up boxes settle
 * IdCliente. A search passes the box texts, that id and the date range to ModAbonos::BuscarAbonos
 * and writes the rows it returns into MSFGDocumentos. The New, View and Cancel buttons all go
 * through EjecutarOpcion, which checks the user's payment permission before each action. View and
 * Cancel read the payment folio from the first column of the current row, and a search also runs
 * every time the window is activated.
 */
#include "FrmGridPagosClientes.h"

#include "ModAbonos.h"

#include "core/base/Activacion.h"
#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/TeclaEsc.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// One column of the grid as it opens: its header text and the width handed to AnchoColumna.
struct Columna {
    const char *titulo;
    int ancho;
};

// The headers when the window opens and those of a search's columns.
constexpr Columna Iniciales[] = {{"FOLIO", 1000},    {"FECHA", 2000},    {"FORMA PAGO", 1500}, {"MONEDA", 1000},
                                 {"IMPORTE", 1000},  {"STATUS", 1000},   {"SERIEFAC", 1000},   {"FOLIOFAC", 1000},
                                 {"TOTALFAC", 1000}, {"SALDO", 1000}};
// The headers LlenarGridAbonos puts over the same columns once a search returns rows. This list,
// Iniciales and the cells written per RenglonAbono must stay the same length and in the same
// order, since the header items indexed here are the ones created from Iniciales.
const char *const DeBusqueda[] = {"FOLIOPAG", "FECHA",    "FORMAPAGO", "MONEDA",   "ABONO",
                                  "ESTATUS",  "SERIEFAC", "FOLIOFAC",  "TOTALFAC", "SALDOFAC"};

} // namespace

FrmGridPagosClientes::FrmGridPagosClientes(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"FrmGridPagosClientes"_s);
    setWindowTitle(u" "_s);
    // Every size and position in this window goes through Twips or RectTwips.
    setFixedSize(Twips(12000), Twips(7800));

    Label2 = Controles::Etiqueta(this, "Label2", u"Módulo de Abonos de Clientes"_s, RectTwips(120, 60, 11700, 400),
                                 {.letra = Controles::LetraTitulo(this)});
    auto *busqueda = Colocar<QGroupBox>(this, "fraBusqueda", QString(), RectTwips(120, 480, 11760, 1560));
    LblBusquedaPor = Controles::Etiqueta(busqueda, "LblBusquedaPor", u"Busqueda de Abonos de Clientes:"_s,
                                         RectTwips(120, 120, 4000, 300));
    Controles::Etiqueta(busqueda, "lblNombreCliente", u"Nombre/Razón Social:"_s, RectTwips(120, 500, 1800, 300));
    txtNombreCliente = Controles::ListaEditable(busqueda, "txtNombreCliente", RectTwips(1950, 460, 4800, 315),
                                    u"Escriba y Busque a su Cliente por su Nombre"_s);
    Controles::Etiqueta(busqueda, "lblRFC", u"RFC:"_s, RectTwips(6900, 500, 500, 300));
    txtRFC = Controles::ListaEditable(busqueda, "txtRFC", RectTwips(7450, 460, 2200, 315),
                          u"Escriba y Busque a su Cliente por su RFC"_s);
    txtDireccion = Controles::Caja(busqueda, "txtDireccion", RectTwips(1950, 840, 7700, 315));
    txtDireccion->setReadOnly(true);
    CHKFECHA = Colocar<QCheckBox>(busqueda, "CHKFECHA", u"Considerar fecha?:"_s, RectTwips(120, 1200, 1900, 300));
    Controles::Etiqueta(busqueda, "lblDesde", u"Desde:"_s, RectTwips(2100, 1220, 600, 300));
    dtpfecha = Controles::Fecha(busqueda, "dtpfecha", RectTwips(2700, 1180, 1500, 315));
    Controles::Etiqueta(busqueda, "lblHasta", u"Hasta:"_s, RectTwips(4400, 1220, 600, 300));
    dtpfechafin = Controles::Fecha(busqueda, "dtpfechafin", RectTwips(5000, 1180, 1500, 315));
    cmdbuscar = Controles::Boton(busqueda, "cmdbuscar", u"Buscar (F7)"_s, RectTwips(9900, 1100, 1700, 400));

    // The grid is read-only and selects one whole row at a time, so the current row is the single
    // payment line that View and Cancel act on.
    MSFGDocumentos = new QTableWidget(this);
    MSFGDocumentos->setObjectName(u"MSFGDocumentos"_s);
    MSFGDocumentos->setGeometry(RectTwips(120, 2160, 11760, 4800));
    MSFGDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFGDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFGDocumentos->verticalHeader()->hide();

    CmdNuevo = Controles::Boton(this, "CmdNuevo", u"Nuevo (F2)"_s, RectTwips(120, 7140, 1700, 420));
    CmdVisualizar = Controles::Boton(this, "CmdVisualizar", u"Visualizar (F3)"_s, RectTwips(1950, 7140, 1700, 420));
    CmdCancelar = Controles::Boton(this, "CmdCancelar", u"Cancelar (F4)"_s, RectTwips(3780, 7140, 1700, 420));
    cmdSalir = Controles::Boton(this, "cmdSalir", u"Salir (ESC)"_s, RectTwips(10180, 7140, 1700, 420));

    connect(cmdbuscar, &QPushButton::clicked, this, &FrmGridPagosClientes::cmdbuscar_Click);
    // The action buttons don't call their actions directly: each passes a word to EjecutarOpcion
    // so that the permission check runs first. The words must match its table exactly, or the
    // click does nothing.
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Nuevo"_s); });
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"ReImprimir"_s); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { EjecutarOpcion(u"Cancelar"_s); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, cmdSalir);

    // Both boxes choose the one customer the search filters by.
    const auto escribir = [this](const CajaCliente::Datos &datos) {
        // Whichever box picked the customer, both boxes and the address show it, so the name and
        // the RFC never disagree.
        IdCliente = datos.id;
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        CajaCliente::De(txtRFC)->Mostrar(datos.rfc, datos.id);
        txtDireccion->setText(datos.direccion);
    };
    const auto vaciar = [this] {
        // Resetting IdCliente to 0 is what BuscarAbonos reads as no customer chosen; the RFC box
        // also reads it back through elegido.
        IdCliente = 0;
        CajaCliente::De(txtNombreCliente)->Vaciar();
        CajaCliente::De(txtRFC)->Vaciar();
        txtDireccion->clear();
    };
    const auto reportar = [this](const QString &donde, const ErrorBD &error) { Reportar(donde, error); };
    CajaCliente::Miembro nombre;
    nombre.escribir = escribir;
    nombre.vaciar = vaciar;
    nombre.reportar = reportar;
    // Both boxes are installed with the address of the same m_borrando flag, so they share its
    // state.
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), &m_borrando);
    CajaCliente::Miembro rfc;
    // The RFC box lists RFCs and reports the current IdCliente as its choice; the name box keeps
    // CajaCliente's defaults.
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.elegido = [this] { return IdCliente; };
    rfc.escribir = escribir;
    rfc.vaciar = vaciar;
    rfc.reportar = reportar;
    CajaCliente::Instalar(txtRFC, std::move(rfc), &m_borrando);

    // The grid and the dates are set up before the activation hook is installed, so the first
    // activation searches from today to today.
    ConfiguraMSFGDocumentos();
    LlenarListasClientes();
    // Every return to the window lists what was paid or cancelled meanwhile.
    Activacion::AlActivarse(this, [this] { BuscarAbonos(); });
}

void FrmGridPagosClientes::ConfiguraMSFGDocumentos()
{
    // clear() also drops the header items, which is why each header is recreated here;
    // setRowCount(1) leaves one blank row until a search brings rows.
    MSFGDocumentos->clear();
    MSFGDocumentos->setColumnCount(int(std::size(Iniciales)));
    MSFGDocumentos->setRowCount(1);
    for (int c = 0; c < int(std::size(Iniciales)); ++c) {
        MSFGDocumentos->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(Iniciales[c].titulo)));
        AnchoColumna(MSFGDocumentos, c, Iniciales[c].ancho);
    }
    const QDate hoy = QDate::currentDate();
    dtpfecha->setDate(hoy);
    dtpfechafin->setDate(hoy);
}

void FrmGridPagosClientes::LlenarListasClientes()
{
    txtDireccion->clear();
    IdCliente = 0;
    // Fills the name box, then the RFC box. The first failure is reported and stops the loop, so a
    // failed name list leaves the RFC list unfilled; the address and IdCliente are reset first so
    // no earlier customer survives.
    for (QComboBox *caja : {txtNombreCliente, txtRFC}) {
        ErrorBD error;
        if (!CajaCliente::De(caja)->Llenar(QString(), &error)) {
            Reportar(u"LlenarListasClientes"_s, error);
            return;
        }
    }
}

void FrmGridPagosClientes::cmdbuscar_Click()
{
    // Only the name box is tested, so an RFC alone doesn't get past this check. Activation calls
    // BuscarAbonos directly and skips the check; with both boxes empty, ModAbonos then filters by
    // the date range even when CHKFECHA is off.
    if (txtNombreCliente->currentText().trimmed().isEmpty() && !CHKFECHA->isChecked()) {
        Mensajes::Mostrar(ModAbonos::MensajeSeleccioneCliente, Mensajes::Icono::Ninguno);
        return;
    }
    BuscarAbonos();
}

void FrmGridPagosClientes::BuscarAbonos()
{
    ModAbonos::CriteriosAbonos criterios;
    criterios.nombre = txtNombreCliente->currentText();
    criterios.rfc = txtRFC->currentText();
    criterios.idCliente = IdCliente;
    criterios.conFecha = CHKFECHA->isChecked();
    criterios.desde = dtpfecha->date();
    criterios.hasta = dtpfechafin->date();
    ErrorBD error;
    const std::optional<QList<ModAbonos::RenglonAbono>> renglones = ModAbonos::BuscarAbonos(criterios, error);
    // ModAbonos refuses with MensajeSeleccioneCliente when both boxes hold text but IdCliente is
    // 0. That refusal is shown as a plain notice; every other failure goes to the database error
    // dialog.
    if (!renglones) {
        if (error.descripcion() == ModAbonos::MensajeSeleccioneCliente)
            Mensajes::Mostrar(ModAbonos::MensajeSeleccioneCliente, Mensajes::Icono::Ninguno);
        else
            Reportar(u"BuscarAbonos"_s, error);
    } else {
        LlenarGridAbonos(*renglones);
    }
    // Recolours on every path, including a failed search, where the grid keeps its earlier rows.
    ColoreaRenglonesGrid(MSFGDocumentos);
}

void FrmGridPagosClientes::LlenarGridAbonos(const QList<ModAbonos::RenglonAbono> &renglones)
{
    // An empty result keeps what the grid showed.
    if (renglones.isEmpty())
        return;
    // clearContents keeps the header items, so those created in ConfiguraMSFGDocumentos can be
    // retitled in place; horizontalHeaderItem(c) is non-null only because they were created there.
    MSFGDocumentos->clearContents();
    MSFGDocumentos->setRowCount(int(renglones.size()));
    for (int c = 0; c < int(std::size(DeBusqueda)); ++c)
        MSFGDocumentos->horizontalHeaderItem(c)->setText(QString::fromLatin1(DeBusqueda[c]));
    // Rows are counted from 1 for PonerCelda, the same numbering FolioElegido reads back as
    // currentRow() + 1, so the first result lands in table row 0.
    int r = 1;
    for (const ModAbonos::RenglonAbono &a : renglones) {
        const QString celdas[] = {QString::number(a.folio), a.fecha,    a.formaPago, a.moneda,   a.abono,
                                  a.estatus,                a.serieFac, a.folioFac,  a.totalFac, a.saldoFac};
        for (int c = 0; c < int(std::size(celdas)); ++c)
            PonerCelda(MSFGDocumentos, r, c, celdas[c]);
        ++r;
    }
    // Selecting the first row gives View and Cancel a row to act on right after a search.
    MSFGDocumentos->setCurrentCell(0, 0);
}

void FrmGridPagosClientes::EjecutarOpcion(const QString &opcion)
{
    struct Opcion {
        QString palabra;
        QString titulo;
        void (FrmGridPagosClientes::*accion)();
    };
    // Each accepted word, the title the no-permission notice shows, and the member it runs; the
    // table is built once.
    static const Opcion opciones[] = {
        {u"Nuevo"_s, u"Generar Nuevo Documentos"_s, &FrmGridPagosClientes::NuevoAbono},
        {u"ReImprimir"_s, u"Visualizar Documentos"_s, &FrmGridPagosClientes::VisualizarAbono},
        {u"Cancelar"_s, u"Cancelación de Documentos"_s, &FrmGridPagosClientes::CancelarAbono},
    };
    const auto it = std::find_if(std::begin(opciones), std::end(opciones),
                                 [&opcion](const Opcion &o) { return o.palabra == opcion; });
    if (it == std::end(opciones))
        return;
    // Permission is read from the database on every action, so a change takes effect without
    // reopening the window. A read failure is reported and the action skipped.
    ErrorBD error;
    const std::optional<bool> permiso = ModAbonos::PermisoAbonos(error);
    if (!permiso) {
        Reportar(u"EjecutarOpcion"_s, error);
        return;
    }
    if (!*permiso) {
        Mensajes::Mostrar(ModAbonos::MensajeSinPermiso, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          it->titulo);
        return;
    }
    (this->*(it->accion))();
}

void FrmGridPagosClientes::NuevoAbono()
{
    // Opens the capture window registered under that name; this browser lists the new payment on
    // its next activation.
    ModVentanas::Mostrar(u"frmPagosFactura"_s);
}

qint32 FrmGridPagosClientes::FolioElegido() const
{
    // currentRow() is -1 with no selection, which gives r = 0 and folio 0. An empty first cell, or
    // one that is not a whole number, also yields 0.
    const int r = MSFGDocumentos->currentRow() + 1;
    if (r < 1 || Celda(MSFGDocumentos, r, 0).trimmed().isEmpty())
        return 0;
    return qint32(NumeroCelda(MSFGDocumentos, r, 0).Entero().value_or(0));
}

void FrmGridPagosClientes::VisualizarAbono()
{
    const qint32 folio = FolioElegido();
    // VerAbono is a static hook filled elsewhere; while it is empty, View does nothing.
    if (folio > 0 && VerAbono)
        VerAbono(folio);
}

void FrmGridPagosClientes::CancelarAbono()
{
    // No confirmation is asked, and a successful cancellation shows no message. After any outcome
    // (cancelled, already cancelled or failed) the search runs again, so the STATUS column shows
    // the result.
    const qint32 folio = FolioElegido();
    if (folio <= 0)
        return;
    ErrorBD error;
    switch (ModAbonos::CancelarAbono(folio, error)) {
    case ModAbonos::Cancelacion::Cancelado:
        break;
    case ModAbonos::Cancelacion::YaCancelado:
        Mensajes::Mostrar(ModAbonos::MensajeYaCancelado(folio), Mensajes::Icono::Informacion);
        break;
    case ModAbonos::Cancelacion::Fallo:
        Reportar(u"CancelarAbono"_s, error);
        break;
    }
    BuscarAbonos();
}

void FrmGridPagosClientes::Reportar(const QString &donde, const ErrorBD &error)
{
    // Every database error from this window goes through ModEstandar's error dialog, tagged with
    // the method it came from.
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}
