/*
 * Tests the cancellation-query window against each database engine named at the front of a data
 * row's tag, and skips PostgreSQL rows when no server is available. Each test builds the window,
 * drives it with clicks and with direct calls to Timer1_Timer, and finishes the queued
 * SERVICIOSCANCELACION jobs through ProcesadorCancelacionFalso::Terminar. Trabajos counts those
 * jobs, and a MensajesGrabadora records every message the window shows. init grants the invoicing
 * permission before each test, and cleanup clears the database and the output folder.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "ProcesadorCancelacionFalso.h"
#include "Pruebas.h"

#include "cancel/ServiciosCancelacion.h"
#include "cancel/frmConsultaCancelacion.h"
#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/frmProcesando.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace P = ProcesadorCancelacionFalso;
namespace S = ServiciosCancelacion;

namespace {

// Two well-formed folios fiscales, used as job parameters and as the values expected in the result
// grids.
const QString U1 = u"6F1C2A6E-0000-4000-8000-0000000000A1"_s;
const QString U2 = u"6F1C2A6E-0000-4000-8000-0000000000A2"_s;

// Returns the text of every column of one grid row, with an empty string for a cell that has no
// item, so a whole row compares against a QStringList.
QStringList Fila(const QTableWidget *t, int fila)
{
    QStringList celdas;
    for (int c = 0; c < t->columnCount(); ++c)
        celdas << (t->item(fila, c) ? t->item(fila, c)->text() : QString());
    return celdas;
}

// Counts the queued service jobs; zero means that finished jobs were consumed or that none were
// queued.
qint64 Trabajos()
{
    return ValorEntero(u"SELECT COUNT(*) FROM SERVICIOSCANCELACION"_s);
}

// A poll that runs while a message of the window is open.
class MensajesConTic : public MensajesGrabadora {
public:
    // While ventana is set, runs one poll in the middle of the message and records the job count
    // before and after it, then records the message as usual.
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono icono, Mensajes::Botones botones,
                                const QString &titulo) override
    {
        if (ventana) {
            const qint64 antes = Trabajos();
            ventana->Timer1_Timer();
            trabajosAntesYDespues << antes << Trabajos();
        }
        return MensajesGrabadora::Mostrar(texto, icono, botones, titulo);
    }
    // Set only around the tick that should be re-entered; otherwise messages are only recorded.
    frmConsultaCancelacion *ventana = nullptr;
    QList<qint64> trabajosAntesYDespues;
};

} // namespace

class tst_frmConsultaCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void habilitacion_data();
    void habilitacion();
    void pendientesYRespuestas_data() { AgregarMotores(); }
    void pendientesYRespuestas();
    void sinPermiso_data() { AgregarMotores(); }
    void sinPermiso();
    void relacionados_data() { AgregarMotores(); }
    void relacionados();
    void cerrarDetieneLaEspera_data() { AgregarMotores(); }
    void cerrarDetieneLaEspera();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_frmConsultaCancelacion::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_frmConsultaCancelacion::init()
{
    // The engine is the part of the data tag before the first colon.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // Every test starts with the permission granted; sinPermiso revokes it after building the
    // window.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PFACTURA = 1"_s));
}

void tst_frmConsultaCancelacion::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

void tst_frmConsultaCancelacion::habilitacion_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("medio");
    QTest::addColumn<bool>("accion");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("uuid");
    QTest::addColumn<int>("pestana");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Kind 0 (pending, through SAT) enables only the action controls; kind 1 enables the
        // status and date filters and the folio; kind 2 enables only the folio. The tab index
        // follows the kind.
        QTest::newRow(NombreFila(m, "pendientes")) << 0 << u"SAT"_s << true << false << false << 0;
        QTest::newRow(NombreFila(m, "aceptación o rechazo")) << 1 << u"Sistema"_s << false << true << true << 1;
        QTest::newRow(NombreFila(m, "relacionados")) << 2 << u"SAT"_s << false << false << true << 2;
    }
}

// What each query kind opens.
void tst_frmConsultaCancelacion::habilitacion()
{
    QFETCH(int, tipo);
    QFETCH(QString, medio);
    QFETCH(bool, accion);
    QFETCH(bool, status);
    QFETCH(bool, uuid);
    QFETCH(int, pestana);
    frmConsultaCancelacion v;
    QVERIFY(!v.CmbRfc->isVisible() && !v.CmbConPor->isVisible());
    QCOMPARE(v.CmbRfc->currentText(), u"EKU9003173C9"_s);
    // A 5000 ms poll that stays idle until a query is sent.
    QCOMPARE(v.Timer1->interval(), 5000);
    QVERIFY(!v.Timer1->isActive());
    v.TxtUuid->setText(U1);
    v.CmbCon->setCurrentIndex(tipo);
    QCOMPARE(v.CmbConPor->currentText(), medio);
    QCOMPARE(v.cmdAceptar->isEnabled(), accion);
    QCOMPARE(v.Opt1->isEnabled(), accion);
    QCOMPARE(v.cmbStatus->isEnabled(), status);
    QCOMPARE(v.CHKFECHA->isEnabled(), status);
    QCOMPARE(v.TxtUuid->isEnabled(), uuid);
    // The typed folio survives only when its box stays enabled.
    QCOMPARE(v.TxtUuid->text(), uuid ? U1 : QString());
    QCOMPARE(v.SSTDOCUMENTO->currentIndex(), pestana);
}

// The pending list from its job, two rejections sent, and the wait that
// lasts while any of them is unfinished; a tick during an open message
// does nothing.
void tst_frmConsultaCancelacion::pendientesYRespuestas()
{
    frmConsultaCancelacion v;
    MensajesConTic mensajes;
    v.CmbCon->setCurrentIndex(0);
    // Sending the query starts the poll and shows the waiting window.
    QTest::mouseClick(v.CmdConsultar, Qt::LeftButton);
    QVERIFY(v.Timer1->isActive());
    QVERIFY(v.Procesando->isVisible());
    // A tick while the job is unfinished keeps polling.
    v.Timer1_Timer();
    QVERIFY(v.Timer1->isActive());
    // Terminar returns 1 when it finishes one job, here with two pending rows.
    QCOMPARE(P::Terminar(S::FuncionPendientes, u"TRUE"_s,
                         {{U1, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), u"Pendiente"_s},
                          {U2, QDateTime(QDate(2026, 12, 2), QTime(9, 0)), u"Pendiente"_s}}),
             1);
    // This tick consumes the finished job, so the poll stops, both rows are listed and the job row
    // is deleted.
    v.Timer1_Timer();
    QVERIFY(!v.Timer1->isActive());
    QVERIFY(!v.Procesando->isVisible());
    QCOMPARE(v.PartidasPeticiones, 2);
    QCOMPARE(Fila(v.MSFPeticiones, 0), (QStringList{u"q"_s, U1, u"01/12/2026 09:00:00"_s, u"Pendiente"_s}));
    QCOMPARE(Trabajos(), 0);

    // The first click has no action chosen and the second has no row marked, which gives the two
    // expected messages.
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    v.Opt2->setChecked(true);
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    v.MSFPeticiones->setCurrentCell(0, 0);
    QTest::keyClick(v.MSFPeticiones, Qt::Key_Space);
    QCOMPARE(v.MSFPeticiones->item(0, 0)->text(), u"\u00fe"_s);
    v.MarcarPeticion(1);
    QCOMPARE(v.MSFPeticiones->item(1, 0)->text(), u"\u00fe"_s);
    // Two marked rows queue one job each.
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    QCOMPARE(Trabajos(), 2);
    QCOMPARE(mensajes.textos(), (QStringList{u"Debe elegir una accion a realizar Aceptacion o Rechazo."_s,
                                             u"Debe seleccionar un registro."_s}));
    mensajes.limpiar();

    // Only the first finished: its answer is shown, the wait goes on.
    QCOMPARE(P::Terminar(S::FuncionRespuesta, u"TRUE"_s, {}, {}, U1), 1);
    QCOMPARE(P::Terminar(S::FuncionRespuesta, u"TRUE"_s, {}, {}, U2), 1);
    // Putting U2 back to PROCESSING leaves only U1 finished for the next tick.
    QVERIFY(Ejecutar(u"UPDATE SERVICIOSCANCELACION SET ESTATUS = 'PROCESSING' WHERE PARAMETRO8 = ?"_s, {U2}));
    mensajes.ventana = &v;
    v.Timer1_Timer();
    mensajes.ventana = nullptr;
    QCOMPARE(mensajes.textos(), QStringList{u"Respuesta enviada"_s});
    // The nested tick during the message neither consumed nor queued a job: one job before it and
    // one after.
    QCOMPARE(mensajes.trabajosAntesYDespues, (QList<qint64>{1, 1}));
    QVERIFY(v.Timer1->isActive());
    QCOMPARE(Fila(v.MSFAR, 0), (QStringList{U1, u"16/12/2026 10:00:00"_s, u"Rechazo"_s}));
    // Once U2 finishes, the next tick empties the queue and stops the poll.
    QVERIFY(Ejecutar(u"UPDATE SERVICIOSCANCELACION SET ESTATUS = 'TRUE' WHERE PARAMETRO8 = ?"_s, {U2}));
    v.Timer1_Timer();
    QVERIFY(!v.Timer1->isActive());
    QCOMPARE(Trabajos(), 0);
}

// The answers bind the taxpayer: the permission is read again.
void tst_frmConsultaCancelacion::sinPermiso()
{
    frmConsultaCancelacion v;
    v.CmbCon->setCurrentIndex(0);
    // Revoked after the window exists, so the refusal shows that the permission is read at the
    // click.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PFACTURA = 0"_s));
    MensajesGrabadora mensajes;
    v.Opt1->setChecked(true);
    QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Servicios De Cancelación | No tiene permiso para esta opción"_s});
    QCOMPARE(Trabajos(), 0);
}

// A folio fiscal that is not one is refused before it names a file; a
// processor's message is shown.
void tst_frmConsultaCancelacion::relacionados()
{
    frmConsultaCancelacion v;
    v.CmbCon->setCurrentIndex(2);
    MensajesGrabadora mensajes;
    QTest::mouseClick(v.CmdConsultar, Qt::LeftButton);
    v.TxtUuid->setText(u"../../x"_s);
    QTest::mouseClick(v.CmdConsultar, Qt::LeftButton);
    QCOMPARE(Trabajos(), 0);
    // Surrounding spaces are trimmed; the job stores the bare folio.
    v.TxtUuid->setText(u" "_s + U1 + u" "_s);
    QTest::mouseClick(v.CmdConsultar, Qt::LeftButton);
    QCOMPARE(Textos(u"SELECT PARAMETRO6 FROM SERVICIOSCANCELACION"_s), QStringList{U1});
    QCOMPARE(P::Terminar(S::FuncionRelacionados, u"TRUE"_s, {}, {}, U1, u"Sin documentos relacionados"_s), 1);
    // The processor's text is shown with an exclamation icon, and no related documents are listed.
    v.Timer1_Timer();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             (QStringList{u"Kantelo | Debe ingresar un Folio Fiscal."_s,
                          u"Kantelo | El Folio Fiscal que esta Ingresando, No cuenta con el Patrón recomendado por el "
                          u"SAT."_s,
                          u"Vantrisol - Documentos Relacionados | Sin documentos relacionados"_s +
                              Senas(Mensajes::Icono::Exclamacion)}));
    QCOMPARE(v.PartidasDR, 0);
}

void tst_frmConsultaCancelacion::cerrarDetieneLaEspera()
{
    auto *v = new frmConsultaCancelacion;
    v->show();
    v->CmbCon->setCurrentIndex(0);
    QTest::mouseClick(v->CmdConsultar, Qt::LeftButton);
    QVERIFY(v->Timer1->isActive() && v->Procesando->isVisible());
    // A QPointer, because closing may delete the waiting window; the check passes if it is gone or
    // hidden.
    QPointer<frmProcesando> procesando = v->Procesando;
    v->close();
    QVERIFY(!procesando || !procesando->isVisible());
}

KANTELO_PRUEBA(tst_frmConsultaCancelacion)
#include "tst_frmConsultaCancelacion.moc"
