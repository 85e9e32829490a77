/*
 * Runs the airtime top-up entry window against a fake provider server on each engine. The server
 * starts once in initTestCase. init builds the database, points the provider settings at the
 * server and records notices; cleanup deletes the window, removes the settings, clears the last
 * charged ticket and empties the database. Abrir opens the window with an action: 1 completes the
 * last charged ticket, 2 resends a given ticket. Capturar fills in the fields. Each case queues
 * the server's replies before pressing Aceptar, then compares notices, the operations the server
 * received and ticket 1's rows.
 */
#include "BaseDePrueba.h"
#include "MundoRecargas.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "airtime/frmRecargasElectronicas.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/shell/ModVentanas.h"
#include "sales/pos/EstadoMostrador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace MundoRecargas;

namespace {

// The text Filas(1) is expected to give for each of ticket 1's rows after a successful send:
// status GENERADO, provider code 00, Registro77 from the fixture, order 77, the carrier, product
// tel050 and the typed number.
const QString Generada = u"GENERADO|00|"_s + Registro77 + u"|77|libre|Telcel|tel050|5512345678"_s;

} // namespace

class tst_frmRecargasElectronicas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void enviaLaRecarga_data() { AgregarMotores(); }
    void enviaLaRecarga();
    void sinTicketNoAbre_data();
    void sinTicketNoAbre();
    void revisiones_data();
    void revisiones();
    void soloNumeros_data() { AgregarMotores(); }
    void soloNumeros();
    void productoDelImporteElegido_data() { AgregarMotores(); }
    void productoDelImporteElegido();
    void pendienteSeDice_data() { AgregarMotores(); }
    void pendienteSeDice();
    void dobleClicUnaPeticion_data() { AgregarMotores(); }
    void dobleClicUnaPeticion();
    void salir_data();
    void salir();
    void reenvioConLaMismaOrden_data();
    void reenvioConLaMismaOrden();
    void ventaMostradorSoloSiEstaAbierta_data();
    void ventaMostradorSoloSiEstaAbierta();
    void otraEstacionLaEstaEnviando_data() { AgregarMotores(); }
    void otraEstacionLaEstaEnviando();

private:
    // The window opened as the browser opens it.
    frmRecargasElectronicas *Abrir(int accion, qint32 folio = 1);
    void Capturar(const QString &numero, const QString &confirmacion, const QString &compania,
                  const QString &importe);

    BaseDePrueba m_base;
    // Started once for the whole class, so each case queues only the replies it needs and reads
    // back only the requests it caused.
    ServidorFalso m_servidor;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QPointer<frmRecargasElectronicas> m_ventana;
};
KANTELO_PRUEBA(tst_frmRecargasElectronicas)

void tst_frmRecargasElectronicas::initTestCase()
{
    QVERIFY(m_servidor.Iniciar());
}

void tst_frmRecargasElectronicas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    UsarProveedor(m_servidor);
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmRecargasElectronicas::cleanup()
{
    delete m_ventana.data();
    m_mensajes.reset();
    QuitarAjustes();
    ModEstandar::UltimoFolioTicket = 0;
    m_base.Limpiar();
}

// For action 1 the ticket is taken from UltimoFolioTicket, so that is set first; for action 2 the
// ticket goes in VarFolio, and action 1 gets 0. Form_Load runs only after both fields are set, so
// it sees the action and ticket chosen here. Returns null if the window could not be opened.
frmRecargasElectronicas *tst_frmRecargasElectronicas::Abrir(int accion, qint32 folio)
{
    if (accion == 1)
        ModEstandar::UltimoFolioTicket = folio;
    m_ventana =
        qobject_cast<frmRecargasElectronicas *>(ModVentanas::AbrirNueva(u"frmRecargasElectronicas"_s));
    if (!m_ventana)
        return nullptr;
    m_ventana->Action = accion;
    m_ventana->VarFolio = accion == 2 ? folio : 0;
    m_ventana->Form_Load();
    return m_ventana;
}

