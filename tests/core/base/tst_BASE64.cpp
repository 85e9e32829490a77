/*
 * Checks that BASE64 turns a QString into Base64 by taking each character as one byte, and reads
 * it back whether or not padding is present. Each `_data` slot fills a table, and its test slot
 * reads the table row by row through QFETCH. The last slot builds all 256 byte values with
 * ModStringConverter::ConvertirDesdeAnsi and sends them there and back.
 */
#include "Pruebas.h"

#include "core/base/BASE64.h"
#include "core/base/ModStringConverter.h"

#include <QTest>

class tst_BASE64 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codificar_data();
    void codificar();
    void decodificar_data();
    void decodificar();
    void todosLosBytesConYSinRelleno();
};

void tst_BASE64::codificar_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("base64");

    QTest::newRow("texto vacío") << QString() << QString();
    // The encoder writes no "=", so one byte gives two characters and two bytes give three.
    QTest::newRow("un byte: dos caracteres sin =") << QStringLiteral("M") << QStringLiteral("TQ");
    QTest::newRow("dos bytes: tres caracteres sin =") << QStringLiteral("Ma") << QStringLiteral("TWE");
    QTest::newRow("tres bytes") << QStringLiteral("Man") << QStringLiteral("TWFu");
    QTest::newRow("foob") << QStringLiteral("foob") << QStringLiteral("Zm9vYg");
    QTest::newRow("fooba") << QStringLiteral("fooba") << QStringLiteral("Zm9vYmE");
    QTest::newRow("foobar") << QStringLiteral("foobar") << QStringLiteral("Zm9vYmFy");
    // Code 0 counts as an ordinary byte: 0x00 0x41 splits into 000000, 000100 and 0001 padded with
    // zeros, which gives "AEE".
    QTest::newRow("código 0") << QString(QChar(0)) + QLatin1Char('A') << QStringLiteral("AEE");
    // These rows pin the code page: a character becomes its Windows-1252 byte, and one outside
    // that page becomes '?', 0x3F, which encodes as "Pw".
    QTest::newRow("euro: su byte 128 de Windows-1252") << QStringLiteral("€") << QStringLiteral("gA");
    QTest::newRow("U+0081: el byte 0x81 sin carácter") << QString(QChar(0x81)) << QStringLiteral("gQ");
    QTest::newRow("eñe: byte 241") << QStringLiteral("ñ") << QStringLiteral("8Q");
    QTest::newRow("carácter fuera de la página: ?") << QStringLiteral("ā") << QStringLiteral("Pw");
    // û and ÿ are 0xFB and 0xFF, whose bits split as 111110, 111111 and 1111 plus two zero bits:
    // indices 62, 63 and 60.
    QTest::newRow("+ y / del alfabeto") << QStringLiteral("ûÿ") << QStringLiteral("+/8");
}

void tst_BASE64::codificar()
{
    QFETCH(QString, bytes);
    QFETCH(QString, base64);
    QCOMPARE(BASE64::CodificarBase64(bytes), base64);
}

void tst_BASE64::decodificar_data()
{
    QTest::addColumn<QString>("base64");
    QTest::addColumn<QString>("bytes");

    QTest::newRow("texto vacío") << QString() << QString();
    QTest::newRow("un byte sin relleno") << QStringLiteral("TQ") << QStringLiteral("M");
    // Trailing "=" is optional on input.
    QTest::newRow("un byte con relleno") << QStringLiteral("TQ==") << QStringLiteral("M");
    QTest::newRow("dos bytes sin relleno") << QStringLiteral("TWE") << QStringLiteral("Ma");
    QTest::newRow("dos bytes con relleno") << QStringLiteral("TWE=") << QStringLiteral("Ma");
    QTest::newRow("foobar") << QStringLiteral("Zm9vYmFy") << QStringLiteral("foobar");
    QTest::newRow("byte 128 es el euro") << QStringLiteral("gA==") << QStringLiteral("€");
    QTest::newRow("byte 0x81 es U+0081") << QStringLiteral("gQ") << QString(QChar(0x81));
    QTest::newRow("+ y / del alfabeto") << QStringLiteral("+/8") << QStringLiteral("ûÿ");
    // "t" and "q" are indices 45 and 42, so the byte is 45 * 4 + 42 / 16 = 182, which is ¶.
    QTest::newRow("minúsculas son otras letras") << QStringLiteral("tq") << QStringLiteral("¶");
    // A first character outside the alphabet counts as -1: (4 * -1 + 1) & 255.
    QTest::newRow("ajeno en primer lugar") << QStringLiteral("=Q") << QStringLiteral("ý");
    // "=" in third place drops the second byte; the fourth still gives
    // (64 * -1 + 9) & 255.
    QTest::newRow("= en tercer lugar y cuarto válido") << QStringLiteral("QU=J") << QStringLiteral("AÉ");
    // "TWFu" still gives "Man", but "\r" and "\n" then fall inside the next group, which shifts
    // every later group.
    QTest::newRow("salto de línea a media cadena descuadra los grupos")
        << QStringLiteral("TWFu\r\nTWFu") << QStringLiteral("ManôÖ") + QChar(0x16);
}

void tst_BASE64::decodificar()
{
    QFETCH(QString, base64);
    QFETCH(QString, bytes);
    QCOMPARE(BASE64::DecodificarBase64(base64), bytes);
}

void tst_BASE64::todosLosBytesConYSinRelleno()
{
    QByteArray todos;
    for (int codigo = 0; codigo < 256; ++codigo)
        todos.append(char(codigo));
    const QString bytes = ModStringConverter::ConvertirDesdeAnsi(todos);
    const QString base64 = BASE64::CodificarBase64(bytes);
    QCOMPARE(base64.size(), 342); // 4 * 85 + 2 for the last byte
    QVERIFY(!base64.contains(QLatin1Char('=')));
    QCOMPARE(BASE64::DecodificarBase64(base64), bytes);
    // Padding is ignored even after 342 characters, which is not a multiple of four.
    QCOMPARE(BASE64::DecodificarBase64(base64 + QStringLiteral("==")), bytes);
}

KANTELO_PRUEBA(tst_BASE64)
#include "tst_BASE64.moc"
