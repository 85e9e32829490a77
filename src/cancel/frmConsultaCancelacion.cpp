/*
 * Builds the cancellation-services window and runs it in two ways. The accept-or-reject query
 * reads stored answers at once, while pending requests, answers and related-document queries are
 * queued as jobs through ServiciosCancelacion and collected later. Esperar starts Timer1 and the
 * processing notice, and each Timer1_Timer tick reads the finished jobs, fills the matching grid,
 * removes each job and ends the wait once none remain. PartidasPeticiones, PartidasAR and
 * PartidasDR count the loaded rows of the three grids, and Vaciar and Llenar reset and advance
 * them. Column 0 of the request grid holds a mark toggled by click or space bar, and
 * cmdAceptar_Click queues one answer per marked row.
 */
#include "frmConsultaCancelacion.h"

#include "ServiciosCancelacion.h"

#include "core/base/CajaFecha.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_RegExp.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/shell/ModPermisos.h"
#include "doclines/GridDocumento.h"
#include "pac/frmProcesando.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using Mensajes::Icono;
namespace S = ServiciosCancelacion;

namespace {

// The query types are compared by text. CmbCon lists these same strings, and the handlers pick
// their branch from CmbCon->currentText().
const QString Pendientes = u"Peticiones Pendientes"_s;
const QString AceptacionORechazo = u"Aceptación O Rechazo"_s;
const QString ConsultaRelacionados = u"Consulta Relacionados"_s;
const QString Titulo = u"Servicios De Cancelación"_s;

// Makes a read-only grid with one empty row, headers from 'titulos' and widths given in twips. A
// width list shorter than the titles leaves the remaining columns at their default width.
QTableWidget *Rejilla(QWidget *padre, const char *nombre, const QStringList &titulos, const QList<int> &anchos)
{
    auto *t = new QTableWidget(1, int(titulos.size()), padre);
    t->setObjectName(QLatin1String(nombre));
    t->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < anchos.size(); ++i)
        t->setColumnWidth(i, Twips(anchos.at(i)));
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// Each call makes a new item, and setItem replaces and deletes any item the cell already held.
void Celda(QTableWidget *t, int fila, int columna, const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    t->setItem(fila, columna, item);
}

// An unset cell reads as an empty string, so callers test for missing data with isEmpty() and need
// no null check.
QString Texto(const QTableWidget *t, int fila, int columna)
{
    const QTableWidgetItem *item = t->item(fila, columna);
    return item ? item->text() : QString();
}

// Loads the rows after those already shown when 'desde' is not 0; row 1 is
// the first data row and always there.
void Llenar(QTableWidget *t, int &partidas, const QList<S::Fila> &filas, int primera = 0)
{
    // 'partidas' is both the next row to write and the row count. Starting from 0 with three rows,
    // the first row goes into the row that already exists, then the table grows to 2 and 3 rows,
    // leaving partidas at 3. A nonzero start appends after the rows already loaded. 'primera'
    // shifts the columns, so the request grid keeps column 0 free for its mark.
    for (const S::Fila &f : filas) {
        if (partidas > 0)
            t->setRowCount(partidas + 1);
        for (int c = 0; c < f.size(); ++c)
            Celda(t, partidas, primera + c, f.at(c));
        ++partidas;
    }
}

// Returns the grid to one blank row and a zero count, the state Llenar needs before a fresh load.
void Vaciar(QTableWidget *t, int &partidas)
{
    t->clearContents();
    t->setRowCount(1);
    partidas = 0;
}

} // namespace