// setText skips the per-key digit filter, so text such as "55-1234-56" reaches Aceptar's checks;
// an empty company or amount leaves that combo unchosen.
void tst_frmRecargasElectronicas::Capturar(const QString &numero, const QString &confirmacion,
                                           const QString &compania, const QString &importe)
{
    m_ventana->txtNumero->setText(numero);
    m_ventana->txtConfirmacion->setText(confirmacion);
    if (!compania.isEmpty())
        m_ventana->cmbCompania->setCurrentText(compania);
    if (!importe.isEmpty())
        m_ventana->cmbArticulo->setCurrentText(importe);
}

// The clerk's whole top-up: typed number, carrier, amount, Aceptar; the
// window closes without a word and the ticket is done with.
void tst_frmRecargasElectronicas::enviaLaRecarga()
{
    QVERIFY(Abrir(1));
    QVERIFY(m_ventana->isVisible());
    // The amount list stays hidden until a carrier is chosen, and no carrier is chosen at first.
    QVERIFY(!m_ventana->cmbArticulo->isVisible());
    QCOMPARE(m_ventana->cmbCompania->currentIndex(), -1);
    QTest::keyClicks(m_ventana->txtNumero, Numero);
    QTest::keyClicks(m_ventana->txtConfirmacion, Numero);
    m_ventana->cmbCompania->setCurrentText(u"Telcel"_s);
    QVERIFY(m_ventana->cmbArticulo->isVisible());
    QVERIFY(m_ventana->cmbArticulo->findText(u"$50.00"_s) >= 0);
    m_ventana->cmbArticulo->setCurrentText(u"$50.00"_s);
    // Choosing "$50.00" under this carrier selects product tel050, which is the one sent.
    QCOMPARE(m_ventana->ArticuloRecarga, u"tel050"_s);
    // Replies are used in order: first the order request, answered with order 77, then the top-up,
    // answered with code 00.
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Filas(1), (QStringList{Generada, Generada}));
    QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
    // The ticket of a finished new sale is cleared back to 0.
    QCOMPARE(ModEstandar::UltimoFolioTicket, 0);
    QTRY_VERIFY(!m_ventana);
}

// No exchange without a charged ticket whose top-up is pending.
void tst_frmRecargasElectronicas::sinTicketNoAbre_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("accion");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<bool>("generada");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Folio 0 means no charged ticket, a generated ticket has nothing pending, and ticket 999
        // has no top-ups at all.
        QTest::newRow(NombreFila(m, "venta nueva con folio 0")) << m << 1 << 0 << false;
        QTest::newRow(NombreFila(m, "venta nueva ya generada")) << m << 1 << 1 << true;
        QTest::newRow(NombreFila(m, "reenvío de un ticket sin recargas")) << m << 2 << 999 << false;
    }
}

void tst_frmRecargasElectronicas::sinTicketNoAbre()
{
    QFETCH(int, accion);
    QFETCH(qint32, folio);
    QFETCH(bool, generada);
    if (generada)
        QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET STATUS = 'GENERADO'"_s));
    // The window is still created; it shows the notice while loading and then closes itself.
    QVERIFY(Abrir(accion, folio));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | No hay un ticket cobrado con recarga de tiempo aire pendiente"_s});
    QTRY_VERIFY(!m_ventana);
    // Nothing may reach the provider.
    QCOMPARE(m_servidor.Peticiones().size(), 0);
}

// The checks of Aceptar, in their order; nothing is sent or written.
void tst_frmRecargasElectronicas::revisiones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("confirmacion");
    QTest::addColumn<QString>("compania");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("visto");
    const QString otro = u"5587654321"_s;
    // The two "required" notices end with the text Senas gives for an exclamation, while every
    // case here is looked up with icon Ninguno.
    const QString aviso = Senas(Mensajes::Icono::Exclamacion);
    for (const QString &m : BaseDePrueba::Motores()) {
        // Rows follow the order of Aceptar's checks: number length, confirmation length, match,
        // company, amount.
        QTest::newRow(NombreFila(m, "nueve dígitos"))
            << m << u"551234567"_s << u"551234567"_s << u"Telcel"_s << u"$50.00"_s
            << u"Kantelo | El Número debe tener 10 Digitos"_s;
        // "55-1234-56" is ten characters but only eight digits, so the length check counts digits,
        // not characters.
        QTest::newRow(NombreFila(m, "pegado con guiones"))
            << m << u"55-1234-56"_s << u"55-1234-56"_s << u"Telcel"_s << u"$50.00"_s
            << u"Kantelo | El Número debe tener 10 Digitos"_s;
        QTest::newRow(NombreFila(m, "confirmación corta"))
            << m << Numero << u"55123"_s << u"Telcel"_s << u"$50.00"_s
            << u"Kantelo | El Número de Confirmación debe tener 10 Digitos"_s;
        QTest::newRow(NombreFila(m, "no coinciden")) << m << Numero << otro << u"Telcel"_s << u"$50.00"_s
                                                     << u"Kantelo | El Número de confirmación no coincide"_s;
        QTest::newRow(NombreFila(m, "sin compañía")) << m << Numero << Numero << QString() << QString()
                                                     << u"Kantelo | La compañia es requerida,"_s + aviso;
        QTest::newRow(NombreFila(m, "sin importe")) << m << Numero << Numero << u"Telcel"_s << QString()
                                                    << u"Kantelo | El Articulo es requerido,"_s + aviso;
    }
}

