/*
 * Checks string sealing and verification in FUNCONVERT and the certificate-and-key check in
 * ELECTRONICA. It uses the tax authority's test pair and pairs made in a temporary folder. Seals
 * are cross-checked with the openssl tool through FabricaCertificados. Each slot creates a
 * MensajesGrabadora, so every case asserts both the return value and the exact texts, titles and
 * icons shown to the user. initTestCase must run first, because the rows of the _data slots name
 * files it creates.
 */
#include "ArchivosSat.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "pki/ELECTRONICA.h"
#include "pki/FUNCONVERT.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {
// Password of the published key, as text because FUNCONVERT takes a QString.
const QString ClaveSAT = u"12345678a"_s;
// This text and ErrorBloque differ only by the blank after the comma; the two come from different
// failures, so each spelling must stay exact.
const QString ErrorSelloVacio = u"A ocurrido un error en su certificado, archivo key o contraseña"_s;
const QString ErrorBloque = u"A ocurrido un error en su certificado,archivo key o contraseña"_s;
const QString ErrorClave = u"La contraseña no corresponde al archivo key"_s;
// Shown when the certificate's modulus length differs from the length of the seal.
const QString ErrorLongitud = u"Key length does not match length of signature block"_s;
} // namespace

class tst_Sello : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void selloVerificaConOpenssl_data();
    void selloVerificaConOpenssl();
    void verificacionRechaza_data();
    void verificacionRechaza();
    void contrasenaEquivocada();
    void probarCertificadoYLlave_data();
    void probarCertificadoYLlave();

private:
    // The folder lives as long as the test object, so the files made in initTestCase exist for
    // every row.
    QTemporaryDir m_dir;
};

void tst_Sello::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_dir.isValid());
    F::Opciones otra;
    // The rows use "otra" as a certificate of a different key and "corta" as one whose key is
    // shorter than the published one.
    otra.llave = 1;
    QVERIFY(F::Crear(m_dir.filePath(u"otra"_s), otra, "x"_ba));
    F::Opciones corta;
    corta.llave = 2;
    QVERIFY(F::Crear(m_dir.filePath(u"corta"_s), corta, "x"_ba));
    F::Opciones propia;
    // Default options under a password of its own, for the "pareja propia" row.
    QVERIFY(F::Crear(m_dir.filePath(u"propia"_s), propia, "clave propia"_ba));
}

void tst_Sello::selloVerificaConOpenssl_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::newRow("ASCII") << u"||4.0|A|125|2023-01-05T10:20:30|01|"_s;
    QTest::newRow("eñes y acentos") << u"||4.0|A|1|PEÑA ÁLVAREZ|año||"_s;
    // Characters that a single-byte code page would seal as other bytes.
    QTest::newRow("raya, euro, comilla") << u"||4.0|A|1|LA – TIENDA € ‘X’ … ™||"_s;
    // Characters outside that code page must also come through, showing that the sealed bytes are
    // UTF-8.
    QTest::newRow("fuera de Windows-1252") << u"||4.0|A|1|Ω ✓||"_s;
    // An empty string still gets a full-length seal.
    QTest::newRow("cadena vacía") << QString();
}