frmConsultaCancelacion::frmConsultaCancelacion(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmConsultaCancelacion"_s);
    setWindowTitle(Titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips(9480), Twips(6855));
    using namespace Controles;

    // Positions are in twips, converted by RectTwips. The filter controls start disabled, and
    // CmbCon_Click enables the ones that fit the chosen query type.
    FrmDbOpciones = Colocar<QGroupBox>(this, "FrmDbOpciones", u"Datos de Búsqueda"_s, RectTwips(120, 60, 9200, 1900));
    Etiqueta(FrmDbOpciones, "LblCon", u"Tipo de Consulta:"_s, RectTwips(120, 300, 1500, 285));
    CmbCon = new QComboBox(FrmDbOpciones);
    CmbCon->setObjectName(u"CmbCon"_s);
    CmbCon->setGeometry(RectTwips(1700, 280, 2600, 315));
    CmbCon->addItems({Pendientes, AceptacionORechazo, ConsultaRelacionados});
    // The form starts with no type chosen, so CmdConsultar_Click stops with a prompt until one is
    // picked. No slot runs here because the currentIndexChanged connection is made later.
    CmbCon->setCurrentIndex(-1);
    CmdConsultar = Boton(FrmDbOpciones, "CmdConsultar", u"Consultar"_s, RectTwips(4500, 260, 1300, 375));
    Etiqueta(FrmDbOpciones, "LblUuid", u"UUID"_s, RectTwips(120, 760, 1500, 285));
    TxtUuid = Caja(FrmDbOpciones, "TxtUuid", RectTwips(1700, 740, 4100, 315));
    TxtUuid->setEnabled(false);
    Etiqueta(FrmDbOpciones, "LblStatus", u"Filtrar por Status:"_s, RectTwips(120, 1220, 1500, 285));
    cmbStatus = new QComboBox(FrmDbOpciones);
    cmbStatus->setObjectName(u"cmbStatus"_s);
    cmbStatus->setGeometry(RectTwips(1700, 1200, 1800, 315));
    cmbStatus->addItems({u"Todos"_s, u"Aceptacion"_s, u"Rechazo"_s});
    cmbStatus->setEnabled(false);
    CHKFECHA = Colocar<QCheckBox>(FrmDbOpciones, "CHKFECHA", u"Considerar Fecha"_s, RectTwips(3700, 1200, 1800, 315));
    CHKFECHA->setEnabled(false);
    Etiqueta(FrmDbOpciones, "LblFechas", u"Desde:                   Hasta:"_s, RectTwips(5900, 1000, 3000, 285));
    dtpfecha = Fecha(FrmDbOpciones, "dtpfecha", RectTwips(5900, 1300, 1500, 315));
    dtpfechafin = Fecha(FrmDbOpciones, "dtpfechafin", RectTwips(7500, 1300, 1500, 315));
    dtpfecha->setEnabled(false);
    dtpfechafin->setEnabled(false);

    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"Seleccionar Acción"_s, RectTwips(120, 2000, 9200, 700));
    Opt1 = Colocar<QRadioButton>(Frame1, "Opt1", u"Aceptacion"_s, RectTwips(240, 300, 1800, 285));
    Opt2 = Colocar<QRadioButton>(Frame1, "Opt2", u"Rechazo"_s, RectTwips(2200, 300, 1800, 285));
    cmdAceptar = Boton(Frame1, "cmdAceptar", u"&Aceptar"_s, RectTwips(4500, 240, 1300, 375));
    for (QWidget *w : {static_cast<QWidget *>(Opt1), static_cast<QWidget *>(Opt2),
                       static_cast<QWidget *>(cmdAceptar)})
        w->setEnabled(false);

    SSTDOCUMENTO = new QTabWidget(this);
    SSTDOCUMENTO->setObjectName(u"SSTDOCUMENTO"_s);
    SSTDOCUMENTO->setGeometry(RectTwips(120, 2760, 9200, 3300));
    // In MSFPeticiones, column 0 is the mark, column 1 the folio fiscal and column 3 the status.
    // cmdAceptar_Click reads columns 1 and 3 of each marked row.
    MSFPeticiones = Rejilla(SSTDOCUMENTO, "MSFPeticiones", {u"Seleccionar"_s, u"Folio Fiscal"_s, u"Fecha"_s, u"Status"_s},
                            {1000, 4100, 2000, 2000});
    MSFAR = Rejilla(SSTDOCUMENTO, "MSFAR", {u"Folio Fiscal"_s, u"Fecha"_s, u"Status"_s}, {3500, 2000, 3600});
    MSFDR = Rejilla(SSTDOCUMENTO, "MSFDR", {u"RFC Emisor"_s, u"Folio Fiscal"_s, u"Tipo Relacion"_s, u"Fecha"_s},
                    {1500, 4100, 1500, 2000});
    SSTDOCUMENTO->addTab(MSFPeticiones, u"Peticiones Pendientes"_s);
    SSTDOCUMENTO->addTab(MSFAR, u"Aceptacion o Rechazo"_s);
    SSTDOCUMENTO->addTab(MSFDR, u"Documentos Relacionados"_s);
    cmdCerrar = BotonSalida(this, "cmdCerrar", u"Cerrar"_s, RectTwips(7900, 6180, 1400, 375));

    // Set by the program only: the medium and the taxpayer sent with each job.
    CmbConPor = new QComboBox(this);
    CmbConPor->setObjectName(u"CmbConPor"_s);
    CmbConPor->addItems({u"SAT"_s, u"Sistema"_s});
    CmbConPor->setCurrentIndex(-1);
    CmbRfc = new QComboBox(this);
    CmbRfc->setObjectName(u"CmbRfc"_s);
    CmbRSocial = new QComboBox(this);
    CmbRSocial->setObjectName(u"CmbRSocial"_s);
    for (QWidget *w : {static_cast<QWidget *>(CmbConPor), static_cast<QWidget *>(CmbRfc),
                       static_cast<QWidget *>(CmbRSocial)})
        w->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Ticks are five seconds apart. The timer runs only between Esperar and the tick that finds no
    // jobs left, or until the window closes.
    Timer1->setInterval(5000);
    Procesando = new frmProcesando(this);

    connect(CmbCon, &QComboBox::currentIndexChanged, this, &frmConsultaCancelacion::CmbCon_Click);
    connect(CmdConsultar, &QPushButton::clicked, this, &frmConsultaCancelacion::CmdConsultar_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmConsultaCancelacion::cmdAceptar_Click);
    connect(Timer1, &QTimer::timeout, this, &frmConsultaCancelacion::Timer1_Timer);
    // A click toggles the mark only in column 0, and only once row 0 holds a folio fiscal, so the
    // placeholder mark on an empty grid cannot be set.
    connect(MSFPeticiones, &QTableWidget::cellClicked, this, [this](int fila, int columna) {
        if (columna == 0 && !Texto(MSFPeticiones, 0, 1).isEmpty())
            MarcarPeticion(fila);
    });
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    // Lets eventFilter take the space bar before the table handles it.
    MSFPeticiones->installEventFilter(this);

    dtpfecha->setDate(QDate::currentDate());
    dtpfechafin->setDate(QDate::currentDate());
    CargarContribuyente();
    // Even the empty grid shows an unset mark in its single row.
    Vaciar(MSFPeticiones, PartidasPeticiones);
    Celda(MSFPeticiones, 0, 0, ModMSFlexGrid::MarcaVacia);
}