void tst_frmRecargasElectronicas::revisiones()
{
    QFETCH(QString, numero);
    QFETCH(QString, confirmacion);
    QFETCH(QString, compania);
    QFETCH(QString, importe);
    QFETCH(QString, visto);
    QVERIFY(Abrir(2));
    // Shown so that focus can be checked after a "required" notice.
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
    // ticket 1's rows before the click, to prove the checks write nothing.
    const QStringList antes = Filas(1);
    Capturar(numero, confirmacion, compania, importe);
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno), QStringList{visto});
    QCOMPARE(Filas(1), antes);
    QCOMPARE(m_servidor.Peticiones().size(), 0);
    QVERIFY(m_ventana);
    // After either "required" notice focus returns to the company box, and the missing combo is
    // painted (255, 255, 128): the company box when no company was chosen, otherwise the amount
    // box.
    if (visto.contains(u"requerid"_s)) {
        QCOMPARE(QApplication::focusWidget(), m_ventana->cmbCompania);
        QComboBox *pintada = compania.isEmpty() ? m_ventana->cmbCompania : m_ventana->cmbArticulo;
        QCOMPARE(Fondo(pintada), QColor(255, 255, 128));
    }
}

// Only digits get into the number boxes; Backspace works without a word.
void tst_frmRecargasElectronicas::soloNumeros()
{
    QVERIFY(Abrir(2));
    // "55a1" loses the 'a' and keeps "551"; Backspace then leaves "55". In "9-" the '-' is
    // refused. Each refused key gives one notice, so two in all.
    QTest::keyClicks(m_ventana->txtNumero, u"55a1"_s);
    QTest::keyClick(m_ventana->txtNumero, Qt::Key_Backspace);
    QTest::keyClicks(m_ventana->txtConfirmacion, u"9-"_s);
    QCOMPARE(m_ventana->txtNumero->text(), u"55"_s);
    QCOMPARE(m_ventana->txtConfirmacion->text(), u"9"_s);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             (QStringList{u"Kantelo | Solo se permiten números"_s, u"Kantelo | Solo se permiten números"_s}));
}

// The amount shown is the product's price; the product sent is the row's
// own, where its face value says something else.
void tst_frmRecargasElectronicas::productoDelImporteElegido()
{
    // Both products share one company. pru-a has value 100 and price 30; pru-b has value 30 and
    // price 100.
    QVERIFY(InsertarFilas(
        u"COMPANIAS"_s, u"CLAVE, DESCRIPCION, VALOR, ARTICULO, PRECIO"_s,
        {{u"pru"_s, u"Prueba"_s, 100, u"pru-a"_s, 30}, {u"pru"_s, u"Prueba"_s, 30, u"pru-b"_s, 100}}));
    QVERIFY(Abrir(2));
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    // "$30.00" is pru-a's price, so pru-a must be chosen even though pru-b's face value is 30.
    Capturar(Numero, Numero, u"Prueba"_s, u"$30.00"_s);
    QCOMPARE(m_ventana->cmbArticulo->count(), 2);
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
    // The second request, the top-up, must name pru-a, and both of ticket 1's rows must store it.
    QVERIFY(m_servidor.Peticiones().at(1).cuerpo.contains("<idproducto>pru-a</idproducto>"));
    QCOMPARE(Textos(u"SELECT ARTCOMPANIA FROM VENTATIEMPO WHERE FOLIOTICKET = 1"_s),
             (QStringList{u"pru-a"_s, u"pru-a"_s}));
}

