/*
 * Tests the Prodigia cancellation client against a local ServidorFalso on SQLite or PostgreSQL.
 * The request is built from stored credentials, the certificate and key files in the data folder
 * and the CANCELACION row. The answer decides what lands in DATOSELECTRONICA, whether an acuse
 * file is written beside the request and whether the signed request file is deleted. Rows tagged
 * with an engine get, in init, a fresh database, a signed request at CancelXMLA17.xml, "previo" in
 * both cancellation columns and a CANCELACION row for A 17; untagged rows skip that.
 * MensajesGrabadora captures the message boxes a call would show.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresAteb.h"
#include "SobresCancelacion.h"

#include "core/base/Ajustes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "pac/ModPAC.h"
#include "pac/ModPacProdigia.h"
#include "pac/ModPacProdigiaCancelacion.h"
#include "pac/Mod_MultiPac.h"
#include "pac/Mod_MultiPacCancelacion.h"
#include "pac/RegistroPac.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
namespace S = SobresAteb;
namespace C = SobresCancelacion;

namespace {

const QString Contrato = u"8f14e45f-ceea-4e7a-b1c3-2b6d0c9a7e21"_s;
const QString Usuario = u"usuario-prod"_s;
// Holds characters that are special in XML and SQL; peticion expects it back unchanged from the
// request body.
const QString Clave = u"clave O'Brien & <x>"_s;
const QString Uuid = u"6F1C2A6E-0000-4000-8000-000000000017"_s;
const QString Emisor = u"EKU9003173C9"_s;
// Title every failure message box must carry.
const QString Titulo = u"Error al Cancelar"_s;
// Written into CODIGOCANCELACION and ACUSECANCELACION by init, so tests can tell whether a call
// overwrote them.
const QString Previo = u"previo"_s;

// Returns the whole file, or an empty array when the file cannot be opened.
QByteArray BytesDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_ProdigiaCancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void carpetaDeArchivo_data();
    void carpetaDeArchivo();
    void arregloUUID_data();
    void arregloUUID();
    void peticion_data() { AgregarMotores(); }
    void peticion();
    void aceptada_data();
    void aceptada();
    void fallas_data();
    void fallas();
    void interrumpida_data();
    void interrumpida();
    void registrado_data() { AgregarMotores(); }
    void registrado();

private:
    // Cancels series A, folio 17 of FACTURAS at the given address. The action string is passed,
    // but peticion shows the SOAPAction header stays empty.
    bool Cancelar(const QString &url);
    // The acuse is saved in the same output folder as the request, named after the series and
    // folio.
    QString AcuseArchivo() const { return m_salida->path() + u"/CancelXMLAcuseA17.xml"_s; }

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    // Recreated in init for database rows and released in cleanup before the database is torn
    // down.
    std::unique_ptr<ServidorFalso> m_prodigia;
    // Path of the signed request. Success and reported failures delete it; interrupted calls keep
    // it.
    QString m_ruta;
};

void tst_ProdigiaCancelacion::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    // Database rows need the SAT test files, including one with a SAT seal.
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ProdigiaCancelacion::init()
{
    // The engine is the part of the data tag before ":". Tags such as "barras" in carpetaDeArchivo
    // name no engine, so those rows run without a database.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // a test without a database
    USAR_BASE(m_base, motor, false);
    QVERIFY(S::Preparar(m_base, motor, m_salida, u"usuario-ateb"_s, u"clave-ateb"_s));
    Mod_Tablas_CancelacionV20::CrearTablaCancelacion();
    // The signed request the dispatcher had written.
    m_ruta = m_salida->path() + u"/CancelXMLA17.xml"_s;
    QVERIFY(S::DocumentoSellado(u"A"_s, 17, m_ruta, "<Cancelacion/>"));
    // The UPDATE has no WHERE and touches every row; the checks later read only A 17.
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, CODIGOCANCELACION = ?, ACUSECANCELACION = ?"_s,
                     {Uuid, Previo, Previo}));
    // Default cancellation row: motive 02, total 116, no replacement UUID. arregloUUID rewrites it
    // per row.
    QVERIFY(Ejecutar(u"INSERT INTO CANCELACION (SERIE, FOLIO, UUID, RFCRECEPTOR, MOTIVO, UUIDSUSTITUYE, "
                     "TOTAL) VALUES ('A', 17, ?, 'URE180429TM6', '02', '', 116)"_s,
                     {Uuid}));
    m_prodigia = std::make_unique<ServidorFalso>();
    QVERIFY(m_prodigia->Iniciar());
    // Credentials go into the settings under the paths ModPacProdigia reads them from.
    Ajustes::Almacen().setValue(ModPacProdigia::ContratoTimbrado().ruta(), Contrato);
    Ajustes::Almacen().setValue(ModPacProdigia::UsuarioTimbrado().ruta(), Usuario);
    Ajustes::Almacen().setValue(ModPacProdigia::PasswordTimbrado().ruta(), Clave);
    Mod_MultiPac::EstadoHTTP.clear();
    ModPAC::MensajePAC.clear();
}

void tst_ProdigiaCancelacion::cleanup()
{
    // registrado sets this hook through RegistrarVentanas, so it is cleared before the next row.
    Mod_MultiPac::CancelarProdigia = nullptr;
    ModPAC::ProcesarRespuestaTimbre = nullptr;
    // The server stops before S::Terminar releases the database and output folder.
    m_prodigia.reset();
    S::Terminar(m_base, m_salida);
}

bool tst_ProdigiaCancelacion::Cancelar(const QString &url)
{
    return ModPacProdigia::CancelarProdigia(m_ruta, u"A"_s, 17, u"FACTURAS"_s, u"urn:sin-uso"_s, url);
}

void tst_ProdigiaCancelacion::carpetaDeArchivo_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("carpeta");
    // The folder is everything up to and including the last separator of either kind, so
    // "C:\a/b\c/A17.xml" keeps "C:\a/b\c/". A bare name gives a null string.
    QTest::newRow("barras") << u"/var/datos/A17.xml"_s << u"/var/datos/"_s;
    QTest::newRow("diagonales inversas") << u"C:\\Facturas\\A17.xml"_s << u"C:\\Facturas\\"_s;
    QTest::newRow("la última de ambas") << u"C:\\a/b\\c/A17.xml"_s << u"C:\\a/b\\c/"_s;
    QTest::newRow("inversa al final") << u"/a/b\\A17.xml"_s << u"/a/b\\"_s;
    QTest::newRow("nombre solo") << u"A17.xml"_s << QString();
}

void tst_ProdigiaCancelacion::carpetaDeArchivo()
{
    QFETCH(QString, ruta);
    QFETCH(QString, carpeta);
    QCOMPARE(ModPacProdigia::CarpetaDeArchivo(ruta), carpeta);
}

void tst_ProdigiaCancelacion::arregloUUID_data()
{
    QTest::addColumn<bool>("conFila");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("esperado");
    // Fields are joined with "|": UUID, receiver RFC, issuer RFC, total with two decimals and the
    // motive. Only motive 01 adds the replacement UUID.
    const QString inicio = Uuid + u"|URE180429TM6|"_s + Emisor + u'|';
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "motivo 01 con sustituto"))
            << true << u"01"_s << 12.5 << inicio + u"12.50|01|SUST-0001"_s;
        // 1234567.0 prints as 1234567.00, with no thousands separator.
        QTest::newRow(NombreFila(m, "motivo 02"))
            << true << u"02"_s << 1234567.0 << inicio + u"1234567.00|02"_s;
        // The UPDATE in arregloUUID sets UUIDSUSTITUYE on every row, so this row shows that motive
        // 03 leaves it out.
        QTest::newRow(NombreFila(m, "motivo 03 sin sustituto"))
            << true << u"03"_s << 0.25 << inicio + u"0.25|03"_s;
        QTest::newRow(NombreFila(m, "motivo 04")) << true << u"04"_s << 99.99 << inicio + u"99.99|04"_s;
        // The half cent rounds up from the exact amount, as a double's 2.67499… would not.
        QTest::newRow(NombreFila(m, "medio centavo")) << true << u"02"_s << 2.675 << inicio + u"2.68|02"_s;
        // With no CANCELACION row only the issuer is known: empty UUID and receiver, total 0.00
        // and an empty motive.
        QTest::newRow(NombreFila(m, "sin fila de CANCELACION"))
            << false << QString() << 0.0 << u"||"_s + Emisor + u"|0.00|"_s;
    }
}

void tst_ProdigiaCancelacion::arregloUUID()
{
    QFETCH(bool, conFila);
    QFETCH(QString, motivo);
    QFETCH(double, total);
    QFETCH(QString, esperado);
    if (conFila)
        QVERIFY(Ejecutar(u"UPDATE CANCELACION SET MOTIVO = ?, TOTAL = ?, UUIDSUSTITUYE = 'SUST-0001'"_s,
                         {motivo, total}));
    else
        QVERIFY(Ejecutar(u"DELETE FROM CANCELACION"_s));
    // A row of another document with the same series does not count.
    QVERIFY(Ejecutar(u"INSERT INTO CANCELACION (SERIE, FOLIO, UUID, MOTIVO, TOTAL) VALUES ('A', 18, 'OTRO', "
                     "'01', 5)"_s));

    QCOMPARE(ModPacProdigia::ArmarArregloUUID(u"A"_s, 17), esperado);
    // And it is what travels.
    m_prodigia->ResponderXml(200, C::RespuestaCancelar(C::ServicioRechazado(u"205"_s, u"no"_s)));
    MensajesGrabadora grabadora;
    QVERIFY(!Cancelar(m_prodigia->Direccion()));
    QCOMPARE(m_prodigia->Peticiones().size(), 1);
    QCOMPARE(S::Elemento(m_prodigia->Peticiones().at(0).cuerpo, u"arregloUUID"_s), esperado);
}

void tst_ProdigiaCancelacion::peticion()
{
    m_prodigia->ResponderXml(200, C::RespuestaCancelar(C::ServicioRechazado(u"205"_s, u"no"_s)));
    MensajesGrabadora grabadora;
    QVERIFY(!Cancelar(m_prodigia->Direccion() + u"/ws/cancelar"_s));
    QCOMPARE(m_prodigia->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_prodigia->Peticiones().at(0);
    QCOMPARE(p.ruta, QByteArray("/ws/cancelar"));
    // The action passed to Cancelar is not sent: the SOAPAction header is empty.
    QCOMPARE(p.encabezado("SOAPAction"), QByteArray(""));
    QVERIFY(p.encabezado("Content-Type").startsWith("text/xml"));
    const auto elemento = [&p](const char *nombre) {
        return S::Elemento(p.cuerpo, QString::fromLatin1(nombre));
    };
    QVERIFY(!elemento("tim:cancelar").isNull());
    QCOMPARE(elemento("contrato"), Contrato);
    QCOMPARE(elemento("usuario"), Usuario);
    QCOMPARE(elemento("passwd"), Clave);
    QCOMPARE(elemento("rfcEmisor"), Emisor);
    const QDir datos(ModEstandar::CarpetaDatos());
    // Certificate and key travel as the Base64 of the files in the data folder.
    QCOMPARE(elemento("cert").toLatin1(), BytesDe(datos.filePath(u"sat.cer"_s)).toBase64());
    QCOMPARE(elemento("key").toLatin1(), BytesDe(datos.filePath(u"sat.key"_s)).toBase64());
    // BytesDe returns empty for a missing file, so this rules out both sides matching only because
    // both are empty.
    QVERIFY(!elemento("cert").isEmpty() && !elemento("key").isEmpty());
    QCOMPARE(elemento("keyPass"), u"12345678a"_s);
    // No opciones element is sent at all.
    QVERIFY(elemento("opciones").isNull());
}

void tst_ProdigiaCancelacion::aceptada_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QByteArray>("acuse");
    QTest::addColumn<QString>("guardado");
    const QByteArray acuse = C::Acuse().toUtf8();
    for (const QString &m : BaseDePrueba::Motores()) {
        // A 201 is stored as 211; other codes are stored as received.
        QTest::newRow(NombreFila(m, "201 queda en proceso")) << u"201"_s << acuse << u"211"_s;
        QTest::newRow(NombreFila(m, "202 como viene")) << u"202"_s << acuse << u"202"_s;
        // The code is trimmed before it is compared, so " 201\n" still becomes 211.
        QTest::newRow(NombreFila(m, "código con blancos")) << u" 201\n"_s << acuse << u"211"_s;
        // A byte-order mark and blanks before the acuse must not stop it from being read.
        QTest::newRow(NombreFila(m, "marca de orden y blancos antes"))
            << u"202"_s << QByteArray("\xEF\xBB\xBF  \r\n" + acuse) << u"202"_s;
    }
}

void tst_ProdigiaCancelacion::aceptada()
{
    QFETCH(QString, codigo);
    QFETCH(QByteArray, acuse);
    QFETCH(QString, guardado);
    // The acuse travels Base64-encoded inside the accepted answer.
    m_prodigia->ResponderXml(200, C::RespuestaCancelar(C::ServicioAceptado(codigo, acuse.toBase64())));
    MensajesGrabadora grabadora;

    QVERIFY(Cancelar(m_prodigia->Direccion()));

    // Acceptance shows no message box.
    QCOMPARE(grabadora.textos(), QStringList());
    QCOMPARE(Valor(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s)
                 .toString(),
             guardado);
    // The column stores the compact form of the acuse, and the file the indented form.
    QCOMPARE(
        Valor(u"SELECT ACUSECANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
        C::AcuseCompacto());
    QCOMPARE(QString::fromUtf8(BytesDe(AcuseArchivo())), C::AcuseIndentado());
    // Success deletes the signed request.
    QVERIFY(!QFile::exists(m_ruta));
}

void tst_ProdigiaCancelacion::fallas_data()
{
    QTest::addColumn<QString>("direccion"); // "servidor", "cerrado" or an address
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensaje"); // "…" stands for the platform's wording
    QTest::addColumn<int>("icono");
    // Connection, status and address failures use the exclamation icon; unreadable answers and
    // refusals use the critical one.
    const int aviso = int(Mensajes::Icono::Exclamacion);
    const int critico = int(Mensajes::Icono::Critico);
    // Stored in CODIGOCANCELACION for every failure except a refusal, which stores the provider's
    // code.
    const QString falla = u"No se pudo cancelar"_s;
    // The refusal text is shown as received, angle brackets included.
    const QString rechazo = u"Error al cancelar\r\nCódigo de respuesta: 205.\r\n Mensaje de respuesta: "
                            "UUID 'x' <no> existe"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin conexión"))
            << u"cerrado"_s << 0 << QByteArray() << falla
            << u"No se pudo Cancelar: Error: 12029: … ERROR_INTERNET_CANNOT_CONNECT: El intento de Conectar "
               "con el Servidor ha fallado"_s
            << aviso;
        QTest::newRow(NombreFila(m, "estado 500"))
            << u"servidor"_s << 500 << QByteArray("<falla/>") << falla
            << u"No se pudo Cancelar: Error Codigo de Estado Web Service Status: 500: Internal Server Error "
               ", Respuesta recibida: <falla/>"_s
            << aviso;
        QTest::newRow(NombreFila(m, "no es XML"))
            << u"servidor"_s << 200 << QByteArray("<S:Envelope><sin cierre") << falla
            << u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: 1 Razon:  …"_s
            << critico;
        QTest::newRow(NombreFila(m, "sin return"))
            << u"servidor"_s << 200
            << QByteArray("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                          "<ns2:cancelarResponse xmlns:ns2=\"urn:p\"/></S:Body></S:Envelope>")
            << falla
            << u"Ocurrio un error al procesar la respuesta XML del Web Service Error: No se encontró el "
               "nodo Return en la respuesta"_s
            << critico;
        QTest::newRow(NombreFila(m, "rechazo"))
            << u"servidor"_s << 200
            << C::RespuestaCancelar(C::ServicioRechazado(u"205"_s, u"UUID 'x' <no> existe"_s)) << u"205"_s
            << rechazo << critico;
        // An http address is refused before anything is sent, so this row sets no preset answer.
        QTest::newRow(NombreFila(m, "dirección sin https"))
            << u"http://prodigia.example/cancelar"_s << 0 << QByteArray() << falla
            << u"No se pudo Cancelar: La dirección del servicio debe usar https: "
               "http://prodigia.example/cancelar"_s
            << aviso;
    }
}

void tst_ProdigiaCancelacion::fallas()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, codigo);
    QFETCH(QString, mensaje);
    QFETCH(int, icono);
    // A zero status leaves the server with no preset answer; those rows never reach it.
    if (estado)
        m_prodigia->ResponderXml(estado, cuerpo);
    const QString url = direccion == u"servidor"_s ? m_prodigia->Direccion()
                        : direccion == u"cerrado"_s
                            ? ServidorFalso::DireccionCerrada()
                            : direccion;
    MensajesGrabadora grabadora;

    QVERIFY(!Cancelar(url));

    // Each failure shows exactly one message box.
    QCOMPARE(grabadora.mensajes().size(), 1);
    const MensajesGrabadora::Mensaje &aviso = grabadora.mensajes().at(0);
    QVERIFY2(S::Coincide(aviso.texto, mensaje), qPrintable(aviso.texto));
    QCOMPARE(aviso.titulo, Titulo);
    QCOMPARE(int(aviso.icono), icono);
    QCOMPARE(Valor(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s)
                 .toString(),
             codigo);
    // ACUSECANCELACION is emptied, replacing the "previo" from init.
    QCOMPARE(
        Valor(u"SELECT ACUSECANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s).toString(),
        QString());
    // Every failure here deletes the signed request and writes no acuse.
    QVERIFY(!QFile::exists(m_ruta));
    QVERIFY(!QFile::exists(AcuseArchivo()));
    // MensajePAC is compared only on the refusal row, where codigo is "205".
    if (codigo != u"No se pudo cancelar"_s)
        QCOMPARE(ModPAC::MensajePAC, mensaje);
}

void tst_ProdigiaCancelacion::interrumpida_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<QString>("motivo"); // in MensajePAC
    for (const QString &m : BaseDePrueba::Motores()) {
        // A no-op UPDATE keeps the seeded data, so this row fails on the acuse inside the answer
        // after one request.
        QTest::newRow(NombreFila(m, "acuse que no es XML"))
            << u"UPDATE DATOSELECTRONICA SET SERIE = SERIE"_s << 1 << u"acuse"_s;
        // Missing VARSIS data, key file or certificate file stops the call before any request,
        // hence zero requests.
        QTest::newRow(NombreFila(m, "sin VARSIS")) << u"DELETE FROM VARSIS"_s << 0 << u"VARSIS"_s;
        QTest::newRow(NombreFila(m, "sin archivo de la llave"))
            << u"UPDATE VARSIS SET SELLO = 'falta.key'"_s << 0 << u"falta.key"_s;
        QTest::newRow(NombreFila(m, "sin archivo del certificado"))
            << u"UPDATE VARSIS SET ARCHCERTIFICADO = 'falta.cer'"_s << 0 << u"falta.cer"_s;
    }
}

void tst_ProdigiaCancelacion::interrumpida()
{
    QFETCH(QString, preparar);
    QFETCH(int, peticiones);
    QFETCH(QString, motivo);
    QVERIFY(Ejecutar(preparar));
    m_prodigia->ResponderXml(200, C::RespuestaCancelar(C::ServicioAceptado(u"201"_s, "bm8gZXMgWE1M")));
    MensajesGrabadora grabadora;

    QVERIFY(!Cancelar(m_prodigia->Direccion()));

    QCOMPARE(m_prodigia->Peticiones().size(), peticiones);
    // Interrupted calls show no message box; the reason goes only to MensajePAC.
    QCOMPARE(grabadora.textos(), QStringList());
    QVERIFY2(ModPAC::MensajePAC.contains(motivo), qPrintable(ModPAC::MensajePAC));
    // Both columns keep "previo" and the request file stays, unlike in fallas.
    QCOMPARE(
        Textos(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17 "
               "UNION ALL SELECT ACUSECANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s),
        QStringList({Previo, Previo}));
    QVERIFY(QFile::exists(m_ruta));
    QVERIFY(!QFile::exists(AcuseArchivo()));
}

void tst_ProdigiaCancelacion::registrado()
{
    // RegistrarVentanas installs Mod_MultiPac::CancelarProdigia.
    RegistroPac::RegistrarVentanas();
    QVERIFY(Mod_MultiPac::CancelarProdigia);
    // Through the dispatcher: the request it signs is the file the client
    // saves beside and deletes; the provider's 201 is not yet a cancellation.
    QVERIFY(QFile::remove(m_ruta));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET FECHA = ?, CANCELADA = 0"_s,
                     {QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
    // Prodigia becomes the active and main provider, with URLPOSTCAN pointing at the server's
    // /cancelar and URLSOAPCAN left empty.
    QVERIFY(
        Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (1, 'PRODIGIA', 1, 1)"_s));
    QVERIFY(Ejecutar(u"DELETE FROM PACS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAPCAN, URLPOSTCAN) "
                     "VALUES (1, 'PRODIGIA', 1, 1, '', ?)"_s,
                     {QString(m_prodigia->Direccion() + u"/cancelar"_s)}));
    m_prodigia->ResponderXml(
        200, C::RespuestaCancelar(C::ServicioAceptado(u"201"_s, C::Acuse().toUtf8().toBase64())));
    MensajesGrabadora grabadora;
    // On a 201 the dispatcher returns false, yet it stores 211, writes the acuse and deletes the
    // request it signed; FACTURAS.CANCELADA stays 0.
    QVERIFY(!Mod_MultiPac::CancelarMultiPac(m_ruta, u"A"_s, 17, u"FACTURAS"_s));
    QCOMPARE(grabadora.textos(), QStringList());
    QCOMPARE(m_prodigia->Peticiones().size(), 1);
    QCOMPARE(m_prodigia->Peticiones().at(0).ruta, QByteArray("/cancelar"));
    QCOMPARE(Valor(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s)
                 .toString(),
             u"211"_s);
    QCOMPARE(QString::fromUtf8(BytesDe(AcuseArchivo())), C::AcuseIndentado());
    QVERIFY(!QFile::exists(m_ruta));
    QCOMPARE(Valor(u"SELECT CANCELADA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 17"_s).toInt(), 0);

    // And directly, with the code as the provider gives it.
    QVERIFY(QFile::copy(AcuseArchivo(), m_ruta));
    m_prodigia->ResponderXml(
        200, C::RespuestaCancelar(C::ServicioAceptado(u"202"_s, C::Acuse().toUtf8().toBase64())));
    // The saved acuse, copied in as the request file, gives the call a file to delete. Called with
    // an empty action and the server's root address, the hook returns true on a 202 and stores it
    // unchanged.
    QVERIFY(Mod_MultiPac::CancelarProdigia(m_ruta, u"A"_s, 17, u"FACTURAS"_s, QString(),
                                           m_prodigia->Direccion()));
    QCOMPARE(m_prodigia->Peticiones().size(), 2);
    QVERIFY(!QFile::exists(m_ruta));
    QCOMPARE(Valor(u"SELECT CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 17"_s)
                 .toString(),
             u"202"_s);
}

KANTELO_PRUEBA(tst_ProdigiaCancelacion)

#include "tst_ProdigiaCancelacion.moc"