void tst_Sello::selloVerificaConOpenssl()
{
    QFETCH(QString, cadena);
    MensajesGrabadora mensajes;
    const QString sello = FUNCONVERT::GenerarSelloConLlave(cadena, ClaveSAT, F::KeySAT());
    // 344 characters is the base64 of a 256-byte signature: 256 bytes make 86 groups of three
    // bytes, and 86 × 4 = 344.
    QCOMPARE(sello.size(), 344);

    // openssl verifies the seal independently of the code under test.
    QVERIFY(F::SelloVerificaConOpenssl(sello, cadena, F::CerSAT(), m_dir.path()));

    // The verifier returns the digest recovered from the seal in hex; in lowercase it must equal
    // SHA-256 of the string's UTF-8 bytes.
    const QString resumen = FUNCONVERT::VerificarSelloConCertificado(sello, F::CerSAT(), cadena);
    QCOMPARE(resumen.toLower(),
             QString::fromLatin1(QCryptographicHash::hash(cadena.toUtf8(), QCryptographicHash::Sha256).toHex()));
    // A good seal shows no message at all.
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_Sello::verificacionRechaza_data()
{
    QTest::addColumn<QString>("cadenaVerificada");
    QTest::addColumn<QString>("certificado");
    QTest::addColumn<QString>("mensaje");
    // Every row verifies a seal of this string, against another string or another certificate.
    const QString cadena = u"||4.0|A|125|PEÑA||"_s;
    QTest::newRow("misma cadena y certificado") << cadena << F::CerSAT() << QString();
    QTest::newRow("cadena cambiada") << u"||4.0|A|126|PEÑA||"_s << F::CerSAT() << ErrorBloque;
    // The same text in another encoding must fail, so the verifier does not convert encodings.
    QTest::newRow("cadena en otra codificación") << u"||4.0|A|125|PEÃ\u0091A||"_s << F::CerSAT() << ErrorBloque;
    QTest::newRow("certificado ajeno") << cadena << m_dir.filePath(u"otra.cer"_s) << ErrorBloque;
    // A shorter key gives the length error instead of the generic one.
    QTest::newRow("certificado de llave más corta") << cadena << m_dir.filePath(u"corta.cer"_s) << ErrorLongitud;
}

void tst_Sello::verificacionRechaza()
{
    QFETCH(QString, cadenaVerificada);
    QFETCH(QString, certificado);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    const QString sello = FUNCONVERT::GenerarSelloConLlave(u"||4.0|A|125|PEÑA||"_s, ClaveSAT, F::KeySAT());
    const QString resumen = FUNCONVERT::VerificarSelloConCertificado(sello, certificado, cadenaVerificada);
    // A refusal returns an empty digest and shows exactly one message; acceptance returns a digest
    // and shows none.
    QCOMPARE(resumen.isEmpty(), !mensaje.isEmpty());
    QCOMPARE(mensajes.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
}

void tst_Sello::contrasenaEquivocada()
{
    MensajesGrabadora mensajes;
    // The password differs from the right one only in the case of its last letter, so the key
    // cannot be opened and the seal is empty.
    const QString sello = FUNCONVERT::GenerarSelloConLlave(u"||x||"_s, u"12345678A"_s, F::KeySAT());
    QVERIFY(sello.isEmpty());
    QVERIFY(FUNCONVERT::VerificarSelloConCertificado(sello, F::CerSAT(), u"||x||"_s).isEmpty());
    // Two messages, in order: the key error from sealing, then the empty-seal error from
    // verifying.
    QCOMPARE(mensajes.textos(), (QStringList{ErrorClave, ErrorSelloVacio}));
    QCOMPARE(mensajes.mensajes().at(0).titulo, u"Generador de Sello"_s);
    // The first message carries its own title and the information icon; the second carries the
    // application's title.
    QCOMPARE(mensajes.mensajes().at(0).icono, Mensajes::Icono::Informacion);
    QCOMPARE(mensajes.mensajes().at(1).titulo, u"Kantelo"_s);
}

void tst_Sello::probarCertificadoYLlave_data()
{
    QTest::addColumn<QString>("cer");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("pareja del SAT") << F::CerSAT() << F::KeySAT() << ClaveSAT << true << QStringList();
    QTest::newRow("pareja propia") << m_dir.filePath(u"propia.cer"_s) << m_dir.filePath(u"propia.key"_s)
                                   << u"clave propia"_s << true << QStringList();
    QTest::newRow("llave que no es del certificado")
        << m_dir.filePath(u"otra.cer"_s) << F::KeySAT() << ClaveSAT << false << QStringList{ErrorBloque};
    QTest::newRow("contraseña equivocada")
        << F::CerSAT() << F::KeySAT() << u"12345678"_s << false << QStringList{ErrorClave, ErrorSelloVacio};
    QTest::newRow("contraseña con blanco de más")
        << F::CerSAT() << F::KeySAT() << u" 12345678a"_s << false << QStringList{ErrorClave, ErrorSelloVacio};
}

void tst_Sello::probarCertificadoYLlave()
{
    QFETCH(QString, cer);
    QFETCH(QString, key);
    QFETCH(QString, password);
    QFETCH(bool, valido);
    QFETCH(QStringList, textos);
    MensajesGrabadora mensajes;
    // The expected messages show that it seals and then verifies: a wrong password gives the key
    // error and the empty-seal error, while a mismatched certificate gives only the verification
    // error.
    QCOMPARE(ELECTRONICA::ProbarCertificadoYLlave(cer, key, password), valido);
    QCOMPARE(mensajes.textos(), textos);
}

KANTELO_PRUEBA(tst_Sello)
#include "tst_Sello.moc"