// A top-up that did not end generated is told, and stays pending.
void tst_frmRecargasElectronicas::pendienteSeDice()
{
    QVERIFY(Abrir(2));
    m_servidor.Responder(Xml(Orden("77")));
    // Provider code 05 is not a success, so the rows stay PENDIENTE and the notice quotes the
    // code.
    m_servidor.Responder(Xml(Recarga("05")));
    Capturar(Numero, Numero, u"Telcel"_s, u"$50.00"_s);
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QCOMPARE(
        Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
        QStringList{u"Kantelo | La recarga del ticket 1 no fue realizada por el proveedor (código 05); sigue "
                    "pendiente"_s});
    QCOMPARE(Textos(u"SELECT STATUS FROM VENTATIEMPO WHERE FOLIOTICKET = 1"_s),
             (QStringList{u"PENDIENTE"_s, u"PENDIENTE"_s}));
    QTRY_VERIFY(!m_ventana);
}

// A second click while the exchange runs sends nothing more.
void tst_frmRecargasElectronicas::dobleClicUnaPeticion()
{
    QVERIFY(Abrir(2));
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
    m_servidor.Responder(Xml(Orden("77")));
    m_servidor.Responder(Xml(Recarga("00")));
    Capturar(Numero, Numero, u"Telcel"_s, u"$50.00"_s);
    bool deshabilitado = false;
    // A zero timer fires only while an event loop runs, here during the first click's exchange. It
    // records whether Aceptar is disabled at that moment and clicks it again.
    QTimer::singleShot(0, this, [&] {
        deshabilitado = !m_ventana->CmdGuardar->isEnabled();
        QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    });
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QVERIFY(deshabilitado);
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Despite the second click, only one order and one top-up reach the server.
    QCOMPARE(Operaciones(m_servidor), (QStringList{u"idOrden"_s, u"realizarRecarga:77"_s}));
    QCOMPARE(Filas(1), (QStringList{Generada, Generada}));
}

// Salir leaves the ticket of a new sale behind; a resend leaves it alone.
void tst_frmRecargasElectronicas::salir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("accion");
    QTest::addColumn<qint32>("folioDespues");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Leaving a new sale clears the last charged ticket to 0; leaving a resend keeps ticket 1.
        QTest::newRow(NombreFila(m, "venta nueva")) << m << 1 << 0;
        QTest::newRow(NombreFila(m, "reenvío")) << m << 2 << 1;
    }
}

void tst_frmRecargasElectronicas::salir()
{
    QFETCH(int, accion);
    QFETCH(qint32, folioDespues);
    ModEstandar::UltimoFolioTicket = 1;
    QVERIFY(Abrir(accion));
    QTest::mouseClick(m_ventana->cmdCancelar, Qt::LeftButton);
    QTRY_VERIFY(!m_ventana);
    QCOMPARE(ModEstandar::UltimoFolioTicket, folioDespues);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(m_servidor.Peticiones().size(), 0);
}

// A top-up left without an answer goes again only under its order, and
// only when the clerk says so.
void tst_frmRecargasElectronicas::reenvioConLaMismaOrden_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("si");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sí")) << m << true;
        QTest::newRow(NombreFila(m, "no")) << m << false;
    }
}

void tst_frmRecargasElectronicas::reenvioConLaMismaOrden()
{
    QFETCH(bool, si);
    // A stored order with the row still pending makes ticket 1 look like a send that got no
    // answer.
    QVERIFY(Ejecutar(u"UPDATE VENTATIEMPO SET IDORDEN = '77' WHERE FOLIOTICKET = 1"_s));
    QVERIFY(Abrir(2));
    // Only a top-up reply is queued, since the existing order 77 is reused and no new one is
    // requested.
    m_servidor.Responder(Xml(Recarga("00")));
    // The recorder gives this answer to the yes/no question that Aceptar asks.
    m_mensajes->Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    Capturar(Numero, Numero, u"Telcel"_s, u"$50.00"_s);
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo),
             QStringList{u"Kantelo | La recarga del ticket 1 quedó sin respuesta del proveedor (orden 77). "
                         "Confirme con el cliente que no la recibió. ¿Reenviarla con la misma orden?"_s});
    const QStringList enviadas = si ? QStringList{u"realizarRecarga:77"_s} : QStringList();
    QCOMPARE(Operaciones(m_servidor), enviadas);
    // "Yes" sends and generates under order 77; "No" sends nothing and leaves the row pending with
    // its order.
    const QString estado = si ? u"GENERADO 77"_s : u"PENDIENTE 77"_s;
    QCOMPARE(Textos(u"SELECT STATUS || ' ' || IDORDEN FROM VENTATIEMPO WHERE FOLIOTICKET = 1"_s),
             (QStringList{estado, estado}));
    QTRY_VERIFY(!m_ventana);
}