frmConsultaCancelacion::~frmConsultaCancelacion() = default;

void frmConsultaCancelacion::closeEvent(QCloseEvent *evento)
{
    // Stopping the timer first keeps any tick from polling while the window closes and is deleted
    // (WA_DeleteOnClose).
    Timer1->stop();
    Procesando->hide();
    QWidget::closeEvent(evento);
}

bool frmConsultaCancelacion::eventFilter(QObject *objeto, QEvent *evento)
{
    // The space bar marks or unmarks the request under the cursor, once.
    if (objeto == MSFPeticiones && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Space) {
        // The key is consumed even off column 0 or on an empty grid, so the table's own space
        // handling never runs.
        if (MSFPeticiones->currentColumn() == 0 && !Texto(MSFPeticiones, 0, 1).isEmpty())
            MarcarPeticion(MSFPeticiones->currentRow());
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmConsultaCancelacion::Reportar(const QString &contexto, const ErrorBD &error)
{
    // Passes the query error to the shared database-error message, with 'contexto' naming the step
    // that failed.
    ModEstandar::MostrarErrorBaseDatos(this, contexto, ErrorManejado::De(error));
}

void frmConsultaCancelacion::CargarContribuyente()
{
    // RFC and EMPRESA go into two hidden combos at matching indexes, and only their current texts
    // are sent with each job. With no rows, or after a failed query, both combos stay empty at
    // index -1.
    CmbRfc->clear();
    CmbRSocial->clear();
    Consulta q(u"SELECT RFC, EMPRESA FROM VARSIS ORDER BY RFC, EMPRESA"_s);
    if (!q.Ejecutar()) {
        Reportar(u"CargarContribuyente"_s, q.Error());
        return;
    }
    while (q.Siguiente()) {
        CmbRfc->addItem(q.Valor(0).toString());
        CmbRSocial->addItem(q.Valor(1).toString());
    }
    CmbRfc->setCurrentIndex(CmbRfc->count() ? 0 : -1);
    CmbRSocial->setCurrentIndex(CmbRSocial->count() ? 0 : -1);
}

void frmConsultaCancelacion::CmbCon_Click()
{
    // Rearranges the form for the chosen type. Answering is enabled only for Pendientes, and the
    // status and date filters only for Aceptación O Rechazo. The UUID box is enabled for every
    // type except Pendientes, which also clears it. The tab shown follows the type, in the order
    // the tabs were added.
    const QString tipo = CmbCon->currentText();
    const bool pendientes = tipo == Pendientes;
    const bool respuestas = tipo == AceptacionORechazo;
    CmbConPor->setCurrentText(respuestas ? u"Sistema"_s : u"SAT"_s);
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Opt1),
                       static_cast<QWidget *>(Opt2), static_cast<QWidget *>(cmdAceptar)})
        w->setEnabled(pendientes);
    cmbStatus->setEnabled(respuestas);
    TxtUuid->setEnabled(!pendientes);
    if (pendientes)
        TxtUuid->clear();
    for (QWidget *w : {static_cast<QWidget *>(CHKFECHA), static_cast<QWidget *>(dtpfecha),
                       static_cast<QWidget *>(dtpfechafin)})
        w->setEnabled(respuestas);
    SSTDOCUMENTO->setCurrentIndex(pendientes ? 0 : respuestas ? 1 : 2);
}

