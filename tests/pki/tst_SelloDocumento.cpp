/*
 * Tests the sealing of stored documents end to end. Settings go into VARSIS and the original
 * string into DATOSELECTRONICA; the ELECTRONICA, FUNCONVERT and ModEstandar routines read them to
 * seal, check the certificate's validity and RFC, and keep the opened key in LlaveEnMemoria. Each
 * data row's tag starts with the database engine, which init reads to open a fresh test base on
 * it. cleanup clears the base and the key cache so that no row sees another row's key. Paths in
 * VARSIS are relative to the data folder set up in initTestCase. Messages go to MensajesGrabadora
 * and database errors to ErrorBD.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "EsquemaPrueba.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"
#include "VentanaErrores.h"

#include "core/base/BASE64.h"
#include "core/base/MensajesGrabadora.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "pki/ELECTRONICA.h"
#include "pki/FUNCONVERT.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/ModEstandarCertificado.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {

// Series A and folio 7 match the rows inserted below; the letters and symbols are ones a
// single-byte code page would seal as other bytes.
const QString Cadena = u"||4.0|A|7|2023-01-05T10:20:30|PEÑA – € ‘X’||"_s;

// Key and certificate files named, as VARSIS names them, inside the data folder.
bool GuardarVarsis(const QString &cer, const QString &key, const QString &password, const QVariant &dias = {},
                   const QVariant &aviso = {})
{
    // Deleting first leaves exactly one settings row. The password is stored base64-coded. Null
    // dias and aviso leave the limit and the warning text unset, which the vigencia rows show take
    // defaults.
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (RFC, CONTRIBUYENTE, ARCHCERTIFICADO, SELLO, CONTRAS, LIMITEDIAARCHIVO, "
                    "MENSAJECERTIFICADO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {u"EKU9003173C9"_s, u"ESCUELA KEMPER URGATE SA DE CV"_s, cer, key, BASE64::CodificarBase64(password),
                     dias, aviso});
}

const QString ErrorClave = u"La contraseña no corresponde al archivo key"_s;
const QString ErrorSelloVacio = u"A ocurrido un error en su certificado, archivo key o contraseña"_s;

// setFileTime works only on an open QFile, hence the open for read-write.
bool FijarFecha(const QString &ruta, const QDateTime &fecha)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(fecha, QFileDevice::FileModificationTime);
}

// Puts a copy of the other file in the path's place, with that date.
bool Reemplazar(const QString &ruta, const QString &con, const QDateTime &fecha)
{
    // The old file is removed first because QFile::copy does not overwrite an existing file.
    return (!QFile::exists(ruta) || QFile::remove(ruta)) && QFile::copy(con, ruta) && FijarFecha(ruta, fecha);
}

} // namespace

class tst_SelloDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sellar_data();
    void sellar();
    void vigencia_data();
    void vigencia();
    void rfcDelCertificado_data();
    void rfcDelCertificado();
    void rfcSinVarsis_data() { AgregarMotores(); }
    void rfcSinVarsis();
    void llaveEnMemoria_data();
    void llaveEnMemoria();
    void certificadoEnMemoria_data();
    void certificadoEnMemoria();
    void errorDeBaseDatos_data();
    void errorDeBaseDatos();

private:
    // Opened on the row's engine in init and cleared in cleanup.
    BaseDePrueba m_base;
    // The folder that the relative VARSIS file names resolve in.
    CarpetaDatosPrueba m_datos;
};

void tst_SelloDocumento::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    // The rows name the authority pair here as sat.cer and sat.key.
    QVERIFY(m_datos.ConSelloSAT());
    // Another key of the same taxpayer, once with the authority's test
    // password and once with its own.
    F::Opciones otra;
    otra.llave = 1;
    otra.rfc = u"EKU9003173C9"_s;
    QVERIFY(F::Crear(m_datos.filePath(u"otra"_s), otra, "x"_ba));
    // "propia" uses the authority's password and "propia2" one of its own, so a row can change the
    // key alone or the key with its password.
    QVERIFY(F::Crear(m_datos.filePath(u"propia"_s), otra, F::PasswordSAT));
    QVERIFY(F::Crear(m_datos.filePath(u"propia2"_s), otra, "clave propia"_ba));
    // Another taxpayer's certificate with its key, and one that names no RFC.
    F::Opciones ajena;
    ajena.llave = 1;
    QVERIFY(F::Crear(m_datos.filePath(u"ajena"_s), ajena, F::PasswordSAT));
    // Same options without the RFC, for the row whose certificate names none.
    ajena.conRFC = false;
    QVERIFY(F::Crear(m_datos.filePath(u"sinrfc"_s), ajena, F::PasswordSAT));
}

void tst_SelloDocumento::init()
{
    // Each row reads its key from its own files.
    LlaveEnMemoria::Olvidar();
    // The part of the tag before the first colon is the engine name.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_SelloDocumento::cleanup()
{
    m_base.Limpiar();
    LlaveEnMemoria::Olvidar();
}

void tst_SelloDocumento::sellar_data()
{
    QTest::addColumn<QString>("cer");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("conCadena");
    QTest::addColumn<QStringList>("mensajes");
    const QString sinCadena = u"Aun no se genera la Cadena Original del documento"_s;
    const QString clave = u"La contraseña no corresponde al archivo key"_s;
    const QString vacio = u"A ocurrido un error en su certificado, archivo key o contraseña"_s;
    const QString bloque = u"A ocurrido un error en su certificado,archivo key o contraseña"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Every row seals with the same key file; only the certificate, the password and whether
        // the string exists change.
        QTest::newRow(NombreFila(motor, "sellado")) << u"sat.cer"_s << u"12345678a"_s << true << QStringList();
        QTest::newRow(NombreFila(motor, "sin cadena original"))
            << u"sat.cer"_s << u"12345678a"_s << false << QStringList{sinCadena};
        QTest::newRow(NombreFila(motor, "contraseña equivocada"))
            << u"sat.cer"_s << u"12345678a "_s << true << QStringList{clave, vacio};
        QTest::newRow(NombreFila(motor, "certificado de otra llave"))
            << u"otra.cer"_s << u"12345678a"_s << true << QStringList{bloque};
    }
}

void tst_SelloDocumento::sellar()
{
    QFETCH(QString, cer);
    QFETCH(QString, password);
    QFETCH(bool, conCadena);
    QFETCH(QStringList, mensajes);
    // VARSIS must hold the row's certificate and password before sealing.
    QVERIFY(GuardarVarsis(cer, u"sat.key"_s, password));
    // A row of another series with the same folio must stay untouched.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (7, 'B', 'otra')"_s));
    if (conCadena)
        QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"_s,
                         {7, u"A"_s, Cadena}));
    MensajesGrabadora grabadora;
    // The routine returns true only when it shows no message.
    QCOMPARE(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7), mensajes.isEmpty());
    QCOMPARE(grabadora.textos(), mensajes);

    Consulta q(u"SELECT SERIE, SELLO, CERTIFICADO FROM DATOSELECTRONICA ORDER BY SERIE"_s);
    QVERIFY(q.Ejecutar());
    QMap<QString, QPair<QString, QString>> filas;
    while (q.Siguiente())
        filas.insert(q.Valor(0).toString(), {q.Valor(1).toString(), q.Valor(2).toString()});
    // The series B row has the same folio, so an unchanged seal and certificate show that the
    // update matched on series as well as folio.
    QCOMPARE(filas.value(u"B"_s), (QPair<QString, QString>()));
    if (!mensajes.isEmpty()) {
        // A failed seal leaves nothing that the save could commit.
        QCOMPARE(filas.value(u"A"_s), (QPair<QString, QString>()));
        return;
    }
    // A 2048-bit signature in base64 is 344 characters long.
    QCOMPARE(filas.value(u"A"_s).first.size(), 344);
    QCOMPARE(filas.value(u"A"_s).second.toLower(),
             QString::fromLatin1(QCryptographicHash::hash(Cadena.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

void tst_SelloDocumento::vigencia_data()
{
    QTest::addColumn<qint64>("venceEnSegundos"); // 0: no certificate file
    QTest::addColumn<QVariant>("dias");
    QTest::addColumn<QVariant>("aviso");
    QTest::addColumn<bool>("detiene");
    QTest::addColumn<QString>("mensaje"); // "%1": the expiry date; "%2": the path
    const QString caducado = u"El Certificado ya ha caducado, Ingrese un Certificado y Archivo Llave Renovados; "
                             "Vigencia del Certificado Actual: %1"_s;
    const QString porCaducar = u"CERTIFICADO POR CADUCAR Certificado de Sellos por Caducar; Válido hasta: %1"_s;
    // Seconds in a day.
    const qint64 dia = 86400;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With no file, %2 becomes the full path looked up in the data folder.
        QTest::newRow(NombreFila(motor, "sin archivo")) << qint64(0) << QVariant() << QVariant() << true
                                                        << u"El Certificado Especificado en: %2 No Existe "_s;
        // Expired an hour ago: saving stops.
        QTest::newRow(NombreFila(motor, "vencido hace una hora"))
            << -3600LL << QVariant() << QVariant() << true << caducado;
        // A year ahead is outside any warning window, so no message.
        QTest::newRow(NombreFila(motor, "vence en un año")) << 365 * dia << QVariant() << QVariant() << false
                                                            << QString();
        // The default window takes in 3 days but not 8, as this row and the 8-day row show.
        QTest::newRow(NombreFila(motor, "vence en 3 días, aviso por omisión"))
            << 3 * dia << QVariant() << QVariant() << false << porCaducar;
        // A limit of 0 behaves like the default.
        QTest::newRow(NombreFila(motor, "vence en 3 días, límite 0"))
            << 3 * dia << QVariant(0) << QVariant() << false << porCaducar;
        QTest::newRow(NombreFila(motor, "vence en 8 días, aviso por omisión"))
            << 8 * dia << QVariant() << QVariant() << false << QString();
        // A limit of 10 takes in 8 days, and the stored text replaces the default heading.
        QTest::newRow(NombreFila(motor, "vence en 8 días, límite 10"))
            << 8 * dia << QVariant(10) << QVariant(u"OJO:"_s) << false
            << u"OJO: Certificado de Sellos por Caducar; Válido hasta: %1"_s;
        // A limit of 1 shows no warning even for a certificate ending within the hour.
        QTest::newRow(NombreFila(motor, "límite 1 nunca avisa"))
            << 3600LL << QVariant(1) << QVariant() << false << QString();
    }
}

void tst_SelloDocumento::vigencia()
{
    QFETCH(qint64, venceEnSegundos);
    QFETCH(QVariant, dias);
    QFETCH(QVariant, aviso);
    QFETCH(bool, detiene);
    QFETCH(QString, mensaje);
    // The name depends on the offset, so each row gets its own pair; the row with 0 names files
    // that are never created.
    const QString nombre = u"vigencia"_s + QString::number(venceEnSegundos);
    QString esperado = mensaje;
    if (venceEnSegundos != 0) {
        F::Opciones o;
        // Validity starts 400 days back, so for the negative offset the certificate has already
        // ended.
        o.desdeSegundos = -400 * 86400LL;
        o.hastaSegundos = venceEnSegundos;
        QVERIFY(F::Crear(m_datos.filePath(nombre), o, "x"_ba));
        const QDateTime vence = QDateTime::currentDateTimeUtc().addSecs(venceEnSegundos);
        // The date is the expiry in local time in the system locale's short format, computed from
        // now with the offset the certificate was made with.
        esperado.replace(u"%1"_s, QLocale::system().toString(vence.toLocalTime().date(), QLocale::ShortFormat));
    } else {
        // Only the missing-file text has %2.
        esperado.replace(u"%2"_s, m_datos.filePath(nombre + u".cer"_s));
    }
    QVERIFY(GuardarVarsis(nombre + u".cer"_s, nombre + u".key"_s, u"x"_s, dias, aviso));
    MensajesGrabadora grabadora;
    // The routine returns true when the save must stop, and shows at most one message.
    QCOMPARE(ModEstandar::ValidarVigenciaCertificado(), detiene);
    QCOMPARE(grabadora.textos(), esperado.isEmpty() ? QStringList() : QStringList{esperado});
}

// A seal certificate issued to another RFC than the company's is refused
// before a document is numbered, and the seal of a document refuses it too,
// whatever called it: no key is opened, nothing is written, and the refusal
// is handed to the save's error report instead of shown inside its locks.
void tst_SelloDocumento::rfcDelCertificado_data()
{
    QTest::addColumn<QString>("archivos");   // base name of the certificate and key VARSIS names
    QTest::addColumn<QString>("rfcEmpresa"); // VARSIS.RFC
    QTest::addColumn<QString>("emisor");     // the Emisor Rfc of the document sealed with its tree
    QTest::addColumn<QString>("rfcVisto");   // the certificate's RFC as told; empty: nothing refused
    QTest::addColumn<bool>("arbolRechazado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "mismo RFC"))
            << u"sat"_s << u"EKU9003173C9"_s << u"EKU9003173C9"_s << QString() << false;
        // The company RFC is matched after trimming and ignoring case.
        QTest::newRow(NombreFila(motor, "mismo RFC en minusculas y con blancos"))
            << u"sat"_s << u" eku9003173c9 "_s << u"EKU9003173C9"_s << QString() << false;
        QTest::newRow(NombreFila(motor, "RFC de la empresa cambiado"))
            << u"sat"_s << u"XIA190128J61"_s << u"XIA190128J61"_s << u"EKU9003173C9"_s << true;
        // rfcVisto holds the certificate's RFC as the refusal reports it, or "ninguno" when the
        // certificate names none.
        QTest::newRow(NombreFila(motor, "certificado y llave de otro RFC"))
            << u"ajena"_s << u"EKU9003173C9"_s << u"EKU9003173C9"_s << u"PES010101AB1"_s << true;
        QTest::newRow(NombreFila(motor, "certificado sin RFC"))
            << u"sinrfc"_s << u"EKU9003173C9"_s << u"EKU9003173C9"_s << u"ninguno"_s << true;
        // The company's row agrees; the document's issuer does not.
        QTest::newRow(NombreFila(motor, "emisor del documento de otro RFC"))
            << u"sat"_s << u"EKU9003173C9"_s << u"XIA190128J61"_s << QString() << true;
    }
}

void tst_SelloDocumento::rfcDelCertificado()
{
    QFETCH(QString, archivos);
    QFETCH(QString, rfcEmpresa);
    QFETCH(QString, emisor);
    QFETCH(QString, rfcVisto);
    QFETCH(bool, arbolRechazado);
    // The refusal text, showing the certificate's RFC and the trimmed company RFC.
    const auto mensaje = [](const QString &certificado, const QString &empresa) -> QString {
        return u"EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\nRFC del certificado de sello: "_s +
               certificado + u"\nRFC de la empresa: "_s + empresa;
    };
    QVERIFY(GuardarVarsis(archivos + u".cer"_s, archivos + u".key"_s, u"12345678a"_s));
    // GuardarVarsis always writes the authority's RFC, so the row's company RFC is set afterwards.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = ?"_s, {rfcEmpresa}));
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"_s,
                     {7, u"A"_s, Cadena}));
    // Counts unsealed rows, treating NULL and empty the same.
    const QString sinSello = u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE COALESCE(SELLO, '') = ''"_s;
    MensajesGrabadora grabadora;
    const bool empresaRechazada = !rfcVisto.isEmpty();
    // Returns true when it refuses, and then shows exactly one message.
    QCOMPARE(ModEstandar::ValidarRFCCertificado(), empresaRechazada);
    QCOMPARE(grabadora.textos(),
             empresaRechazada ? QStringList{mensaje(rfcVisto, rfcEmpresa.trimmed())} : QStringList());
    // Cleared so that only what the sealing itself shows is checked next.
    grabadora.limpiar();

    {
        // Opened as a save would. No message may appear while it is held; a refusal is written to
        // error instead.
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        ErrorBD error;
        QCOMPARE(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7, &error), !empresaRechazada);
        QCOMPARE(grabadora.textos(), QStringList());
        QCOMPARE(error.descripcion(), empresaRechazada ? mensaje(rfcVisto, rfcEmpresa.trimmed()) : QString());
        // On refusal the single document row stays unsealed.
        QCOMPARE(ValorEntero(sinSello), qint64(empresaRechazada ? 1 : 0));
        // A refused certificate's key is never opened.
        QCOMPARE(!LlaveEnMemoria::Guardada(), empresaRechazada);
        // Clears the seal so the next call starts from an unsealed row.
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET SELLO = NULL"_s));

        QString sello;
        // The issuer RFC passed here is compared with the certificate's RFC, not VARSIS.RFC. So
        // the changed-company row is refused here because its issuer differs, and the issuer row
        // is refused though the company agrees.
        QCOMPARE(ELECTRONICA::SellarCadenaDocumento(u"A"_s, 7, Cadena, emisor, &sello, &error),
                 !arbolRechazado);
        QCOMPARE(grabadora.textos(), QStringList());
        QCOMPARE(error.descripcion(), arbolRechazado
                                          ? mensaje(rfcVisto.isEmpty() ? u"EKU9003173C9"_s : rfcVisto, emisor)
                                          : QString());
        QCOMPARE(sello.isEmpty(), arbolRechazado);
        QCOMPARE(ValorEntero(sinSello), qint64(arbolRechazado ? 1 : 0));
    }
    if (!arbolRechazado)
        return;
    // The seal of an agreeing issuer verifies with the tax authority's tools.
    QVERIFY(Ejecutar(
        u"UPDATE VARSIS SET RFC = 'EKU9003173C9', ARCHCERTIFICADO = 'sat.cer', SELLO = 'sat.key'"_s));
    QString sello;
    // The error pointer is optional; a good seal needs none.
    QVERIFY(ELECTRONICA::SellarCadenaDocumento(u"A"_s, 7, Cadena, u"EKU9003173C9"_s, &sello));
    QVERIFY(F::SelloVerificaConOpenssl(sello, Cadena, F::CerSAT(), m_datos.path()));
}

// A settings row that cannot be read stops the document after its error:
// nothing tells that its certificate is the company's.
void tst_SelloDocumento::rfcSinVarsis()
{
    QVERIFY(GuardarVarsis(u"sat.cer"_s, u"sat.key"_s, u"12345678a"_s));
    // Renaming the column makes the settings query fail.
    QVERIFY(Ejecutar(u"ALTER TABLE VARSIS RENAME COLUMN RFC TO RFC_ANTES"_s));
    MensajesGrabadora grabadora;
    // A read failure also stops the document and shows one message carrying the driver's error,
    // which names the column.
    QVERIFY(ModEstandar::ValidarRFCCertificado());
    QCOMPARE(grabadora.textos().size(), 1);
    QVERIFY2(grabadora.textos().constFirst().startsWith(u"Ocurrio el Siguiente Error: "_s),
             qPrintable(grabadora.textos().constFirst()));
    QVERIFY2(grabadora.textos().constFirst().contains(u"RFC"_s, Qt::CaseInsensitive),
             qPrintable(grabadora.textos().constFirst()));
}

void tst_SelloDocumento::llaveEnMemoria_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("mismaLlave");
    QTest::addColumn<QString>("cer"); // the certificate the second seal verifies with; empty: no seal
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Olvidar in init leaves the cache empty, so the first seal below is what opens and caches
        // the key.
        QTest::newRow(NombreFila(motor, "nada cambia")) << u"nada"_s << true << u"sat.cer"_s << QStringList();
        QTest::newRow(NombreFila(motor, "otra llave en el archivo, otra fecha"))
            << u"otra llave"_s << false << u"propia.cer"_s << QStringList();
        QTest::newRow(NombreFila(motor, "otra llave en el archivo con la fecha de la anterior"))
            << u"otra llave, misma fecha"_s << false << u"propia.cer"_s << QStringList();
        QTest::newRow(NombreFila(motor, "la misma llave con otra fecha"))
            << u"otra fecha"_s << false << u"sat.cer"_s << QStringList();
        QTest::newRow(NombreFila(motor, "otra llave y su contraseña"))
            << u"otra llave y contraseña"_s << false << u"propia2.cer"_s << QStringList();
        QTest::newRow(NombreFila(motor, "contraseña cambiada"))
            << u"otra contraseña"_s << false << QString() << QStringList{ErrorClave};
        QTest::newRow(NombreFila(motor, "archivo borrado")) << u"sin archivo"_s << false << QString()
                                                            << QStringList{ErrorClave};
        // After Olvidar the same file is opened again, so the seal is unchanged but the cached
        // object is new.
        QTest::newRow(NombreFila(motor, "olvidada al salir")) << u"olvidar"_s << false << u"sat.cer"_s
                                                              << QStringList();
    }
}

// The key stays open from one seal to the next only while its file and its
// password stay the same; what replaced it is what seals next.
void tst_SelloDocumento::llaveEnMemoria()
{
    QFETCH(QString, cambio);
    QFETCH(bool, mismaLlave);
    QFETCH(QString, cer);
    QFETCH(QStringList, mensajes);
    // Every row seals through sello.key, a copy whose contents, date or presence the row changes.
    const QString llave = m_datos.filePath(u"sello.key"_s);
    // An hour back, so that adding 60 seconds still gives a past date.
    const QDateTime fecha = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(Reemplazar(llave, m_datos.filePath(u"sat.key"_s), fecha));
    QVERIFY(GuardarVarsis(u"sat.cer"_s, u"sello.key"_s, u"12345678a"_s));

    MensajesGrabadora grabadora;
    const QString primero = FUNCONVERT::GenerarSello(Cadena);
    QVERIFY(F::SelloVerificaConOpenssl(primero, Cadena, F::CerSAT(), m_datos.path()));
    // The weak_ptr watches the cached key without keeping it alive.
    const std::weak_ptr<const PKI::LlavePrivada> guardada = LlaveEnMemoria::Guardada();
    QVERIFY(!guardada.expired());

    if (cambio == u"otra llave"_s) {
        QVERIFY(Reemplazar(llave, m_datos.filePath(u"propia.key"_s), fecha.addSecs(60)));
    } else if (cambio == u"otra llave, misma fecha"_s) {
        // The date is kept as before, so the cache must notice new contents and not only a new
        // modification time.
        QVERIFY(Reemplazar(llave, m_datos.filePath(u"propia.key"_s), fecha));
    } else if (cambio == u"otra fecha"_s) {
        // Same bytes with a new date still count as a change and the key is reopened.
        QVERIFY(FijarFecha(llave, fecha.addSecs(60)));
    } else if (cambio == u"otra llave y contraseña"_s) {
        QVERIFY(Reemplazar(llave, m_datos.filePath(u"propia2.key"_s), fecha.addSecs(60)));
        QVERIFY(GuardarVarsis(u"propia2.cer"_s, u"sello.key"_s, u"clave propia"_s));
    } else if (cambio == u"otra contraseña"_s) {
        // Only the case of one letter changes; the cache is tied to the password too, and
        // reopening fails with the key error.
        QVERIFY(GuardarVarsis(u"sat.cer"_s, u"sello.key"_s, u"12345678A"_s));
    } else if (cambio == u"sin archivo"_s) {
        // Removing the file shows the same key error as a wrong password.
        QVERIFY(QFile::remove(llave));
    } else if (cambio == u"olvidar"_s) {
        LlaveEnMemoria::Olvidar();
    }

    const QString segundo = FUNCONVERT::GenerarSello(Cadena);
    QCOMPARE(grabadora.textos(), mensajes);
    // The key read before is freed as soon as the cache lets it go.
    QCOMPARE(guardada.expired(), !mismaLlave);
    if (cer.isEmpty()) {
        QVERIFY(segundo.isEmpty());
        // After a failed reopen nothing stays cached.
        QVERIFY(!LlaveEnMemoria::Guardada());
        return;
    }
    QVERIFY(F::SelloVerificaConOpenssl(segundo, Cadena, m_datos.filePath(cer), m_datos.path()));
    // The same key sealing the same string gives the same seal, so the seals are equal exactly
    // when the second one verifies with sat.cer.
    QCOMPARE(segundo == primero, cer == u"sat.cer"_s);
    // The cache holds the very object from before only when nothing changed.
    QCOMPARE(LlaveEnMemoria::Guardada() == guardada.lock(), mismaLlave);
}

void tst_SelloDocumento::certificadoEnMemoria_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "el mismo certificado")) << u"nada"_s << QStringList();
        QTest::newRow(NombreFila(motor, "otro certificado en el archivo"))
            << u"otro"_s << QStringList{u"A ocurrido un error en su certificado,archivo key o contraseña"_s};
        QTest::newRow(NombreFila(motor, "certificado borrado"))
            << u"borrado"_s << QStringList{u"El certificado no corresponde a la llave proporcionada"_s};
    }
}

// The certificate that verifies the seals is the one the file holds now.
void tst_SelloDocumento::certificadoEnMemoria()
{
    QFETCH(QString, cambio);
    QFETCH(QStringList, mensajes);
    const QString certificado = m_datos.filePath(u"sello.cer"_s);
    const QDateTime fecha = QDateTime::currentDateTime().addSecs(-3600);
    // sello.cer starts as a copy of the authority certificate, dated an hour back.
    QVERIFY(Reemplazar(certificado, m_datos.filePath(u"sat.cer"_s), fecha));
    QVERIFY(GuardarVarsis(u"sello.cer"_s, u"sat.key"_s, u"12345678a"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"_s,
                     {7, u"A"_s, Cadena}));
    MensajesGrabadora grabadora;
    // The first seal reads sello.cer as it is now.
    QVERIFY(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7));

    if (cambio == u"otro"_s) {
        QVERIFY(Reemplazar(certificado, m_datos.filePath(u"otra.cer"_s), fecha.addSecs(60)));
    } else if (cambio == u"borrado"_s) {
        QVERIFY(QFile::remove(certificado));
    }
    // The second seal must use what the file holds now, not what the first seal read.
    QCOMPARE(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7), mensajes.isEmpty());
    QCOMPARE(grabadora.textos(), mensajes);
}

void tst_SelloDocumento::errorDeBaseDatos_data()
{
    QTest::addColumn<QString>("rutina"); // "documento": GenerarSelloDocumento; "sello": GenerarSello
    QTest::addColumn<QString>("falla");
    QTest::addColumn<QStringList>("mensajes");   // what the routine shows
    QTest::addColumn<int>("clase");              // of the error it leaves; -1: none
    QTest::addColumn<QStringList>("mensajesReporte"); // what the error report shows after the window
    QTest::addColumn<int>("ventanas");
    // Stored as ints so the rows can also use -1 for "no error".
    const int perdida = int(ErrorBD::Clase::ConexionPerdida);
    const int sentencia = int(ErrorBD::Clase::Sentencia);
    const QStringList restablecida = {u"Se restableció la comunicación con el Servidor, pero la operación no se "
                                      "guardó. Repítala, por favor."_s};
    const QStringList reintente = {u"Ha ocurrido un error, intentelo nuevamente"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Closing the connection gives a lost-connection error; the report shows no window and
        // only tells that the operation was not saved.
        QTest::newRow(NombreFila(motor, "documento: conexión cerrada"))
            << u"documento"_s << u"cerrar"_s << QStringList() << perdida << restablecida << 0;
        // A renamed VARSIS column makes the settings query fail with a statement error, shown in
        // one window and followed by the retry message.
        QTest::newRow(NombreFila(motor, "documento: VARSIS sin la contraseña"))
            << u"documento"_s << u"CONTRAS"_s << QStringList() << sentencia << reintente << 1;
        QTest::newRow(NombreFila(motor, "documento: VARSIS sin el certificado"))
            << u"documento"_s << u"ARCHCERTIFICADO"_s << QStringList() << sentencia << reintente << 1;
        // A wrong password is the certificate's fault: its messages are shown and no database
        // error is left.
        QTest::newRow(NombreFila(motor, "documento: contraseña equivocada"))
            << u"documento"_s << u"contraseña"_s << QStringList{ErrorClave, ErrorSelloVacio} << -1 << QStringList()
            << 0;
        QTest::newRow(NombreFila(motor, "sello: conexión cerrada"))
            << u"sello"_s << u"cerrar"_s << QStringList() << perdida << restablecida << 0;
        QTest::newRow(NombreFila(motor, "sello: VARSIS sin la llave"))
            << u"sello"_s << u"SELLO"_s << QStringList() << sentencia << reintente << 1;
        QTest::newRow(NombreFila(motor, "sello: contraseña equivocada"))
            << u"sello"_s << u"contraseña"_s << QStringList{ErrorClave} << -1 << QStringList() << 0;
    }
}

// A database failure while sealing is not the certificate's fault: the
// routine shows nothing and hands the driver's error to the save's error
// report, which rolls the save back.
void tst_SelloDocumento::errorDeBaseDatos()
{
    QFETCH(QString, rutina);
    QFETCH(QString, falla);
    QFETCH(QStringList, mensajes);
    QFETCH(int, clase);
    QFETCH(QStringList, mensajesReporte);
    QFETCH(int, ventanas);
    // In the password row, the case of one letter is changed.
    QVERIFY(GuardarVarsis(u"sat.cer"_s, u"sat.key"_s, falla == u"contraseña"_s ? u"12345678A"_s : u"12345678a"_s));
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"_s,
                     {7, u"A"_s, Cadena}));
    // Rows that rename a column give falla in capitals; "cerrar" and "contraseña" are not all
    // capitals.
    const bool columna = falla.toUpper() == falla;
    if (columna)
        QVERIFY(Ejecutar(u"ALTER TABLE VARSIS RENAME COLUMN "_s + falla + u" TO "_s + falla + u"_ANTES"_s));

    MensajesGrabadora grabadora;
    ErrorBD error;
    {
        Transaccion grabacion;
        QVERIFY(grabacion.Valida());
        if (falla == u"cerrar"_s)
            ModEstandar::ConexionPrincipal().close();
        if (rutina == u"documento"_s)
            QVERIFY(!ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7, &error));
        else
            QVERIFY(FUNCONVERT::GenerarSello(Cadena, &error).isEmpty());
        QCOMPARE(grabadora.textos(), mensajes);
        QCOMPARE(error.hay(), clase >= 0);
        if (clase < 0)
            return;
        QCOMPARE(int(error.clase), clase);
        if (columna)
            QVERIFY2(error.descripcion().contains(falla, Qt::CaseInsensitive), qPrintable(error.descripcion()));

        // Stands in for the user: it counts the error windows and records the last description
        // shown.
        CierreVentanaErrores usuario;
        // The save's error report; it must leave no transaction open.
        ModEstandar::MostrarErrorBaseDatos(nullptr, u"GenerarSelloDocumento"_s, ErrorManejado::De(error));
        QCOMPARE(usuario.veces, ventanas);
        if (ventanas > 0)
            QCOMPARE(usuario.descripcion, error.descripcion());
        QCOMPARE(grabadora.textos(), mensajes + mensajesReporte);
        QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    }
    // The connection is open again after the report, as the restored-connection message tells.
    QVERIFY(ModEstandar::ConexionAbierta());
    Consulta q(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 7"_s);
    QVERIFY(q.Ejecutar() && q.Siguiente());
    // The document is still unsealed, so nothing the routine did was committed.
    QVERIFY(q.Valor(0).toString().isEmpty());
}

KANTELO_PRUEBA(tst_SelloDocumento)
#include "tst_SelloDocumento.moc"
