/*
 * Tests how XML_MakeSig::GenerarXMLCancelacion builds signed cancellation requests, once for each
 * database engine from BaseDePrueba::Motores. initTestCase creates the facturas and notas folders
 * once. init reads the engine from the row tag, reopens the database and seeds VARSIS, SUCURSALES,
 * FACTURAS, NOTASCRED and DATOSELECTRONICA with folio 7 in series A and NC. cleanup clears the
 * database and the files in both folders. The cases check the written file and its xmlsec1
 * signature, the messages caught by MensajesGrabadora, and any pfx or p12 files left behind. They
 * also check how a missing output folder or a failing database read is reported.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "EsquemaPrueba.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"

#include "core/base/BASE64.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "pki/XML_MakeSig.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {
// Values a plain concatenation would break the document with.
const QString RfcConSignos = u"Ñ&A<010101\"AB"_s;
// The cases compare parsed attribute and element text with these exact strings, so the signs must
// come back unchanged after the DOM parser reads the written file.
const QString UuidConSignos = u"6F1C2A6E-0000-4000-8000-0000000000<1>&"_s;
} // namespace

class tst_Cancelacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void solicitudFirmada_data();
    void solicitudFirmada();
    void serieSinCarpeta_data();
    void serieSinCarpeta();
    void errorDeBaseDatos_data();
    void errorDeBaseDatos();

private:
    // Opened again for each data row in init and emptied in cleanup, so no row sees another row's
    // tables.
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Both paths end in a slash because they are stored as RUTAFACT and RUTANCR, and
    // solicitudFirmada expects CarpetaAcuseCancelacion in that same form.
    QString m_facturas;
    QString m_notas;
};

void tst_Cancelacion::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
    // mkpath also succeeds when the folder already exists, so a reused data folder does not fail
    // the setup.
    QVERIFY(QDir(m_datos.path()).mkpath(u"facturas"_s) && QDir(m_datos.path()).mkpath(u"notas"_s));
    m_facturas = m_datos.filePath(u"facturas"_s) + u"/"_s;
    m_notas = m_datos.filePath(u"notas"_s) + u"/"_s;
}

void tst_Cancelacion::init()
{
    // Takes the text before the first colon of the data tag as the engine, so every row tag must
    // begin with the engine name followed by a colon.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    // VARSIS holds a single row, and the RFC with signs goes into RfcEmisor; CONTRAS is stored
    // encoded with CodificarBase64.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (RFC, ARCHCERTIFICADO, SELLO, CONTRAS) VALUES (?, ?, ?, ?)"_s,
                     {RfcConSignos, u"sat.cer"_s, u"sat.key"_s, BASE64::CodificarBase64(u"12345678a"_s)}));
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    // Branch S1 maps series A to the invoice folder and NC to the credit-note folder;
    // serieSinCarpeta depends on A having no credit-note folder.
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, SERIENOTACREDITO, RUTAFACT, RUTANCR) "
                     "VALUES ('S1', 'A', 'NC', ?, ?)"_s,
                     {m_facturas, m_notas}));
    // The FECHA value below is the one solicitudFirmada expects to see formatted as
    // 2024-02-29T13:05:09 in the Fecha attribute.
    for (const QString &tabla : {u"FACTURAS"_s, u"NOTASCRED"_s})
        QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla + u" (SUCURSAL, SERIE, FOLIO, FECHA) VALUES ('S1', ?, 7, ?)"_s,
                         {tabla == u"FACTURAS"_s ? u"A"_s : u"NC"_s,
                          QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
    // Both series get the same UUID, so either document kind must escape it.
    for (const QString &serie : {u"A"_s, u"NC"_s})
        QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, UUID) VALUES (7, ?, ?)"_s,
                         {serie, UuidConSignos}));
}

void tst_Cancelacion::cleanup()
{
    m_base.Limpiar();
    // Only files are removed; the folders stay for later rows because initTestCase creates them
    // just once.
    for (const QString &carpeta : {m_facturas, m_notas})
        for (const QString &f : QDir(carpeta).entryList(QDir::Files))
            QFile::remove(carpeta + f);
}

void tst_Cancelacion::solicitudFirmada_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("carpeta");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << u"A"_s << u"FACTURAS"_s << u"facturas"_s;
        QTest::newRow(NombreFila(motor, "nota de crédito")) << u"NC"_s << u"NOTASCRED"_s << u"notas"_s;
    }
}

void tst_Cancelacion::solicitudFirmada()
{
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    QFETCH(QString, carpeta);
    // Snapshot of the pkcs12 files in the temp folder, including hidden ones, so that a file
    // created during signing and left behind shows up as a difference.
    const QStringList pfx = {u"*.pfx"_s, u"*.p12"_s};
    const QStringList pfxAntes = QDir::temp().entryList(pfx, QDir::Files | QDir::Hidden);
    MensajesGrabadora grabadora;
    QVERIFY(XML_MakeSig::GenerarXMLCancelacion(serie, 7, tabla));
    QCOMPARE(grabadora.textos(), QStringList());
    const QString esperada = m_datos.filePath(carpeta) + u"/"_s;
    QCOMPARE(XML_MakeSig::CarpetaAcuseCancelacion, esperada);
    const QString ruta = esperada + u"CancelXML"_s + serie + u"7.xml"_s;
    // Exactly one file must be written, named CancelXML, then the series, then the folio, for
    // example CancelXMLNC7.xml.
    QCOMPARE(QDir(esperada).entryList(QDir::Files), QStringList{u"CancelXML"_s + serie + u"7.xml"_s});
    QVERIFY(!QFile::exists(QDir::current().filePath(u"pfxpkcs12.pfx"_s)));
    QCOMPARE(QDir::temp().entryList(pfx, QDir::Files | QDir::Hidden), pfxAntes);
    QCOMPARE(QDir(m_datos.path()).entryList(pfx, QDir::Files | QDir::Hidden), QStringList());

    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The bytes must open with a UTF-8 byte order mark and a declaration with no encoding, and end
    // in CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" ?><Cancelacion "));
    QVERIFY(bytes.endsWith("</Cancelacion>\r\n"));

    QDomDocument doc;
    QVERIFY(doc.setContent(bytes));
    const QDomElement raiz = doc.documentElement();
    QCOMPARE(raiz.attribute(u"RfcEmisor"_s), RfcConSignos);
    QCOMPARE(raiz.attribute(u"Fecha"_s), u"2024-02-29T13:05:09"_s);
    QCOMPARE(raiz.firstChildElement(u"Folios"_s).firstChildElement(u"UUID"_s).text(), UuidConSignos);
    QCOMPARE(doc.elementsByTagName(u"X509SerialNumber"_s).at(0).toElement().text(), u"30001000000500003416"_s);

    QByteArray salida;
    // With --insecure, xmlsec1 checks the signature over the document but not the certificate
    // chain; xmllint --noout checks only that the file is well formed.
    QCOMPARE(F::Ejecutar(u"xmlsec1"_s, {u"--verify"_s, u"--insecure"_s, ruta}, &salida), 0);
    QCOMPARE(F::Ejecutar(u"xmllint"_s, {u"--noout"_s, ruta}, &salida), 0);

    // The verifier is not a rubber stamp: a changed value fails it.
    QByteArray cambiado = bytes;
    cambiado.replace("2024-02-29T13:05:09", "2024-02-29T13:05:10");
    // Overwrites the generated file in place; cleanup deletes it afterwards.
    QFile g(ruta);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(cambiado);
    g.close();
    QVERIFY(F::Ejecutar(u"xmlsec1"_s, {u"--verify"_s, u"--insecure"_s, ruta}, &salida) != 0);
}

void tst_Cancelacion::serieSinCarpeta_data()
{
    // Rows carry only the engine in their tags, which init needs.
    AgregarMotores();
}

void tst_Cancelacion::serieSinCarpeta()
{
    // Series A is the invoice series: as a credit note it has no folder.
    QVERIFY(Ejecutar(u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, FECHA) VALUES ('S1', 'A', 7, ?)"_s,
                     {QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
    MensajesGrabadora grabadora;
    // NOTASCRED now has a series A row, but SUCURSALES names only NC as the credit-note series, so
    // no folder is found and the call must fail with exactly this one message.
    QVERIFY(!XML_MakeSig::GenerarXMLCancelacion(u"A"_s, 7, u"NOTASCRED"_s));
    QCOMPARE(grabadora.textos(), QStringList{u"No existe la carpeta de salida de la serie A"_s});
    // Neither folder nor the working directory may receive a partial file.
    QCOMPARE(QDir(m_facturas).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_notas).entryList(QDir::Files), QStringList());
    QVERIFY(!QFile::exists(QDir::current().filePath(u"CancelXMLA7.xml"_s)));
}

void tst_Cancelacion::errorDeBaseDatos_data()
{
    // falla is either cerrar, which closes the main connection, or a VARSIS column name to rename,
    // which makes the read statement fail.
    QTest::addColumn<QString>("falla");
    QTest::addColumn<int>("clase");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "conexión cerrada")) << u"cerrar"_s << int(ErrorBD::Clase::ConexionPerdida);
        QTest::newRow(NombreFila(motor, "VARSIS sin la contraseña")) << u"CONTRAS"_s << int(ErrorBD::Clase::Sentencia);
        QTest::newRow(NombreFila(motor, "VARSIS sin el RFC")) << u"RFC"_s << int(ErrorBD::Clase::Sentencia);
    }
}

// A failed read is the caller's database error, not a missing file.
void tst_Cancelacion::errorDeBaseDatos()
{
    QFETCH(QString, falla);
    QFETCH(int, clase);
    if (falla == u"cerrar"_s)
        ModEstandar::ConexionPrincipal().close();
    else
        QVERIFY(Ejecutar(u"ALTER TABLE VARSIS RENAME COLUMN "_s + falla + u" TO "_s + falla + u"_ANTES"_s));
    MensajesGrabadora grabadora;
    ErrorBD error;
    // With an ErrorBD passed in, the failure must be reported through its class and not as a user
    // message.
    QVERIFY(!XML_MakeSig::GenerarXMLCancelacion(u"A"_s, 7, u"FACTURAS"_s, &error));
    QCOMPARE(grabadora.textos(), QStringList());
    QCOMPARE(int(error.clase), clase);
    QVERIFY(error.hay());
    QCOMPARE(QDir(m_facturas).entryList(QDir::Files), QStringList());
}

KANTELO_PRUEBA(tst_Cancelacion)
#include "tst_Cancelacion.moc"
