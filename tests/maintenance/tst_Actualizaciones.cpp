/*
 * Tests the startup update check, `Mod_Actualizaciones::VerificarActualizacion`, against a local
 * `ServidorFalso`. The check posts a SOAP query, reads the pipe-separated text of the `Resp`
 * element and keeps the offer in `DATOS_ACTUALIZACION`. Before each row, `init` opens the engine's
 * test database, creates the update table and leaves `VARSIS` with exactly one taxpayer code. It
 * also points the `Servicios` settings at the fake server and swaps the window and updater-file
 * hooks for counters. `Guardar` and `Guardado` write and read the stored offer in the same
 * "count|version|description|address" text, so each table row states the state before and after as
 * plain strings.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/net/RutaXml.h"
#include "maintenance/Mod_Actualizaciones.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A successful answer: `resp` goes unescaped as the text of `ConsultaActualizacionResponse/Resp`,
// so "NULL" or "" reach the check exactly as written.
QByteArray Resultado(const QByteArray &resp)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ns1=\"urn:act\"><SOAP-ENV:Body>"
           "<ns1:ConsultaActualizacionResponse><Resp>" +
           resp + "</Resp></ns1:ConsultaActualizacionResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A SOAP Fault with no `Resp` element at all; the rows send it with status 200, so only the body
// tells it from a real answer.
QByteArray Falla()
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>RFC "
           "desconocido</faultstring></soap:Fault></soap:Body>"
           "</soap:Envelope>";
}

// The stored offer as "count|version|description|address", "null" for a
// NULL count, or "sin fila".
QString Guardado()
{
    // Only the first row is read; `Guardar` keeps the table at one row or none.
    Consulta q(u"SELECT ACTUALIZACION_DISPONIBLE, VERSION_ACTUALIZACION, DESCRIPCION_ACTUALIZACION, "
               "URL_ACTUALIZACION FROM DATOS_ACTUALIZACION"_s);
    if (!q.Ejecutar())
        return u"error: "_s + q.Error().descripcion();
    if (!q.Siguiente())
        return u"sin fila"_s;
    // The NULL test comes before `toInt`, which would turn NULL into 0 and confuse "no count" with
    // a count of 0, the mandatory update.
    const QString cuenta = q.Valor(0).isNull() ? u"null"_s : QString::number(q.Valor(0).toInt());
    return QStringList{cuenta, q.Valor(1).toString(), q.Valor(2).toString(), q.Valor(3).toString()}.join(
        u'|');
}

// The inverse of `Guardado`. "-1|||" splits into "-1", "", "", "", so the text must always carry
// four fields unless it is "sin fila".
void Guardar(const QString &estado)
{
    // Deleting first keeps at most one row; "sin fila" stops here and leaves the table empty.
    QVERIFY(Ejecutar(u"DELETE FROM DATOS_ACTUALIZACION"_s));
    if (estado == u"sin fila"_s)
        return;
    const QStringList c = estado.split(u'|');
    // "null" binds a typed null int so the column stores NULL rather than 0; anything else goes
    // through `toInt`, e.g. "3" gives 3.
    const QVariant cuenta =
        c.at(0) == u"null"_s ? QVariant(QMetaType::fromType<int>()) : QVariant(c.at(0).toInt());
    QVERIFY(Ejecutar(u"INSERT INTO DATOS_ACTUALIZACION (ACTUALIZACION_DISPONIBLE, VERSION_ACTUALIZACION, "
                     "DESCRIPCION_ACTUALIZACION, URL_ACTUALIZACION) VALUES (?, ?, ?, ?)"_s,
                     {cuenta, c.at(1), c.at(2), c.at(3)}));
}

// The offer most rows start from: 3 postponements left on version 4.1.0.
const QString kOferta = u"3|4.1.0|Mejoras|http://descargas/4.1.0"_s;

} // namespace

// One ServidorFalso per row, created in `init` and deleted in `cleanup`; `Peticiones()` therefore
// counts only this row's requests.
class tst_Actualizaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void respuestas_data();
    void respuestas();
    void solicitudEnviada_data() { AgregarMotores(); }
    void solicitudEnviada();
    void sinDireccionNoSeConsulta_data() { AgregarMotores(); }
    void sinDireccionNoSeConsulta();
    void creaLaTablaQueFalta_data() { AgregarMotores(); }
    void creaLaTablaQueFalta();
    void falloDeBaseNoDetieneElInicio_data() { AgregarMotores(); }
    void falloDeBaseNoDetieneElInicio();

private:
    BaseDePrueba m_base;
    ServidorFalso *m_servidor = nullptr;
    // Calls to the `MostrarFrmActualizacion` hook: the update window that the check would have
    // shown.
    int m_ventanas = 0;
    // Calls to the `VerificarArchivosActualizador` hook.
    int m_descargas = 0;
};

void tst_Actualizaciones::init()
{
    // Every slot needs a "motor" column, which is why each `_data` slot adds the engines.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Mod_Actualizaciones::CrearTablaActualizacion());
    // `VARSIS` must hold exactly one row, whose `RFC` the request sends as `Rfc`.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (RFC) VALUES (?)"_s, {u"AAA010101AAA"_s}));

    m_servidor = new ServidorFalso(this);
    QVERIFY(m_servidor->Iniciar());
    Ajustes::Almacen().setValue(u"Servicios/DireccionActualizacion"_s, m_servidor->Direccion());
    // A 0.4 s wait keeps the silent-server row well under the 5000 ms bound in `respuestas`.
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.4);
    m_ventanas = 0;
    m_descargas = 0;
    // Replacing the hooks keeps the check from opening a window or touching files; the counters
    // prove each was reached.
    Mod_Actualizaciones::MostrarFrmActualizacion = [this] { ++m_ventanas; };
    Mod_Actualizaciones::VerificarArchivosActualizador = [this] { ++m_descargas; };
}

void tst_Actualizaciones::cleanup()
{
    // The hooks capture `this`, so they are cleared before the next row can reach them.
    Mod_Actualizaciones::MostrarFrmActualizacion = nullptr;
    Mod_Actualizaciones::VerificarArchivosActualizador = nullptr;
    // Removes the whole group, both keys set in `init`.
    Ajustes::Almacen().remove(u"Servicios"_s);
    delete m_servidor;
    m_servidor = nullptr;
    m_base.Limpiar();
}

void tst_Actualizaciones::respuestas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("antes"); // stored offer before the check
    QTest::addColumn<int>("estado");    // HTTP status; 0: the server keeps silent
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("despues");   // stored offer after it
    QTest::addColumn<int>("posposiciones"); // -1: no update window

    // Count -1 with empty fields: no offer pending.
    const QString sinOferta = u"-1|||"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // Field layout of `Resp`: the fourth field is the version, the fifth the description, the
        // sixth the address; later fields are ignored. A different version resets the count to 5,
        // the same version keeps the stored count but takes the new text, and any failure keeps
        // `kOferta` and shows no window.
        QTest::newRow(NombreFila(m, "NULL borra la oferta"))
            << m << kOferta << 200 << Resultado("NULL") << sinOferta << -1;
        QTest::newRow(NombreFila(m, "la versión del sistema no es oferta"))
            << m << kOferta << 200 << Resultado("a|b|c| 4.0.5 |d|u") << kOferta << -1;
        QTest::newRow(NombreFila(m, "primera oferta"))
            << m << sinOferta << 200 << Resultado("a|b|c|4.1.0|Mejoras de 'timbrado'|http://d/4.1.0|x")
            << u"5|4.1.0|Mejoras de 'timbrado'|http://d/4.1.0"_s << 5;
        QTest::newRow(NombreFila(m, "otra versión renueva la cuenta"))
            << m << kOferta << 200 << Resultado("a|b|c|4.2.0|Nueva|http://d/4.2.0")
            << u"5|4.2.0|Nueva|http://d/4.2.0"_s << 5;
        QTest::newRow(NombreFila(m, "misma versión tras dos posposiciones"))
            << m << kOferta << 200 << Resultado("a|b|c|4.1.0|Mejoras nuevas|http://d/4.1.0")
            << u"3|4.1.0|Mejoras nuevas|http://d/4.1.0"_s << 3;
        // A stored count of 0 stays 0 for the same version, and the window still opens with 0
        // postponements.
        QTest::newRow(NombreFila(m, "cuenta 0, obligatoria"))
            << m << u"0|4.1.0|Mejoras|http://d"_s << 200 << Resultado("a|b|c|4.1.0|Mejoras|http://d")
            << u"0|4.1.0|Mejoras|http://d"_s << 0;
        QTest::newRow(NombreFila(m, "cuenta nula, oferta nueva"))
            << m << u"null|4.1.0||"_s << 200 << Resultado("a|b|c|4.1.0|Mejoras|http://d")
            << u"5|4.1.0|Mejoras|http://d"_s << 5;
        QTest::newRow(NombreFila(m, "menos de seis campos"))
            << m << sinOferta << 200 << Resultado("a|b|c|4.3.0") << u"5|4.3.0||"_s << 5;
        QTest::newRow(NombreFila(m, "sin fila, se crea antes de guardar"))
            << m << u"sin fila"_s << 200 << Resultado("a|b|c|4.3.0|D|U") << u"5|4.3.0|D|U"_s << 5;
        QTest::newRow(NombreFila(m, "HTTP 500")) << m << kOferta << 500 << Resultado("NULL") << kOferta << -1;
        QTest::newRow(NombreFila(m, "HTTP 404")) << m << kOferta << 404 << QByteArray() << kOferta << -1;
        QTest::newRow(NombreFila(m, "falla SOAP")) << m << kOferta << 200 << Falla() << kOferta << -1;
        QTest::newRow(NombreFila(m, "sin elemento Resp"))
            << m << kOferta << 200 << QByteArray("<SOAP-ENV:Envelope><SOAP-ENV:Body/></SOAP-ENV:Envelope>")
            << kOferta << -1;
        QTest::newRow(NombreFila(m, "Resp vacío")) << m << kOferta << 200 << Resultado("") << kOferta << -1;
        QTest::newRow(NombreFila(m, "no es XML"))
            << m << kOferta << 200 << QByteArray("Fatal error: ConsultaActualizacion.php") << kOferta << -1;
        // Status 0 means the server accepts the connection and never replies.
        QTest::newRow(NombreFila(m, "no contesta a tiempo"))
            << m << kOferta << 0 << QByteArray() << kOferta << -1;
    }
}

void tst_Actualizaciones::respuestas()
{
    QFETCH(QString, antes);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, despues);
    QFETCH(int, posposiciones);

    Guardar(antes);
    // `Callar` leaves the check waiting until the 0.4 s limit set in `init`.
    if (estado == 0)
        m_servidor->Callar();
    else
        m_servidor->ResponderXml(estado, cuerpo);
    MensajesGrabadora grabadora;
    QElapsedTimer reloj;
    reloj.start();
    Mod_Actualizaciones::VerificarActualizacion();
    // Bounds every row, the timeout one included, so a hung request fails here instead of stalling
    // the run.
    QVERIFY(reloj.elapsed() < 5000);

    // One request even when it fails: nothing is retried.
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    QCOMPARE(Guardado(), despues);
    QCOMPARE(Mod_Actualizaciones::PosposicionesRestantes, posposiciones);
    // The window opens exactly when the check leaves a count of 0 or more.
    QCOMPARE(m_ventanas, posposiciones >= 0 ? 1 : 0);
    // The updater files are checked once whatever the answer was.
    QCOMPARE(m_descargas, 1);
    // Network and parse failures stay silent: no message box and no `ErrorVerificacion`.
    QVERIFY(grabadora.mensajes().isEmpty());
    QCOMPARE(Mod_Actualizaciones::ErrorVerificacion, QString());
    if (posposiciones >= 0) {
        const QStringList campos = despues.split(u'|');
        QCOMPARE(Mod_Actualizaciones::VersionActualizacion, campos.at(1));
        QCOMPARE(Mod_Actualizaciones::DescripcionActualizacion, campos.at(2));
        QCOMPARE(Mod_Actualizaciones::URLActualizacion, campos.at(3));
    }
}

void tst_Actualizaciones::solicitudEnviada()
{
    m_servidor->ResponderXml(200, Resultado("NULL"));
    Mod_Actualizaciones::VerificarActualizacion();
    QCOMPARE(m_servidor->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_servidor->Peticiones().first();
    // The endpoint under the configured address; it serves as both the `SOAPAction` prefix and the
    // `ns1` namespace.
    const QString servicio = m_servidor->Direccion() + u"/zorvatfac/zorvat/ConsultaActualizacion.php"_s;
    QCOMPARE(p.metodo, QByteArray("POST"));
    // The "?wsdl" query stays on the path the POST goes to.
    QCOMPARE(p.ruta, QByteArray("/zorvatfac/zorvat/ConsultaActualizacion.php?wsdl"));
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(QString::fromUtf8(p.encabezado("SOAPAction")), servicio + u"#ConsultaActualizacion"_s);

    QDomDocument documento;
    QVERIFY(RutaXml::Cargar(documento, QString::fromUtf8(p.cuerpo)));
    // `ConsultaActualizacion` sits unprefixed under the SOAP Body, with `Aplicacion` and `Rfc` as
    // children.
    const QString ruta = u"/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaActualizacion/"_s;
    QCOMPARE(RutaXml::Seleccionar(documento, ruta + u"Aplicacion"_s).toElement().text(), u"Kantelo"_s);
    QCOMPARE(RutaXml::Seleccionar(documento, ruta + u"Rfc"_s).toElement().text(), u"AAA010101AAA"_s);
    QCOMPARE(documento.documentElement().attribute(u"xmlns:ns1"_s), servicio);
    QCOMPARE(documento.documentElement().attribute(u"SOAP-ENV:encodingStyle"_s),
             u"http://schemas.xmlsoap.org/soap/encoding/"_s);
}

void tst_Actualizaciones::sinDireccionNoSeConsulta()
{
    // Without the address setting nothing is asked and the files are not checked either, so
    // `m_descargas` stays 0.
    Ajustes::Almacen().remove(u"Servicios/DireccionActualizacion"_s);
    Guardar(kOferta);
    MensajesGrabadora grabadora;
    Mod_Actualizaciones::VerificarActualizacion();
    QVERIFY(m_servidor->Peticiones().isEmpty());
    QCOMPARE(m_descargas, 0);
    QCOMPARE(m_ventanas, 0);
    QCOMPARE(Mod_Actualizaciones::PosposicionesRestantes, -1);
    QCOMPARE(Guardado(), kOferta);
    QVERIFY(grabadora.mensajes().isEmpty());
}

// The check recreates the dropped table before storing the offer.
void tst_Actualizaciones::creaLaTablaQueFalta()
{
    QVERIFY(Ejecutar(u"DROP TABLE DATOS_ACTUALIZACION"_s));
    m_servidor->ResponderXml(200, Resultado("a|b|c|4.1.0|D|U"));
    Mod_Actualizaciones::VerificarActualizacion();
    QCOMPARE(Guardado(), u"5|4.1.0|D|U"_s);
    QCOMPARE(Mod_Actualizaciones::PosposicionesRestantes, 5);
    // A second creation leaves the one row alone.
    QVERIFY(Mod_Actualizaciones::CrearTablaActualizacion());
    // `CrearTablaActualizacion` on an existing table neither adds a second row nor resets the
    // first.
    QCOMPARE(Guardado(), u"5|4.1.0|D|U"_s);
}

void tst_Actualizaciones::falloDeBaseNoDetieneElInicio()
{
    // VARSIS gone: the taxpayer cannot be read, nothing is asked.
    QVERIFY(Ejecutar(u"DROP TABLE VARSIS"_s));
    m_servidor->ResponderXml(200, Resultado("a|b|c|4.1.0|D|U"));
    MensajesGrabadora grabadora;
    Mod_Actualizaciones::VerificarActualizacion();
    // The database failure is kept in `ErrorVerificacion` instead of being shown, and no offer is
    // set.
    QVERIFY(!Mod_Actualizaciones::ErrorVerificacion.isEmpty());
    QCOMPARE(Mod_Actualizaciones::PosposicionesRestantes, -1);
    QCOMPARE(m_ventanas, 0);
    QVERIFY(grabadora.mensajes().isEmpty());

    // A failed statement while the offer is stored shows no window either.
    QVERIFY(Ejecutar(u"DROP TABLE DATOS_ACTUALIZACION"_s));
    // Storing fails with false and leaves `PosposicionesRestantes` at -1, so no window follows.
    QVERIFY(!Mod_Actualizaciones::RegistrarOfertaActualizacion(u"a|b|c|4.1.0|D|U"_s));
    QCOMPARE(Mod_Actualizaciones::PosposicionesRestantes, -1);
    QVERIFY(grabadora.mensajes().isEmpty());
}

KANTELO_PRUEBA(tst_Actualizaciones)
#include "tst_Actualizaciones.moc"
