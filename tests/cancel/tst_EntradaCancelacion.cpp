/*
 * Tests the entry point that decides how a document is cancelled, judged by the messages the user
 * sees and the hooks it calls. init swaps the status query and the reason window for lambdas that
 * record each call in m_llamadas, and MensajesGrabadora queues the Si/No answers and records every
 * message shown. entrada drives CancelarDocumento through table rows that run setup statements
 * first, and canceladaMientrasPregunta commits a cancellation while a question is open. decision
 * checks the order that Decidir applies to a DatosDocumento, with no database. cleanup clears both
 * hooks before wiping the database.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FabricaPagos.h"
#include "Pruebas.h"

#include "cancel/Mod_Tablas_CancelacionV20.h"
#include "core/base/Formato.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/Mod_MultiPacCancelacion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Mod_Tablas_CancelacionV20;
using Mensajes::Botones;
using Mensajes::Icono;

namespace {

const QString Kantelo = u"Kantelo | "_s;
const QString Confirmacion = u"Confirmación | "_s;

// Expected text of a notice: the "Kantelo | " title, the text, and Senas for the icon, with
// nothing added when the icon is Ninguno.
QString Aviso(const QString &texto, Icono icono = Icono::Ninguno)
{
    return Kantelo + texto + (icono == Icono::Ninguno ? QString() : Senas(icono));
}

// Expected text of a question: the confirmation title, the text, and Senas for no icon with Si/No
// buttons.
QString Pregunta(const QString &texto)
{
    return Confirmacion + texto + Senas(Icono::Ninguno, Botones::SiNo);
}

// Another workstation cancels the document while the user reads the
// question: the answer comes after its commit.
class MensajesConOtraEstacion : public MensajesGrabadora {
public:
    Mensajes::Respuesta Mostrar(const QString &texto, Icono icono, Botones botones, const QString &titulo) override
    {
        // The statement runs once, before the first message is recorded; std::exchange empties it
        // so that later messages don't run it again.
        if (!sentencia.isEmpty())
            Ejecutar(std::exchange(sentencia, QString()));
        return MensajesGrabadora::Mostrar(texto, icono, botones, titulo);
    }
    QString sentencia;
};

} // namespace

class tst_EntradaCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void entrada_data();
    void entrada();
    void canceladaMientrasPregunta_data() { AgregarMotores(); }
    void canceladaMientrasPregunta();
    void decision_data();
    void decision();

private:
    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    QStringList m_llamadas; // the status query's and the reason window's
};

void tst_EntradaCancelacion::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_EntradaCancelacion::init()
{
    // The engine is the part of the data tag before the first colon.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // the pure decision's rows need no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    m_llamadas.clear();
    // Each call is recorded as "SAT " plus series, folio and mode, with no space between series
    // and folio, e.g. "SAT A126 PASIVA"; returning true reports the query as done.
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = [this](const QString &serie, int folio, const QString &modo) {
        m_llamadas << u"SAT "_s + serie + QString::number(folio) + u' ' + modo;
        return true;
    };
    // Records the reason window's request as its fields joined by "|", with the total formatted to
    // two decimals, so 116 is written as 116.00.
    AbrirMotivo = [this](const SolicitudMotivo &s) {
        m_llamadas << u"Motivo "_s +
                          QStringList{s.sucursal, s.serie, QString::number(s.folio), Formato(s.total, u"0.00"_s),
                                      s.uuid, s.tabla, s.rfcReceptor}
                              .join(u'|');
    };
}

void tst_EntradaCancelacion::cleanup()
{
    // Cleared so that no later test calls lambdas that capture this object.
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = nullptr;
    AbrirMotivo = nullptr;
    m_base.Limpiar();
    m_salida.reset();
}

void tst_EntradaCancelacion::entrada_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QStringList>("antes"); // states no save makes
    QTest::addColumn<QString>("respuestas"); // S or N to each question, in order
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<int>("cancelada"); // the document's CANCELADA after
    QTest::addColumn<QStringList>("llamadas");

    // pagosCancelados cancels every P-series receipt; "P7" in antes is not SQL but a marker
    // telling entrada to insert an active receipt, folio 7, that pays invoice 125.
    const QString pagosCancelados = u"UPDATE PAGOS_FAC SET CANCELADA = 1 WHERE SERIE = 'P'"_s;
    const QString sinElectronica = u"DELETE FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 126"_s;
    // Builds the statement that sets a code on an A-series folio, 126 by default.
    const auto codigo = [](const QString &c, int folio = 126) -> QString {
        return u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '"_s + c +
               u"' WHERE SERIE = 'A' AND FOLIO = "_s + QString::number(folio);
    };
    const QString cancelada126 = u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 126"_s;
    const QString consulta126 = Pregunta(PreguntaConsulta(u"A"_s, 126));
    const QString confirmar126 = Pregunta(PreguntaCancelar(u"A"_s, 126));
    const QString interna128 = Pregunta(PreguntaInterna(u"A"_s, 128));
    // The reason window's record for A-126 once its cancellation is confirmed.
    const QString motivo126 = u"Motivo S1|A|126|116.00|U-126|FACTURAS|URE180429TM6"_s;
    const QStringList nada;

    for (const QString &m : BaseDePrueba::Motores()) {
        // Two payment rows: with the P receipts cancelled and P7 added, P7 is named; with no
        // setup, P1, the first active receipt of several, is named.
        QTest::newRow(NombreFila(m, "pagada por un recibo activo"))
            << u"FACTURA"_s << u"A"_s << 125 << QStringList{pagosCancelados, u"P7"_s} << QString()
            << QStringList{Aviso(u"El Documento con Serie Serie A y Folio 125 No puede ser Cancelado ya que cuenta "
                                 u"con el Pago P7 Activo."_s)}
            << true << 0 << nada;
        QTest::newRow(NombreFila(m, "el primer recibo activo de varios"))
            << u"FACTURA"_s << u"A"_s << 125 << QStringList() << QString()
            << QStringList{Aviso(u"El Documento con Serie Serie A y Folio 125 No puede ser Cancelado ya que cuenta "
                                 u"con el Pago P1 Activo."_s)}
            << true << 0 << nada;
        QTest::newRow(NombreFila(m, "todos sus recibos cancelados: pasa"))
            << u"FACTURA"_s << u"A"_s << 125 << QStringList{pagosCancelados} << u"N"_s
            << QStringList{Pregunta(PreguntaCancelar(u"A"_s, 125))} << false << 0 << nada;
        QTest::newRow(NombreFila(m, "sin información electrónica"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{sinElectronica} << QString()
            << QStringList{Aviso(TextoSinElectronica, Icono::Exclamacion)} << false << 0 << nada;
        // Missing electronic data is reported even when the flag already says cancelled.
        QTest::newRow(NombreFila(m, "sin información electrónica, cancelada"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{sinElectronica, cancelada126} << QString()
            << QStringList{Aviso(TextoSinElectronica, Icono::Exclamacion)} << false << 1 << nada;
        // A 211 code offers the status query: answering S calls it in PASIVA mode and returns
        // true, while N, even when the code has a trailing blank, moves on to the cancel
        // confirmation and the reason window.
        QTest::newRow(NombreFila(m, "en proceso: consulta al SAT"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{codigo(u"211"_s)} << u"S"_s
            << QStringList{consulta126} << true << 0 << QStringList{u"SAT A126 PASIVA"_s};
        QTest::newRow(NombreFila(m, "en proceso con blancos, consulta declinada: confirmar"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{codigo(u"211 "_s)} << u"NS"_s
            << QStringList{consulta126, confirmar126} << false << 0 << QStringList{motivo126};
        // A 214 code skips the query offer, and answering N to the confirmation opens no window.
        QTest::newRow(NombreFila(m, "214: sin oferta de consulta"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{codigo(u"214"_s)} << u"N"_s
            << QStringList{confirmar126} << false << 0 << nada;
        // Unstamped A-128 gets the internal-cancellation question: S marks it and puts goods back,
        // N leaves it as it was.
        QTest::newRow(NombreFila(m, "sin timbrar: cancelación interna"))
            << u"FACTURA"_s << u"A"_s << 128 << QStringList() << u"S"_s << QStringList{interna128} << true << 1
            << nada;
        QTest::newRow(NombreFila(m, "sin timbrar: interna declinada"))
            << u"FACTURA"_s << u"A"_s << 128 << QStringList() << u"N"_s << QStringList{interna128} << false << 0
            << nada;
        QTest::newRow(NombreFila(m, "en proceso y sin timbrar, consulta declinada: interna"))
            << u"FACTURA"_s << u"A"_s << 128 << QStringList{codigo(u"211"_s, 128)} << u"NS"_s
            << QStringList{Pregunta(PreguntaConsulta(u"A"_s, 128)), interna128} << true << 1 << nada;
        // A NULL UUID counts as unstamped, so A-126 gets the internal question.
        QTest::newRow(NombreFila(m, "UUID nulo: no tiene folio fiscal"))
            << u"FACTURA"_s << u"A"_s << 126
            << QStringList{u"UPDATE DATOSELECTRONICA SET UUID = NULL WHERE SERIE = 'A' AND FOLIO = 126"_s}
            << u"N"_s << QStringList{Pregunta(PreguntaInterna(u"A"_s, 126))} << false << 0 << nada;
        QTest::newRow(NombreFila(m, "ya cancelada, timbrada"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList{cancelada126} << QString()
            << QStringList{Aviso(TextoYaCancelado)} << false << 1 << nada;
        QTest::newRow(NombreFila(m, "ya cancelada, sin timbrar"))
            << u"FACTURA"_s << u"A"_s << 128
            << QStringList{u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 128"_s} << QString()
            << QStringList{Aviso(TextoYaCancelado)} << false << 1 << nada;
        QTest::newRow(NombreFila(m, "timbrada y vigente: ventana de motivo"))
            << u"FACTURA"_s << u"A"_s << 126 << QStringList() << u"S"_s << QStringList{confirmar126} << false << 0
            << QStringList{motivo126};
        // A NULL CANCELADA counts as not cancelled.
        QTest::newRow(NombreFila(m, "CANCELADA nula está vigente"))
            << u"FACTURA"_s << u"A"_s << 126
            << QStringList{u"UPDATE FACTURAS SET CANCELADA = NULL WHERE SERIE = 'A' AND FOLIO = 126"_s} << u"N"_s
            << QStringList{confirmar126} << false << 0 << nada;
        QTest::newRow(NombreFila(m, "no existe el documento"))
            << u"FACTURA"_s << u"A"_s << 999 << QStringList() << QString()
            << QStringList{Aviso(u"No existe el Documento con Serie A y Folio 999."_s, Icono::Exclamacion)} << false
            << 0 << nada;
        // The type picks the table, so A-126 requested as NOTA is not found.
        QTest::newRow(NombreFila(m, "una factura pedida como nota no existe"))
            << u"NOTA"_s << u"A"_s << 126 << QStringList() << QString()
            << QStringList{Aviso(u"No existe el Documento con Serie A y Folio 126."_s, Icono::Exclamacion)} << false
            << 0 << nada;
        // A receipt goes through the same confirmation; its record has a total of 0.00, the table
        // PAGOS_FAC and an empty receiver RFC.
        QTest::newRow(NombreFila(m, "recibo: su propia serie y folio como documento pagado"))
            << u"PAGO"_s << u"P"_s << 2 << QStringList() << u"S"_s
            << QStringList{Pregunta(PreguntaCancelar(u"P"_s, 2))} << false << 0
            << QStringList{u"Motivo S1|P|2|0.00|U-P2|PAGOS_FAC|"_s};
    }
}

// The checks in their order, by the texts the user sees.
void tst_EntradaCancelacion::entrada()
{
    QFETCH(QString, tipo);
    QFETCH(QString, serie);
    QFETCH(int, folio);
    QFETCH(QStringList, antes);
    QFETCH(QString, respuestas);
    QFETCH(QStringList, vistos);
    QFETCH(bool, resultado);
    QFETCH(int, cancelada);
    QFETCH(QStringList, llamadas);
    for (const QString &sql : std::as_const(antes)) {
        if (sql == u"P7"_s) {
            FabricaPagos::Recibo p7;
            p7.folio = 7;
            // The default receipt is changed to folio 7, and its first related document to invoice
            // 125.
            p7.pagos.first().relacionados.first().folioF = 125;
            QVERIFY(FabricaPagos::Insertar(p7));
        } else {
            QVERIFY2(Ejecutar(sql), qPrintable(sql));
        }
    }
    MensajesGrabadora mensajes;
    // Each S queues Si and any other character queues No, in order; an empty string queues
    // nothing.
    for (const QChar r : respuestas)
        mensajes.Responder(r == u'S' ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    const QString tabla = TablaDeTipo(tipo);
    // FAC+ count before the call, so that what this call adds can be measured.
    const int movimientos = int(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s));

    QCOMPARE(CancelarDocumento(serie, folio, tipo), resultado);
    QCOMPARE(Vistos(mensajes, Icono::Ninguno), vistos);
    QCOMPARE(m_llamadas, llamadas);
    // Skipped for folio 999 and for NOTA, which have no row in the table checked.
    if (folio != 999 && tipo != u"NOTA"_s)
        QCOMPARE(ValorEntero(u"SELECT COALESCE(CANCELADA, 0) FROM "_s + tabla + u" WHERE SERIE = ? AND FOLIO = ?"_s,
                             {serie, folio}),
                 qint64(cancelada));
    // Only an internal cancellation of the credit invoice puts goods back.
    const bool devuelve = cancelada == 1 && folio == 128 && !antes.join(u' ').contains(u"CANCELADA = 1"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s), movimientos + (devuelve ? 1 : 0));
}

// Cancelled elsewhere while the user was asked: nothing put back twice,
// and the user is told.
void tst_EntradaCancelacion::canceladaMientrasPregunta()
{
    MensajesConOtraEstacion mensajes;
    // The other station's commit runs just before the question is recorded, so the check made
    // after the Si answer finds the invoice already cancelled.
    mensajes.sentencia = u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 128"_s;
    mensajes.Responder(Mensajes::Respuesta::Si);
    QVERIFY(!CancelarDocumento(u"A"_s, 128, u"FACTURA"_s));
    // The result is false, the question is followed by the already-cancelled notice, and no FAC+
    // movement is written.
    QCOMPARE(Vistos(mensajes, Icono::Ninguno),
             (QStringList{Pregunta(PreguntaInterna(u"A"_s, 128)), Aviso(TextoYaCancelado)}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s), 0);
}

void tst_EntradaCancelacion::decision_data()
{
    QTest::addColumn<bool>("encabezado");
    QTest::addColumn<bool>("cancelado");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<bool>("electronica");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("declinada");
    QTest::addColumn<int>("paso");
    const QString u = u"U-1"_s;
    // The rows pair conflicting flags to show precedence: NoExiste comes before a payment, a
    // payment before missing electronic data, missing data before the cancelled flag, and an
    // undeclined 211 before the cancelled flag.
    QTest::newRow("sin encabezado, con pago") << false << false << u"P1"_s << true << u << QString() << false
                                             << int(Paso::NoExiste);
    QTest::newRow("pago antes que electrónica") << true << true << u"P1"_s << false << u << QString() << false
                                               << int(Paso::PagoActivo);
    QTest::newRow("electrónica antes que cancelada") << true << true << QString() << false << u << QString()
                                                    << false << int(Paso::SinElectronica);
    QTest::newRow("211 antes que cancelada") << true << true << QString() << true << u << u"211"_s << false
                                            << int(Paso::OfrecerConsulta);
    QTest::newRow("211 declinado, cancelada") << true << true << QString() << true << u << u"211"_s << true
                                             << int(Paso::YaCancelado);
    // An empty uuid means unstamped: cancelled gives YaCancelado, and not cancelled gives
    // CancelacionInterna even with code 203; stamped, vigente and with code 202 gives Confirmar.
    QTest::newRow("cancelada sin timbrar") << true << true << QString() << true << QString() << QString() << false
                                          << int(Paso::YaCancelado);
    QTest::newRow("sin timbrar") << true << false << QString() << true << QString() << u"203"_s << false
                                << int(Paso::CancelacionInterna);
    QTest::newRow("202 vigente: se confirma") << true << false << QString() << true << u << u"202"_s << false
                                             << int(Paso::Confirmar);
}

// The order of the checks, without a database.
void tst_EntradaCancelacion::decision()
{
    QFETCH(bool, encabezado);
    QFETCH(bool, cancelado);
    QFETCH(QString, pago);
    QFETCH(bool, electronica);
    QFETCH(QString, uuid);
    QFETCH(QString, codigo);
    QFETCH(bool, declinada);
    QFETCH(int, paso);
    DatosDocumento d;
    d.hayEncabezado = encabezado;
    d.cancelado = cancelado;
    d.pagoActivo = pago;
    d.hayElectronica = electronica;
    d.uuid = uuid;
    d.codigo = codigo;
    // Paso is compared as an int because the column holds int.
    QCOMPARE(int(Decidir(d, declinada)), paso);
}

KANTELO_PRUEBA(tst_EntradaCancelacion)
#include "tst_EntradaCancelacion.moc"
