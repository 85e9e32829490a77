/*
 * Exercises the PKI layer with Qt Test. It covers reading the tax authority's published test
 * certificate and key, the key-usage bits of certificates generated on the fly, and signing a
 * digest against signing the data. It also covers a PKCS#12 round trip and the hex, base64 and
 * hex-to-number helpers. Generated certificates come from FabricaCertificados into temporary
 * folders. Each data-driven slot has a _data twin that Qt Test runs first to fill the rows the
 * slot fetches by column name.
 */
#include "ArchivosSat.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"

#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

class tst_PKI : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cases read the authority's published files.
    void initTestCase() { USAR_ARCHIVOS_SAT(); }
    void certificadoDelSAT();
    void leerLlave_data();
    void leerLlave();
    void usosDeLlave_data();
    void usosDeLlave();
    void pkcs12IdaYVuelta();
    void firmaDelResumen();
    void hexYBase64_data();
    void hexYBase64();
    void hexANumero_data();
    void hexANumero();
};

void tst_PKI::certificadoDelSAT()
{
    // Expected values are those of the published test certificate; validity ends are compared as
    // UTC instants, so the machine's time zone does not matter.
    const auto cer = PKI::Certificado::LeerArchivo(F::CerSAT());
    QVERIFY(cer);
    QCOMPARE(cer->NumeroCertificado(), u"30001000000500003416"_s);
    QCOMPARE(cer->NumeroSerieHex(), u"3330303031303030303030353030303033343136"_s);
    QCOMPARE(cer->RFCSujeto(), u"EKU9003173C9"_s);
    QCOMPARE(cer->NombreSujeto(), u"ESCUELA KEMPER URGATE SA DE CV"_s);
    QCOMPARE(cer->ValidoDesde(), QDateTime(QDate(2023, 5, 18), QTime(11, 43, 51), Qt::UTC));
    QCOMPARE(cer->ValidoHasta(), QDateTime(QDate(2027, 5, 18), QTime(11, 43, 51), Qt::UTC));
    // The usages are read back as a bitmask of PKI flags; the seal certificate carries exactly
    // these two.
    QCOMPARE(cer->UsosLlave(), PKI::FirmaDigital | PKI::NoRepudio);
    // 256 bytes is a 2048-bit modulus, the size the signature length checks below rely on.
    QCOMPARE(cer->BytesModulo(), 256);
    // EmisorTexto joins the issuer's attributes with the separator given; matching the
    // organization followed by the separator ignores the order and the other attributes.
    QVERIFY(cer->EmisorTexto(u";"_s).contains(u"O=SERVICIO DE ADMINISTRACION TRIBUTARIA;"_s));

    const auto llave = PKI::LlavePrivada::LeerArchivo(F::KeySAT(), F::PasswordSAT);
    QVERIFY(llave);
    // The published key must pair with the published certificate.
    QVERIFY(cer->CorrespondeA(*llave));
}

void tst_PKI::leerLlave_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("abre");
    // Only the first row opens: the others change one character, add a trailing blank that is not
    // trimmed, give an empty password, pass a certificate file, or name a path that does not
    // exist.
    QTest::newRow("llave del SAT") << F::KeySAT() << F::PasswordSAT << true;
    QTest::newRow("contraseña equivocada") << F::KeySAT() << "12345678b"_ba << false;
    QTest::newRow("contraseña con blanco al final") << F::KeySAT() << "12345678a "_ba << false;
    QTest::newRow("contraseña vacía") << F::KeySAT() << QByteArray() << false;
    QTest::newRow("un certificado no es llave") << F::CerSAT() << F::PasswordSAT << false;
    QTest::newRow("archivo inexistente") << u"/no/existe.key"_s << F::PasswordSAT << false;
}

void tst_PKI::leerLlave()
{
    QFETCH(QString, archivo);
    QFETCH(QByteArray, password);
    QFETCH(bool, abre);
    // Every kind of failure shows as an empty optional, so one comparison covers all rows.
    QCOMPARE(PKI::LlavePrivada::LeerArchivo(archivo, password).has_value(), abre);
}

void tst_PKI::usosDeLlave_data()
{
    QTest::addColumn<QString>("usos");
    QTest::addColumn<int>("bits");
    // usos is the comma-separated usage text handed to the certificate factory; bits is the PKI
    // mask that must be read back.
    QTest::newRow("sello") << u"digitalSignature,nonRepudiation"_s << (PKI::FirmaDigital | PKI::NoRepudio);
    QTest::newRow("e.firma")
        << u"digitalSignature,nonRepudiation,dataEncipherment,keyAgreement"_s
        << (PKI::FirmaDigital | PKI::NoRepudio | PKI::CifradoDatos | PKI::AcuerdoLlaves);
    // keyEncipherment maps to none of the PKI flags, so the mask read back is 0.
    QTest::newRow("solo cifrado de llaves") << u"keyEncipherment"_s << 0;
}

void tst_PKI::usosDeLlave()
{
    QFETCH(QString, usos);
    QFETCH(int, bits);
    QTemporaryDir dir;
    F::Opciones o;
    o.usos = usos;
    // Crear writes the pair beside the base name given; the certificate is read back as c.cer.
    QVERIFY(F::Crear(dir.filePath(u"c"_s), o, "x"_ba));
    const auto cer = PKI::Certificado::LeerArchivo(dir.filePath(u"c.cer"_s));
    QVERIFY(cer);
    QCOMPARE(cer->UsosLlave(), bits);
}