// Leaving new-sale mode starts the next customer in the counter sale, when
// it is open; without it the window closes all the same.
void tst_frmRecargasElectronicas::ventaMostradorSoloSiEstaAbierta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("abierta");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "venta abierta")) << m << true;
        QTest::newRow(NombreFila(m, "venta cerrada")) << m << false;
    }
}

void tst_frmRecargasElectronicas::ventaMostradorSoloSiEstaAbierta()
{
    QFETCH(bool, abierta);
    // Mostrar opens the counter sale window only in the "venta abierta" rows.
    QPointer<QWidget> venta = abierta ? ModVentanas::Mostrar(u"frmVentaMostrador"_s) : nullptr;
    QCOMPARE(bool(venta), abierta);
    ModEstandar::TicketCobrado = true;
    QVERIFY(Abrir(1));
    QTest::mouseClick(m_ventana->cmdCancelar, Qt::LeftButton);
    QTRY_VERIFY(!m_ventana);
    // With the counter sale open, leaving clears TicketCobrado to start the next customer; without
    // it the flag stays true.
    QCOMPARE(ModEstandar::TicketCobrado, !abierta);
    QCOMPARE(ModEstandar::UltimoFolioTicket, 0);
    // Deleting null does nothing, so the closed-sale row needs no check here.
    delete venta.data();
}

// Two workstations complete the same ticket: the other one claims it inside
// its transaction while this clerk presses Aceptar. This one waits for it,
// is told who sends, and sends nothing.
void tst_frmRecargasElectronicas::otraEstacionLaEstaEnviando()
{
    // Server time from the database, so the expected notice shows the same HH:mm:ss that the other
    // workstation writes.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    QVERIFY(Abrir(2));
    Capturar(Numero, Numero, u"Telcel"_s, u"$50.00"_s);
    m_servidor.Responder(Xml(Orden("77")));
    QString falla;
    // The other workstation runs this UPDATE on its own connection, claiming ticket 1 for CAJA2;
    // "falla" collects its error text.
    OtraEstacion otra(m_base,
                      OtraEstacion::Sentencias({{u"UPDATE VENTATIEMPO SET COMPANIA = 'Movistar', "
                                                 "EQUIPOENVIO = 'CAJA2', FECHAENVIO = ?, CLAVEENVIO = 'otra' "
                                                 "WHERE FOLIOTICKET = 1"_s,
                                                 {ahora}}},
                                               &falla));
    // Waits until the other workstation has done its update, then Aceptar is pressed between Pedir
    // and Terminar.
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla() + falla));
    otra.Pedir();
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla() + falla));
    // The blocked wait itself is required only on pg; on other engines only the outcome is
    // checked.
    if (m_base.motor == u"pg"_s)
        QVERIFY(otra.SeVioEsperar());
    // The notice names the claiming workstation and the time it wrote.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | La recarga del ticket 1 se está enviando desde el equipo CAJA2 ("_s +
                         ahora.toString(u"HH:mm:ss"_s) + u')'});
    // An order reply was queued, yet no request may be sent.
    QCOMPARE(m_servidor.Peticiones().size(), 0);
    // The other workstation's carrier stays: this one wrote nothing.
    QCOMPARE(Textos(u"SELECT COMPANIA || ' ' || EQUIPOENVIO FROM VENTATIEMPO WHERE FOLIOTICKET = 1"_s),
             (QStringList{u"Movistar CAJA2"_s, u"Movistar CAJA2"_s}));
}

#include "tst_frmRecargasElectronicas.moc"
