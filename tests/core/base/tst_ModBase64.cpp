/*
 * Table-driven checks of ModBase64: text and bytes are encoded to standard Base64 with = padding,
 * and Base64 is decoded back either to bytes or to text with one character per byte. Each _data
 * slot fills rows that QTest feeds through QFETCH into the slot of the same name. Decoding
 * failures are checked through the ErrorManejado passed in. On failure it must carry a fixed error
 * number and the module's ErrorLongitud or ErrorCaracter text, while the result holds no value.
 */
#include "Pruebas.h"

#include "core/base/ErrorBD.h"
#include "core/base/ModBase64.h"

#include <QTest>

class tst_ModBase64 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codificarTexto_data();
    void codificarTexto();
    void codificarBytes_data();
    void codificarBytes();
    void decodificarBytes_data();
    void decodificarBytes();
    void decodificarTexto_data();
    void decodificarTexto();
};

void tst_ModBase64::codificarTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("base64");

    // Each character is taken as one byte of its code. For 'f', 0x66, the first six bits 011001
    // give index 25, 'Z'. The last two bits, padded with zeros to 100000, give 32, 'g'. Two = then
    // fill out the group of four.
    QTest::newRow("texto vacío") << QString() << QString();
    QTest::newRow("un carácter: cuatro con ==") << QStringLiteral("M") << QStringLiteral("TQ==");
    QTest::newRow("f") << QStringLiteral("f") << QStringLiteral("Zg==");
    QTest::newRow("fo") << QStringLiteral("fo") << QStringLiteral("Zm8=");
    QTest::newRow("foo") << QStringLiteral("foo") << QStringLiteral("Zm9v");
    QTest::newRow("foob") << QStringLiteral("foob") << QStringLiteral("Zm9vYg==");
    QTest::newRow("foobar") << QStringLiteral("foobar") << QStringLiteral("Zm9vYmFy");
    QTest::newRow("eñe: byte 241") << QStringLiteral("ñ") << QStringLiteral("8Q==");
    QTest::newRow("U+0080 es el byte 128") << QString(QChar(0x80)) << QStringLiteral("gA==");
    QTest::newRow("euro, sobre U+00FF, se toma como ?") << QStringLiteral("€") << QStringLiteral("Pw==");
    QTest::newRow("par sustituto: dos ?") << QStringLiteral("😀") << QStringLiteral("Pz8=");
}

void tst_ModBase64::codificarTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, base64);
    QCOMPARE(ModBase64::CodificarTextoBase64(texto), base64);
}

void tst_ModBase64::codificarBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("base64");

    QTest::newRow("sin bytes") << QByteArray() << QString();
    QTest::newRow("byte 0") << QByteArray(1, '\0') << QStringLiteral("AA==");
    QTest::newRow("bytes altos") << QByteArray("\xFF\xFE\xFD") << QStringLiteral("//79");
    QTest::newRow("+ y / con relleno") << QByteArray("\xFB\xFF") << QStringLiteral("+/8=");
}

void tst_ModBase64::codificarBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, base64);
    QCOMPARE(ModBase64::CodificarBytesBase64(bytes), base64);
}