void frmConsultaCancelacion::Esperar()
{
    // The first poll comes one interval (5 s) after this call, not at once.
    Timer1->start();
    Procesando->show();
}

void frmConsultaCancelacion::CmdConsultar_Click()
{
    const QString tipo = CmbCon->currentText();
    if (tipo.isEmpty()) {
        Mensajes::Mostrar(u"Seleccione el Tipo de Consulta a Realizar."_s, Icono::Ninguno);
        return;
    }
    if (tipo == ConsultaRelacionados && TxtUuid->text().isEmpty()) {
        Mensajes::Mostrar(u"Debe ingresar un Folio Fiscal."_s, Icono::Ninguno);
        return;
    }
    ErrorBD error;
    // Stored answers are read directly with no job, so the grid is refilled at once and no wait
    // starts.
    if (tipo == AceptacionORechazo) {
        QList<S::Fila> filas;
        if (!S::ConsultarRespuestas(cmbStatus->currentText(), TxtUuid->text(), CHKFECHA->isChecked(),
                                    dtpfecha->date(), dtpfechafin->date(), filas, error)) {
            Reportar(u"TraerConsultaARechazo"_s, error);
            return;
        }
        Vaciar(MSFAR, PartidasAR);
        Llenar(MSFAR, PartidasAR, filas);
        return;
    }
    S::Trabajo trabajo;
    if (tipo == Pendientes) {
        // Only a job is queued for the current taxpayer; its rows arrive later through
        // Timer1_Timer.
        trabajo = S::TrabajoPendientes(CmbRfc->currentText(), CmbRSocial->currentText());
    } else {
        // The folio fiscal becomes part of the answer file's name.
        const QString uuid = TxtUuid->text().trimmed();
        // The patterns are set up before the UUID pattern is looked up in Patrones.
        Mod_RegExp::InicializarPatrones();
        const bool valido =
            !uuid.isEmpty() && Mod_RegExp::CumplePatron(Mod_RegExp::Patrones.value(Mod_RegExp::PatronUUID), uuid);
        // The box is marked for a bad UUID and unmarked for a good one.
        ModEstandar::MarcarCampo(TxtUuid, !valido);
        if (!valido) {
            Mensajes::Mostrar(
                u"El Folio Fiscal que esta Ingresando, No cuenta con el Patrón recomendado por el SAT."_s,
                Icono::Ninguno);
            return;
        }
        QString ruta;
        if (!S::RutaArchivos(tipo, ruta, error)) {
            Reportar(u"TraeRutaArchXML"_s, error);
            return;
        }
        // The related grid is emptied before queuing, so rows from an earlier query do not stay on
        // screen during the new wait.
        Vaciar(MSFDR, PartidasDR);
        trabajo = S::TrabajoRelacionados(ruta, CmbRfc->currentText(), CmbRSocial->currentText(), uuid);
    }
    if (!S::Encolar(trabajo, error)) {
        Reportar(u"CmdConsultar_Click"_s, error);
        return;
    }
    Esperar();
}