// Signing the digest gives the very signature of signing the data; a digest
// of another length is refused.
void tst_PKI::firmaDelResumen()
{
    const auto llave = PKI::LlavePrivada::LeerArchivo(F::KeySAT(), F::PasswordSAT);
    QVERIFY(llave);
    // Repeating the text 500 times gives a multi-kilobyte input with multi-byte UTF-8 characters.
    const QByteArray datos = u"||4.0|A|125|ÑANDÚ & acción|"_s.repeated(500).toUtf8();
    const QByteArray firma = llave->Firmar(datos, PKI::Resumen::Sha256);
    // The signature is as long as the key's modulus.
    QCOMPARE(firma.size(), llave->BytesModulo());
    // Signing the precomputed SHA-256 digest must give byte for byte the signature of signing the
    // data, so both paths hash and pad the same way.
    QCOMPARE(llave->FirmarResumen(PKI::Sha256(datos), PKI::Resumen::Sha256), firma);
    // A 20-byte prefix is not the 32-byte length SHA-256 produces, so the call returns an empty
    // array instead of signing.
    QVERIFY(llave->FirmarResumen(PKI::Sha256(datos).left(20), PKI::Resumen::Sha256).isEmpty());
}

void tst_PKI::pkcs12IdaYVuelta()
{
    const auto cer = PKI::Certificado::LeerArchivo(F::CerSAT());
    const auto llave = PKI::LlavePrivada::LeerArchivo(F::KeySAT(), F::PasswordSAT);
    QVERIFY(cer && llave);
    // CrearPKCS12 bundles key and certificate under the password; an empty result means it failed.
    const QByteArray pfx = PKI::CrearPKCS12(*llave, *cer, F::PasswordSAT);
    QVERIFY(!pfx.isEmpty());
    const auto leida = PKI::LeerLlaveDePKCS12(pfx, F::PasswordSAT);
    QVERIFY(leida);
    QVERIFY(cer->CorrespondeA(*leida));
    // A different password must yield no key.
    QVERIFY(!PKI::LeerLlaveDePKCS12(pfx, "otra"_ba));

    // The file a real tool reads back, with the same password.
    QTemporaryDir dir;
    QFile f(dir.filePath(u"p.pfx"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pfx);
    f.close();
    QByteArray salida;
    // An exit code of 0 means the openssl tool parsed the bundle with the password on its command
    // line, which must equal F::PasswordSAT; -nokeys and -noout keep it from printing anything.
    QCOMPARE(F::Ejecutar(u"openssl"_s, {u"pkcs12"_s, u"-in"_s, f.fileName(), u"-passin"_s, u"pass:12345678a"_s,
                                        u"-nokeys"_s, u"-noout"_s},
                         &salida),
             0);
}

void tst_PKI::hexYBase64_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("base64");
    // Empty bytes map to null strings in both directions.
    QTest::newRow("vacío") << QByteArray() << QString() << QString();
    QTest::newRow("un byte") << "\xff"_ba << u"FF"_s << u"/w=="_s;
    // A leading zero byte checks that each byte keeps two hex digits; three bytes fill one base64
    // group with no padding.
    QTest::newRow("bytes con cero") << QByteArray("\x00\x01\xab", 3) << u"0001AB"_s << u"AAGr"_s;
}

void tst_PKI::hexYBase64()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QFETCH(QString, base64);
    QCOMPARE(VARIABLESPKI::HexDesdeBytes(bytes), hex);
    QCOMPARE(VARIABLESPKI::BytesDesdeHex(hex), bytes);
    // Lowercase digits decode to the same bytes.
    QCOMPARE(VARIABLESPKI::BytesDesdeHex(hex.toLower()), bytes);
    QCOMPARE(VARIABLESPKI::Base64DesdeBytes(bytes), base64);
    QCOMPARE(VARIABLESPKI::BytesDesdeBase64(base64), bytes);
    // Malformed input yields nothing rather than a part of the bytes.
    QCOMPARE(VARIABLESPKI::BytesDesdeHex(hex + u"G"_s), QByteArray());
    QCOMPARE(VARIABLESPKI::BytesDesdeBase64(base64 + u"*"_s), QByteArray());
}

void tst_PKI::hexANumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    // HexANumero returns a double: 1F is 16 + 15 = 31.
    QTest::newRow("1F") << u"1F"_s << 31.0;
    QTest::newRow("ff") << u"ff"_s << 255.0;
    QTest::newRow("vacío") << QString() << 0.0;
    // An invalid digit gives 0, not the value of the valid prefix.
    QTest::newRow("1G") << u"1G"_s << 0.0;
    // 16^10 = 2^40 = 1099511627776, which needs more than 32 bits and is still exact in a double.
    QTest::newRow("más de 32 bits") << u"10000000000"_s << 1099511627776.0;
}

void tst_PKI::hexANumero()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(ELECTRONICA::HexANumero(texto), valor);
}

KANTELO_PRUEBA(tst_PKI)
#include "tst_PKI.moc"