void tst_ModBase64::decodificarBytes_data()
{
    QTest::addColumn<QString>("base64");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // References to the module's own texts, so each failing row compares against the exact message
    // that decoding reports.
    const QString &largo = ModBase64::ErrorLongitud;
    const QString &ilegal = ModBase64::ErrorCaracter;
    QTest::newRow("texto vacío") << QString() << QByteArray() << QString();
    QTest::newRow("foobar") << QStringLiteral("Zm9vYmFy") << QByteArray("foobar") << QString();
    QTest::newRow("un byte") << QStringLiteral("Zg==") << QByteArray("f") << QString();
    QTest::newRow("dos bytes") << QStringLiteral("Zm8=") << QByteArray("fo") << QString();
    QTest::newRow("+ y /") << QStringLiteral("+/8=") << QByteArray("\xFB\xFF") << QString();
    QTest::newRow("bytes altos") << QStringLiteral("//79") << QByteArray("\xFF\xFE\xFD") << QString();
    // Decoding succeeds up to here: each total length is a multiple of four, and any run of
    // trailing = is taken as padding that yields no bytes.
    QTest::newRow("= sobrantes al final") << QStringLiteral("Zm9v====") << QByteArray("foo") << QString();
    QTest::newRow("seis = al final") << QStringLiteral("Zg======") << QByteArray("f") << QString();
    QTest::newRow("solo =") << QStringLiteral("====") << QByteArray() << QString();
    QTest::newRow("un carácter antes del relleno no da byte")
        << QStringLiteral("A===") << QByteArray() << QString();
    // Q is 16 (010000) and R is 17 (010001). The first eight bits, 01000001, give 'A' (0x41), and
    // the four leftover bits are dropped without error.
    QTest::newRow("bits sobrantes se ignoran") << QStringLiteral("QR==") << QByteArray("A") << QString();

    // Length is checked before characters. Five characters, two characters, or a trailing newline
    // that makes five all fail with ErrorLongitud, even when a character is also illegal.
    QTest::newRow("cinco caracteres") << QStringLiteral("Zm9vY") << QByteArray() << largo;
    QTest::newRow("dos caracteres sin relleno") << QStringLiteral("Zg") << QByteArray() << largo;
    QTest::newRow("longitud manda sobre el salto de línea")
        << QStringLiteral("Zg==\n") << QByteArray() << largo;
    QTest::newRow("salto de línea") << QStringLiteral("Zm9\nYg==") << QByteArray() << ilegal;
    QTest::newRow("blanco") << QStringLiteral("Zm 9Yg==") << QByteArray() << ilegal;
    // An = followed by other characters counts as an illegal character. So do blanks, newlines,
    // the URL alphabet's - and _, and any code above 127.
    QTest::newRow("= antes del final") << QStringLiteral("Zg==Zg==") << QByteArray() << ilegal;
    QTest::newRow("alfabeto de URL") << QStringLiteral("Zm-_") << QByteArray() << ilegal;
    QTest::newRow("código sobre 127") << QStringLiteral("Zm9ñ") << QByteArray() << ilegal;
    QTest::newRow("sobre U+00FF, tomado como ?") << QStringLiteral("Zm9€") << QByteArray() << ilegal;
}

void tst_ModBase64::decodificarBytes()
{
    QFETCH(QString, base64);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    ErrorManejado fallo;
    const std::optional<QByteArray> resultado = ModBase64::DecodificarBase64Bytes(base64, &fallo);
    if (error.isEmpty()) {
        // On success fallo's number must read zero.
        QVERIFY(resultado);
        QCOMPARE(*resultado, bytes);
        QCOMPARE(fallo.numero, qint64(0));
    } else {
        QVERIFY(!resultado);
        // Every failure carries the same fixed number; only the description tells the length case
        // from the character case.
        QCOMPARE(fallo.numero, qint64(-2147221504));
        QCOMPARE(fallo.descripcion, error);
    }
}

void tst_ModBase64::decodificarTexto_data()
{
    QTest::addColumn<QString>("base64");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("error");

    QTest::newRow("texto vacío") << QString() << QString() << QString();
    QTest::newRow("foo") << QStringLiteral("Zm9v") << QStringLiteral("foo") << QString();
    QTest::newRow("eñe") << QStringLiteral("8Q==") << QStringLiteral("ñ") << QString();
    // Each decoded byte becomes the character with the same code, so 0x80 gives U+0080 rather than
    // the Windows-1252 euro.
    QTest::newRow("byte 128 es U+0080, no el euro")
        << QStringLiteral("gA==") << QString(QChar(0x80)) << QString();
    QTest::newRow("longitud") << QStringLiteral("Zg") << QString() << ModBase64::ErrorLongitud;
    // Zg=a has a valid length but a character after =, so it fails with ErrorCaracter.
    QTest::newRow("carácter") << QStringLiteral("Zg=a") << QString() << ModBase64::ErrorCaracter;
}

void tst_ModBase64::decodificarTexto()
{
    QFETCH(QString, base64);
    QFETCH(QString, texto);
    QFETCH(QString, error);

    ErrorManejado fallo;
    const std::optional<QString> resultado = ModBase64::DecodificarBase64Texto(base64, &fallo);
    if (error.isEmpty()) {
        QVERIFY(resultado);
        QCOMPARE(*resultado, texto);
    } else {
        QVERIFY(!resultado);
        QCOMPARE(fallo.numero, qint64(-2147221504));
        QCOMPARE(fallo.descripcion, error);
    }
}

KANTELO_PRUEBA(tst_ModBase64)
#include "tst_ModBase64.moc"