void frmConsultaCancelacion::MarcarPeticion(int fila)
{
    // Switches between the two marks. An absent or empty cell is left alone, so only rows given a
    // mark by the loaders can be toggled.
    QTableWidgetItem *item = MSFPeticiones->item(fila, 0);
    if (!item || item->text().isEmpty())
        return;
    item->setText(item->text() == ModMSFlexGrid::MarcaVacia ? ModMSFlexGrid::MarcaPuesta : ModMSFlexGrid::MarcaVacia);
}

void frmConsultaCancelacion::cmdAceptar_Click()
{
    // Answers apply only to pending requests, so with any other query type the button does
    // nothing.
    if (CmbCon->currentText() != Pendientes)
        return;
    // The answers bind the taxpayer: the permission as it stands now.
    const ModPermisos::Permisos permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
    if (permisos.estado == ModPermisos::Permisos::Estado::Fallo) {
        ModEstandar::MostrarErrorBaseDatos(this, u"cmdAceptar_Click"_s, permisos.error);
        return;
    }
    if (permisos.Valor(u"PFACTURA"_s) != 1) {
        Mensajes::Mostrar(u"No tiene permiso para esta opción"_s, Icono::Informacion, Mensajes::Botones::Aceptar,
                          Titulo);
        return;
    }
    if (!Opt1->isChecked() && !Opt2->isChecked()) {
        Mensajes::Mostrar(u"Debe elegir una accion a realizar Aceptacion o Rechazo."_s, Icono::Ninguno);
        return;
    }
    // The caption of the chosen radio button ('Aceptacion' or 'Rechazo') is the answer text put
    // into each job.
    const QString respuesta = Opt1->isChecked() ? Opt1->text() : Opt2->text();
    QList<int> marcadas;
    // Only loaded rows are scanned, so the placeholder row of an empty grid is never counted.
    for (int f = 0; f < PartidasPeticiones; ++f)
        if (Texto(MSFPeticiones, f, 0) == ModMSFlexGrid::MarcaPuesta)
            marcadas << f;
    if (marcadas.isEmpty()) {
        Mensajes::Mostrar(u"Debe seleccionar un registro."_s, Icono::Ninguno);
        return;
    }
    ErrorBD error;
    QString ruta;
    if (!S::RutaArchivos(AceptacionORechazo, ruta, error)) {
        Reportar(u"TraeRutaArchXML"_s, error);
        return;
    }
    // Queues one job per marked row, each carrying that row's folio fiscal and status. The wait
    // starts only after every job was queued.
    for (int f : std::as_const(marcadas))
        if (!S::Encolar(S::TrabajoRespuesta(ruta, CmbRfc->currentText(), CmbRSocial->currentText(),
                                            Texto(MSFPeticiones, f, 1), Texto(MSFPeticiones, f, 3), respuesta),
                        error)) {
            Reportar(u"cmdAceptar_Click"_s, error);
            return;
        }
    Esperar();
}

