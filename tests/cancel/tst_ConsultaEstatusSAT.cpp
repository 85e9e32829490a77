/*
 * Tests the status query sent to the authority's cancellation service against a local fake server.
 * Respuesta builds the SOAP answers the server plays back, and Preparar stamps credit invoice
 * A-128 with a fixed UUID and a cancellation code. Each test then calls ConsultarEstatusSAT in
 * MASIVO or PASIVA mode and reads back the code, the CANCELADA flag, the FAC+ movements, the
 * recorded messages and the server's request log. Rows whose data tag starts with an engine name
 * get a freshly prepared database, and the settings written in init point the query at the fake
 * server; the expression rows need neither.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCancelacion.h"
#include "FabricaTimbres.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "core/base/MensajesGrabadora.h"
#include "pac/ModPAC.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModConsultaCancelacionSAT;
using Mensajes::Icono;

namespace {

// Fixed UUID that Preparar writes into A-128 and that the tests expect back in expressions and
// summaries.
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000128"_s;

// The authority's answer; a null field is left out.
QByteArray Respuesta(const QString &codigo, const QString &estado, const QString &estatus,
                     const QString &cancelable = u"Cancelable con aceptación"_s)
{
    QString campos;
    const auto campo = [&](const QString &nombre, const QString &valor) {
        // A null value omits the element, but an empty one still writes it with no text, which is
        // how rows tell a missing field from a blank one; values are escaped, so "&" is sent as
        // "&amp;".
        if (!valor.isNull())
            campos += u"<a:"_s + nombre + u'>' + valor.toHtmlEscaped() + u"</a:"_s + nombre + u'>';
    };
    campo(u"CodigoEstatus"_s, codigo);
    campo(u"EsCancelable"_s, cancelable);
    campo(u"Estado"_s, estado);
    campo(u"EstatusCancelacion"_s, estatus);
    return (u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            u"<ConsultaResponse xmlns=\"http://tempuri.org/\"><ConsultaResult "
            u"xmlns:a=\"http://schemas.datacontract.org/2004/07/Sat.Cfdi.Negocio.ConsultaCfdi.Servicio\" "
            u"xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"_s +
            campos + u"</ConsultaResult></ConsultaResponse></s:Body></s:Envelope>"_s)
        .toUtf8();
}

QString Codigo(int folio = FabricaCancelacion::Credito)
{
    // Codigo reads A-128's code through FilasLeidas::Texto; the row where a NULL code stays
    // expects "<nulo>" from it.
    return FilasLeidas::Texto(
        Valor(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?"_s, {folio}));
}

int Cancelada(int folio = FabricaCancelacion::Credito)
{
    // COALESCE makes a NULL flag read as 0.
    return Valor(u"SELECT COALESCE(CANCELADA, 0) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?"_s, {folio}).toInt();
}

qint64 Devoluciones()
{
    // Counts every FAC+ movement in the database; the tests compare it with the number of
    // cancellations that should have put goods back.
    return ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC+'"_s);
}

} // namespace

class tst_ConsultaEstatusSAT : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void expresion_data();
    void expresion();
    void sobreValido_data() { AgregarMotores(); }
    void sobreValido();
    void tablaDeSerie_data();
    void tablaDeSerie();
    void transiciones_data();
    void transiciones();
    void pasiva_data();
    void pasiva();
    void problemas_data();
    void problemas();
    void sinRespuesta_data();
    void sinRespuesta();

private:
    bool Preparar(const QString &codigo = u""_s);

    CarpetaDatosPrueba m_datos;
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    ServidorFalso m_sat;
};

void tst_ConsultaEstatusSAT::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
    QVERIFY(m_sat.Iniciar());
}

void tst_ConsultaEstatusSAT::init()
{
    // Data tags look like "engine:name", and the text before the first colon picks the engine;
    // tags without one, such as the expresion rows, return before any database work.
    const QString etiqueta = QString::fromLatin1(QTest::currentDataTag());
    const QString motor = etiqueta.section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return;
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCancelacion::Preparar(m_base, motor, m_salida));
    // Points the query at the fake server, with the namespace its SOAPAction uses and a zero
    // pause.
    DireccionConsultaSAT().guardar(m_sat.Direccion() + u"/ConsultaCFDIService.svc?wsdl"_s);
    EspacioNombresConsultaSAT().guardar(u"http://tempuri.org/"_s);
    PausaConsultaSAT().guardar(0);
    // A known prior value lets sinRespuesta see the query overwrite MensajePAC.
    ModPAC::MensajePAC = u"de antes"_s;
}

void tst_ConsultaEstatusSAT::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
}

// The credit invoice A-128 stamped with Uuid and that code (null: NULL).
bool tst_ConsultaEstatusSAT::Preparar(const QString &codigo)
{
    // The first statement binds codigo; because && and || short-circuit, the second statement runs
    // only when codigo is null, and it then writes NULL explicitly.
    return Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = ? WHERE SERIE = 'A' AND FOLIO = ?"_s,
                    {Uuid, codigo, FabricaCancelacion::Credito}) &&
           (!codigo.isNull() ||
            Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = NULL WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {FabricaCancelacion::Credito}));
}

void tst_ConsultaEstatusSAT::expresion_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("tt");
    // tt keeps at least two decimals and up to six, with no thousands separator: 1160.5 gains a
    // zero, 0.125 keeps its three decimals and 100 becomes 100.00.
    QTest::newRow("1160.5") << u"1160.5"_s << u"1160.50"_s;
    QTest::newRow("0.125") << u"0.125"_s << u"0.125"_s;
    QTest::newRow("100") << u"100"_s << u"100.00"_s;
    QTest::newRow("sin miles") << u"1234567.5"_s << u"1234567.50"_s;
    QTest::newRow("seis decimales") << u"99.999999"_s << u"99.999999"_s;
}

void tst_ConsultaEstatusSAT::expresion()
{
    QFETCH(QString, total);
    QFETCH(QString, tt);
    QCOMPARE(Expresion(u"AAA010101AAA"_s, u"XAXX010101000"_s, Decimal::Leer(total), Uuid),
             u"?re=AAA010101AAA&rr=XAXX010101000&tt="_s + tt + u"&id="_s + Uuid);
}

// The request as it leaves: its address, headers and an envelope the
// schema tools read, an RFC with "&" and "Ñ" inside its text unharmed.
void tst_ConsultaEstatusSAT::sobreValido()
{
    QVERIFY(Preparar());
    // An RFC with "&" and "Ñ" checks escaping: the file must pass xmllint, and after parsing the
    // RFC must come back intact as element text.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET RFC = 'A&Ñ010101AAA', TOTAL = 1160.5 WHERE SERIE = 'A' AND FOLIO = ?"_s,
                     {FabricaCancelacion::Credito}));
    m_sat.ResponderXml(200, Respuesta(CodigoSatisfactorio, u"Vigente"_s, QString()));
    const qsizetype antes = m_sat.Peticiones().size();
    MensajesGrabadora mensajes;
    QVERIFY(ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, u"MASIVO"_s));
    // One query sends exactly one request.
    QCOMPARE(m_sat.Peticiones().size(), antes + 1);
    const ServidorFalso::Peticion &p = m_sat.Peticiones().last();
    QCOMPARE(p.ruta, QByteArray("/ConsultaCFDIService.svc?wsdl"));
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray("http://tempuri.org/IConsultaCFDIService/Consulta"));
    QVERIFY(p.encabezado("Content-Type").startsWith("text/xml; charset=utf-8"));
    const QString ruta = m_salida->filePath(u"consulta.xml"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(ruta, p.cuerpo));
    QByteArray errores;
    // xmllint --noout must exit with 0, and its error output is captured.
    QCOMPARE(FabricaTimbres::Herramienta(u"xmllint"_s, {u"--noout"_s, ruta}, nullptr, &errores), 0);
    QDomDocument d;
    // Parsed with namespace processing so that the Consulta element's namespace can be compared.
    QVERIFY(d.setContent(p.cuerpo, true));
    const QDomElement consulta = d.documentElement().firstChildElement(u"Body"_s).firstChildElement(u"Consulta"_s);
    QCOMPARE(consulta.namespaceURI(), u"http://tempuri.org/"_s);
    QCOMPARE(consulta.firstChildElement(u"expresionImpresa"_s).text(),
             u"?re=EKU9003173C9&rr=A&Ñ010101AAA&tt=1160.50&id="_s + Uuid);
    // A Vigente answer in MASIVO mode shows no message.
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_ConsultaEstatusSAT::tablaDeSerie_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("tabla");
    // Every engine gets the same rows; antes is an optional statement, run first, that makes two
    // kinds of document share a series, showing which table wins.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "factura")) << u"A"_s << QString() << u"FACTURAS"_s;
        QTest::newRow(NombreFila(m, "nota de crédito")) << u"NC"_s << QString() << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "pago de la segunda sucursal")) << u"PB"_s << QString() << u"PAGOS_FAC"_s;
        // Blanks around the series are ignored.
        QTest::newRow(NombreFila(m, "con blancos")) << u" B "_s << QString() << u"FACTURAS"_s;
        // A series that no branch uses yields no table name.
        QTest::newRow(NombreFila(m, "de nadie")) << u"X"_s << QString() << QString();
        QTest::newRow(NombreFila(m, "la nota de cargo gana a la factura"))
            << u"B"_s << u"UPDATE SUCURSALES SET SERIENOTACARGO = 'B' WHERE SUCURSAL = 'S1'"_s << u"NOTASCARGO"_s;
        QTest::newRow(NombreFila(m, "el pago gana a la nota de descuento"))
            << u"Z"_s
            << u"UPDATE SUCURSALES SET SERIENOTADESCUENTO = 'Z', SERIEPAGO = CASE SUCURSAL WHEN 'S2' THEN 'Z' "
               u"ELSE SERIEPAGO END"_s
            << u"PAGOS_FAC"_s;
    }
}

void tst_ConsultaEstatusSAT::tablaDeSerie()
{
    QFETCH(QString, serie);
    QFETCH(QString, antes);
    QFETCH(QString, tabla);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    // Preset to "-" so that a row expecting no table shows TablaDeSerie overwrote it.
    QString leida = u"-"_s;
    ErrorBD error;
    // TablaDeSerie must succeed even for an unknown series; only the name it writes differs.
    QVERIFY(TablaDeSerie(serie, leida, error));
    QCOMPARE(leida, tabla);
}

void tst_ConsultaEstatusSAT::transiciones_data()
{
    QTest::addColumn<QString>("antes"); // null: NULL
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("estatus");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<int>("cancelada");
    // nulo is a null QString: in antes it means an SQL NULL, and in estatus it means an omitted
    // element.
    const QString nulo;
    const QString cancelado = u"Cancelado"_s, vigente = u"Vigente"_s, proceso = u"En proceso"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // When the authority answers Cancelado, every code except 202 becomes 201 and the invoice
        // is marked; a Cancelado answer that is still En proceso keeps 211 but is marked too.
        QTest::newRow(NombreFila(m, "211 cancelado")) << u"211"_s << cancelado << nulo << u"201"_s << 1;
        QTest::newRow(NombreFila(m, "214 cancelado")) << u"214"_s << cancelado << u""_s << u"201"_s << 1;
        QTest::newRow(NombreFila(m, "sin código, cancelado")) << u""_s << cancelado << nulo << u"201"_s << 1;
        QTest::newRow(NombreFila(m, "202 cancelado: se marca, el código queda"))
            << u"202"_s << cancelado << nulo << u"202"_s << 1;
        QTest::newRow(NombreFila(m, "rechazo 305 cancelado: se marca"))
            << u"305"_s << cancelado << nulo << u"201"_s << 1;
        QTest::newRow(NombreFila(m, "NULL cancelado: se marca")) << nulo << cancelado << nulo << u"201"_s << 1;
        QTest::newRow(NombreFila(m, "cancelado aún en proceso")) << u"211"_s << cancelado << proceso << u"211"_s
                                                                 << 1;
        // When it answers Vigente, En proceso sets 211, a blank or rejected estatus clears 211 or
        // 214 (even with a trailing blank) to empty, and 203 or NULL are left as they were.
        QTest::newRow(NombreFila(m, "214 vigente en proceso")) << u"214"_s << vigente << proceso << u"211"_s << 0;
        QTest::newRow(NombreFila(m, "vacío vigente en proceso")) << u""_s << vigente << proceso << u"211"_s << 0;
        QTest::newRow(NombreFila(m, "211 vigente sin proceso: se limpia")) << u"211"_s << vigente << u""_s << u""_s
                                                                           << 0;
        QTest::newRow(NombreFila(m, "214 con blancos vigente: se limpia"))
            << u"214 "_s << vigente << u"Solicitud rechazada"_s << u""_s << 0;
        QTest::newRow(NombreFila(m, "203 vigente: queda")) << u"203"_s << vigente << nulo << u"203"_s << 0;
        QTest::newRow(NombreFila(m, "NULL vigente: queda")) << nulo << vigente << nulo << u"<nulo>"_s << 0;
    }
}

// How the authority's answer moves the document, and the goods of an
// invoice it holds cancelled come back once.
void tst_ConsultaEstatusSAT::transiciones()
{
    QFETCH(QString, antes);
    QFETCH(QString, estado);
    QFETCH(QString, estatus);
    QFETCH(QString, despues);
    QFETCH(int, cancelada);
    QVERIFY(Preparar(antes));
    m_sat.ResponderXml(200, Respuesta(CodigoSatisfactorio, estado, estatus));
    MensajesGrabadora mensajes;
    QVERIFY(ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, u"MASIVO"_s));
    QCOMPARE(Codigo(), despues);
    QCOMPARE(Cancelada(), cancelada);
    // Devoluciones must equal cancelada: one FAC+ movement when the answer marks the invoice, none
    // otherwise.
    QCOMPARE(Devoluciones(), qint64(cancelada));
    QCOMPARE(mensajes.textos(), QStringList());
    // Asked again, the authority's same answer puts nothing back twice.
    m_sat.ResponderXml(200, Respuesta(CodigoSatisfactorio, estado, estatus));
    QVERIFY(ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, u"MASIVO"_s));
    QCOMPARE(Devoluciones(), qint64(cancelada));
}

void tst_ConsultaEstatusSAT::pasiva_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("estatus");
    QTest::addColumn<QString>("cancelable");
    QTest::addColumn<QString>("resumen");
    // Each summary begins with the UUID line, then the fields follow, separated by CR LF and each
    // ending in a period.
    const QString comprobante = u"Comprobante: "_s + Uuid;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "espera al receptor"))
            << u"Vigente"_s << u"En proceso"_s << u"Cancelable con aceptación"_s
            << comprobante + u"\r\nEstado: Vigente.\r\nEstado de cancelación: En proceso.\r\n"
                             u"Informacion del comprobante: Cancelable con aceptación."_s;
        // An empty estatus and a null cancelable are both left out of the summary, so only Estado
        // remains.
        QTest::newRow(NombreFila(m, "sólo los campos con texto"))
            << u"Vigente"_s << u""_s << QString() << comprobante + u"\r\nEstado: Vigente."_s;
    }
}

void tst_ConsultaEstatusSAT::pasiva()
{
    QFETCH(QString, estado);
    QFETCH(QString, estatus);
    QFETCH(QString, cancelable);
    QFETCH(QString, resumen);
    QVERIFY(Preparar(u"211"_s));
    m_sat.ResponderXml(200, Respuesta(CodigoSatisfactorio, estado, estatus, cancelable));
    MensajesGrabadora mensajes;
    QVERIFY(ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, u"PASIVA"_s));
    // PASIVA mode shows the summary as one information message, titled "Kantelo | ".
    QCOMPARE(Vistos(mensajes, Icono::Informacion), QStringList{u"Kantelo | "_s + resumen});
}

void tst_ConsultaEstatusSAT::problemas_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("estadoHttp");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("visto");
    // Every critical message starts with the title and TextoProblemas; when the answer carries a
    // code text it is appended, as with "N - 602".
    const QString problemas = u"Kantelo | "_s + TextoProblemas;
    for (const QString &m : BaseDePrueba::Motores())
        for (const QString &modo : {u"MASIVO"_s, u"PASIVA"_s}) {
            QTest::newRow(NombreFila(m, qPrintable(modo + u": no encontrado"_s)))
                << modo << 200 << Respuesta(u"N - 602: Comprobante no encontrado."_s, QString(), QString(), QString())
                << problemas + u"N - 602: Comprobante no encontrado."_s;
            // A 500 HTML page and a 503 body that is not XML carry no code text, so only the
            // prefix is shown.
            QTest::newRow(NombreFila(m, qPrintable(modo + u": página de error"_s)))
                << modo << 500 << QByteArray("<html><body><h1>Error 500</h1></body></html>") << problemas;
            QTest::newRow(NombreFila(m, qPrintable(modo + u": texto que no es XML"_s)))
                << modo << 503 << QByteArray("Servicio no disponible & <") << problemas;
        }
}

// An answer that is not the authority's success changes nothing, in either
// mode, and is told once; nothing is sent again.
void tst_ConsultaEstatusSAT::problemas()
{
    QFETCH(QString, modo);
    QFETCH(int, estadoHttp);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, visto);
    QVERIFY(Preparar(u"211"_s));
    m_sat.ResponderXml(estadoHttp, cuerpo);
    const qsizetype antes = m_sat.Peticiones().size();
    MensajesGrabadora mensajes;
    // The query still returns true here: the failure is reported by the message, not by the return
    // value.
    QVERIFY(ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, modo));
    QCOMPARE(m_sat.Peticiones().size(), antes + 1);
    QCOMPARE(Vistos(mensajes, Icono::Critico), QStringList{visto});
    // Code 211 and a zero flag show that the failed answer changed nothing.
    QCOMPARE(Codigo(), u"211"_s);
    QCOMPARE(Cancelada(), 0);
}

void tst_ConsultaEstatusSAT::sinRespuesta_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QStringList>("vistos");
    for (const QString &m : BaseDePrueba::Motores()) {
        // MASIVO shows no message when the service is unreachable, while PASIVA shows the
        // connection text.
        QTest::newRow(NombreFila(m, "MASIVO")) << u"MASIVO"_s << QStringList();
        QTest::newRow(NombreFila(m, "PASIVA")) << u"PASIVA"_s << QStringList{u"Kantelo | Sin conexión a internet"_s};
    }
}

// A service that never answers: the tries end, the reason is kept.
void tst_ConsultaEstatusSAT::sinRespuesta()
{
    QFETCH(QString, modo);
    QFETCH(QStringList, vistos);
    QVERIFY(Preparar(u"211"_s));
    // A closed address makes every try fail.
    DireccionConsultaSAT().guardar(ServidorFalso::DireccionCerrada(u"/ConsultaCFDIService.svc?wsdl"_s));
    MensajesGrabadora mensajes;
    // The query returns false and leaves TextoSinConexion in MensajePAC, in place of "de antes".
    QVERIFY(!ConsultarEstatusSAT(u"A"_s, FabricaCancelacion::Credito, modo));
    QCOMPARE(ModPAC::MensajePAC, TextoSinConexion);
    QCOMPARE(Vistos(mensajes, Icono::Critico), vistos);
    QCOMPARE(Codigo(), u"211"_s);
    // No document, no electronic data: nothing is asked.
    const qsizetype antes = m_sat.Peticiones().size();
    DireccionConsultaSAT().guardar(m_sat.Direccion() + u"/ConsultaCFDIService.svc?wsdl"_s);
    // Both calls return false without contacting the restored server, so its request count stays
    // the same.
    QVERIFY(!ConsultarEstatusSAT(u"A"_s, 999, modo));
    QVERIFY(!ConsultarEstatusSAT(u"X"_s, FabricaCancelacion::Credito, modo));
    QCOMPARE(m_sat.Peticiones().size(), antes);
}

KANTELO_PRUEBA(tst_ConsultaEstatusSAT)
#include "tst_ConsultaEstatusSAT.moc"
