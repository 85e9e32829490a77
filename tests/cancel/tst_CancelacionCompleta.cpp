/*
 * Runs the whole cancellation of one cash invoice against a test database and two local fake
 * servers: one plays the provider and one plays the authority's status service. init prepares the
 * database for the engine in the row's tag, leaves one active provider pointing at the fake
 * server, stores the authority's address and sets both pauses to zero. Each test queues canned
 * answers, then drives the entry point and the reason window through Cancelar, and checks the
 * messages and rows. cleanup closes leftover reason windows, sets the module hooks back to null
 * and drops the database and output folder, so every row starts fresh.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "cancel/ModCancelacion_Ateb.h"
#include "cancel/ModConsultaCancelacionSAT.h"
#include "cancel/Mod_Tablas_CancelacionV20.h"
#include "cancel/RegistroCancelacion.h"
#include "cancel/frmCancelacionMotivoV20.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/PasosInicio.h"
#include "pac/Mod_MultiPacCancelacion.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed UUID that init writes into DATOSELECTRONICA and RespuestaAteb echoes back, so the request
// and the acknowledgement name the same document.
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000127"_s;
// Folio of the cash invoice; aceptadaYCancelada also checks the cash ticket that
// FabricaCancelacion::TicketContado links to it.
constexpr qint32 Folio = FabricaCancelacion::Contado;

// The acknowledgement carries the UUID and the given status. It is HTML-escaped before it goes
// into XmlAcuseSAT, so it travels as text inside the envelope rather than as child elements.
// CodigoError and Mensaje are left empty.
QByteArray RespuestaAteb(const QString &estatus)
{
    const QString acuse = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Acuse><Folios><UUID>"_s + Uuid +
                          u"</UUID><EstatusUUID>"_s + estatus + u"</EstatusUUID></Folios></Acuse>"_s;
    return (u"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            u"<CancelaCFDIsResponse><CancelaCFDIsResult><CodigoError></CodigoError><Mensaje></Mensaje><XmlAcuseSAT>"_s +
            acuse.toHtmlEscaped() + u"</XmlAcuseSAT></CancelaCFDIsResult></CancelaCFDIsResponse></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

} // namespace

// The cash invoice cancelled from the entry to the authority's answer, with
// ATEB as the one active provider and the authority's service played by
// local servers.
class tst_CancelacionCompleta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // init takes the engine from the text before the first ':' of the row's tag.
    void aceptadaYCancelada_data() { AgregarMotores(); }
    void aceptadaYCancelada();
    void enProcesoYDespues_data();
    void enProcesoYDespues();

private:
    QStringList Cancelar();

    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    // Output folder filled by Preparar and dropped in cleanup.
    std::unique_ptr<QTemporaryDir> m_salida;
    // The provider's fake server; tests queue its answer with ResponderXml before cancelling.
    ServidorFalso m_ateb;
    // The authority's fake status service, answered the same way.
    ServidorFalso m_sat;
};

void tst_CancelacionCompleta::initTestCase()
{
    // Needs a data folder with the authority's seal material; both servers start once for all
    // rows.
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY(m_ateb.Iniciar() && m_sat.Iniciar());
}

void tst_CancelacionCompleta::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    // PostgreSQL rows are skipped, not failed, when no server is reachable.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    RegistroCancelacion::RegistrarVentanas();
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ? WHERE SERIE = 'A' AND FOLIO = ?"_s, {Uuid, Folio}));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = 'usuario', PASSWORDPAC = 'clave'"_s));
    // Emptying both provider tables first makes the two inserts below the only provider, principal
    // and active.
    QVERIFY(Ejecutar(u"DELETE FROM PACS"_s) && Ejecutar(u"DELETE FROM ZORVAT_MULTIPAC"_s));
    // The fake server's cancellation endpoint goes into URLPOSTCAN.
    QVERIFY(Ejecutar(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAPCAN, URLPOSTCAN) "
                     u"VALUES (1, 'ATEB', 1, 1, 'urn:CancelaCFDIs', ?)"_s,
                     {QString(m_ateb.Direccion() + u"/cancelaservices/cancelacfdi.asmx"_s)}));
    QVERIFY(Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (1, 'ATEB', 1, 1)"_s));
    ModConsultaCancelacionSAT::DireccionConsultaSAT().guardar(m_sat.Direccion() +
                                                              u"/ConsultaCFDIService.svc?wsdl"_s);
    // Zero pauses keep the run from waiting.
    ModConsultaCancelacionSAT::PausaConsultaSAT().guardar(0);
    ModCancelacion_Ateb::PausaCancelacionAteb().guardar(0);
}

void tst_CancelacionCompleta::cleanup()
{
    // Deletes any reason window a failed row left open, so the next row's Abierta cannot find a
    // stale one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmCancelacionMotivoV20 *>(w))
            delete w;
    // Sets every hook these modules expose back to null, so nothing set during one row carries
    // into the next.
    ModCancelacion_Ateb::CancelarCFDIAteb = nullptr;
    ModCancelacion_Dfacture::CancelarCFDIDfacture = nullptr;
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = nullptr;
    Mod_MultiPac::MarcarCancelado = nullptr;
    Mod_Tablas_CancelacionV20::AbrirMotivo = nullptr;
    PasosInicio::CrearTablasCancelacion = nullptr;
    PasosInicio::ActualizarTablasCancelacion = nullptr;
    m_base.Limpiar();
    m_salida.reset();
}

// The user confirms, picks reason 02 and sends; the messages seen.
QStringList tst_CancelacionCompleta::Cancelar()
{
    // The recorder answers Si to each confirmation in place of the user.
    MensajesGrabadora mensajes;
    mensajes.Responder(Mensajes::Respuesta::Si);
    // A true return here is turned into a readable string, so the list comparison in the caller
    // shows it as a failure.
    if (Mod_Tablas_CancelacionV20::CancelarDocumento(u"A"_s, Folio, u"FACTURA"_s))
        return {u"la entrada dio True"_s};
    auto *v = frmCancelacionMotivoV20::Abierta(u"A"_s, Folio, u"FACTURAS"_s);
    if (!v)
        return {u"no se abrió la ventana"_s};
    // The reason is chosen by index, not by text, so this depends on the order in which the combo
    // is filled.
    v->cmbMotivoCancelacion->setCurrentIndex(1);
    QTest::mouseClick(v->cmdEnviarCancelacion, Qt::LeftButton);
    // Drops the first recorded message, so the lists callers compare start after it.
    return Vistos(mensajes, Mensajes::Icono::Ninguno).mid(1);
}

// Accepted by ATEB, cancelled for the authority: the document is marked,
// its goods come back once, its cash ticket is cancelled and the user is
// told in that order.
void tst_CancelacionCompleta::aceptadaYCancelada()
{
    // Provider accepts with 201, then the authority reports "Cancelado".
    m_ateb.ResponderXml(200, RespuestaAteb(u"201"_s));
    m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(u"Cancelado"_s, u"Cancelado sin aceptación"_s));
    const qint32 ticket = FabricaCancelacion::TicketContado();
    QCOMPARE(Cancelar(),
             (QStringList{u"Kantelo | El Documento Electronico ha sido Cancelalado"_s,
                          u"Kantelo | El Ticket con folio "_s + QString::number(ticket) +
                              u" será cancelado automaticamente"_s,
                          u"Cancelación de FACTURAS | CFDI Cancelado"_s + Senas(Mensajes::Icono::Informacion)}));
    // The first element of CodigoYAcuse is the stored cancellation code.
    QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, Folio).value(0), u"201"_s);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s, {Folio}), 1);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 1);
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM TICKET WHERE FOLIO = ?"_s, {ticket}), 1);
    // Exactly one CANCELACION row for the folio, even though several steps touched it.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CANCELACION WHERE SERIE = 'A' AND FOLIO = ?"_s, {Folio}), 1);
}

void tst_CancelacionCompleta::enProcesoYDespues_data()
{
    // Two authority answers per engine: one still in process and one with an empty status.
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("estatus");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "vigente en proceso")) << u"Vigente"_s << u"En proceso"_s;
        QTest::newRow(NombreFila(m, "la autoridad no responde aún")) << u"Vigente"_s << u""_s;
    }
}

// Still in process: nothing moves. When the authority later says
// "Cancelado" (the browser's status query), the goods come back once.
void tst_CancelacionCompleta::enProcesoYDespues()
{
    QFETCH(QString, estado);
    QFETCH(QString, estatus);
    m_ateb.ResponderXml(200, RespuestaAteb(u"201"_s));
    m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(estado, estatus));
    const QStringList vistos = Cancelar();
    QCOMPARE(vistos.value(0), u"Kantelo | El Documento Electronico ha sido Cancelalado"_s);
    if (estatus == u"En proceso"_s) {
        QCOMPARE(vistos.value(1), u"Cancelación de FACTURAS | Comprobante en Proceso de cancelación."_s +
                                      Senas(Mensajes::Icono::Informacion));
        // In process stores code 211.
        QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, Folio).value(0), u"211"_s);
    } else {
        // The authority no longer holds it in process: the code is cleared.
        QCOMPARE(vistos.value(1), u"Kantelo | No se pudo Cancelar el CFDI"_s + Senas(Mensajes::Icono::Critico));
        QCOMPARE(FabricaCancelacion::CodigoYAcuse(u"A"_s, Folio).value(0), QString());
        // Restores 211 by hand, so the status queries below find a pending cancellation to finish.
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211' WHERE SERIE = 'A' AND FOLIO = ?"_s,
                         {Folio}));
    }
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s, {Folio}), 0);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 0);

    MensajesGrabadora mensajes;
    // Two status queries with the same answer show that the return of goods and the ticket notice
    // happen once, not once per query.
    for (int vez = 0; vez < 2; ++vez) {
        // Queued before each query, so both queries find an answer.
        m_sat.ResponderXml(200, FabricaCancelacion::RespuestaSat(u"Cancelado"_s, u"Cancelado sin aceptación"_s));
        QVERIFY(ModConsultaCancelacionSAT::ConsultaEstatusSAT(u"A"_s, Folio, u"PASIVA"_s));
    }
    QCOMPARE(ValorEntero(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s, {Folio}), 1);
    QCOMPARE(FabricaCancelacion::Devoluciones(), 1);
    // The automatic ticket-cancellation notice appears once across both queries.
    QCOMPARE(mensajes.textos().filter(u"será cancelado automaticamente"_s).size(), 1);
}

KANTELO_PRUEBA(tst_CancelacionCompleta)
#include "tst_CancelacionCompleta.moc"