void frmConsultaCancelacion::LlenarPeticiones()
{
    // Rereads the pending requests, replaces the grid contents from column 1 and gives every
    // loaded row an unset mark in column 0. On a read error the old rows stay.
    QList<S::Fila> filas;
    ErrorBD error;
    if (!S::Pendientes(filas, error)) {
        Reportar(u"VisualizarGridDBPeticiones"_s, error);
        return;
    }
    Vaciar(MSFPeticiones, PartidasPeticiones);
    Llenar(MSFPeticiones, PartidasPeticiones, filas, 1);
    for (int f = 0; f < PartidasPeticiones; ++f)
        Celda(MSFPeticiones, f, 0, ModMSFlexGrid::MarcaVacia);
}

void frmConsultaCancelacion::Timer1_Timer()
{
    // A tick that comes while a poll shows its messages waits for the next.
    if (m_enPoll)
        return;
    m_enPoll = true;
    QList<S::Terminado> terminados;
    bool quedan = false;
    ErrorBD error;
    // 'quedan' tells whether this window still has unfinished jobs beyond the ones returned here.
    if (!S::LeerTerminados(terminados, quedan, error)) {
        m_enPoll = false;
        Reportar(u"Timer1_Timer"_s, error);
        return;
    }
    bool respuestas = false;
    for (const S::Terminado &t : std::as_const(terminados)) {
        // Success means the exact text TRUE. Any other value skips the grid update, but the job is
        // still removed.
        const bool exito = t.estatus == u"TRUE"_s;
        if (t.funcion == S::FuncionPendientes) {
            if (exito)
                LlenarPeticiones();
        } else if (t.funcion == S::FuncionRespuesta) {
            respuestas = true;
            if (exito) {
                QList<S::Fila> filas;
                if (S::Respuestas(t.parametro8, filas, error))
                    Llenar(MSFAR, PartidasAR, filas);
            }
        } else if (!t.parametro9.isEmpty()) {
            Mensajes::Mostrar(t.parametro9, Icono::Exclamacion, Mensajes::Botones::Aceptar,
                              u"Vantrisol - Documentos Relacionados"_s);
        } else if (exito) {
            QList<S::Fila> filas;
            if (S::Relacionados(t.parametro6, filas, error)) {
                Vaciar(MSFDR, PartidasDR);
                Llenar(MSFDR, PartidasDR, filas);
            }
        }
        // Each handled job is removed before the next one is handled. A failed removal ends this
        // poll with the wait still running.
        if (!S::Borrar(t, error)) {
            m_enPoll = false;
            Reportar(u"Timer1_Timer"_s, error);
            return;
        }
        // The confirmation is shown only after the job was removed.
        if (t.funcion == S::FuncionRespuesta && exito)
            Mensajes::Mostrar(u"Respuesta enviada"_s, Icono::Informacion);
    }
    // After any answer, the pending list is reread once per tick, not once per job.
    if (respuestas) {
        LlenarPeticiones();
        PartidasAR = 0;
    }
    // The wait ends only once every job of this window has ended.
    if (!quedan) {
        Procesando->hide();
        Timer1->stop();
    }
    m_enPoll = false;
}
