/*
 * Checks ConvertirMD5::HexACaracteres, which turns hex digits into characters two at a time,
 * covering a lone trailing digit, mixed case, bytes 80 to FF, reads that stop at the first
 * non-digit, and input past 32 767 characters.
 */
#include "Pruebas.h"

#include "core/base/ConvertirMD5.h"

#include <QTest>

class tst_ConvertirMD5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexACaracteres_data();
    void hexACaracteres();
};

void tst_ConvertirMD5::hexACaracteres_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("texto");

    QTest::newRow("texto vacío") << QString() << QString();
    QTest::newRow("41 y 42") << QStringLiteral("4142") << QStringLiteral("AB");
    // 41 gives A and the lone final 4 becomes U+0004.
    QTest::newRow("última cifra sola") << QStringLiteral("414") << QStringLiteral("A") + QChar(0x04);
    QTest::newRow("una sola cifra") << QStringLiteral("F") << QString(QChar(0x0F));
    QTest::newRow("minúsculas y mayúsculas") << QStringLiteral("4a4B") << QStringLiteral("JK");
    QTest::newRow("par 00") << QStringLiteral("00") << QString(QChar(0x00));
    // Bytes from 80 map as the row names state; 9D has no mapped character and stays the same code
    // point.
    QTest::newRow("80 es el euro") << QStringLiteral("80") << QStringLiteral("€");
    QTest::newRow("9D sin carácter queda U+009D") << QStringLiteral("9D") << QString(QChar(0x9D));
    QTest::newRow("FF") << QStringLiteral("FF") << QStringLiteral("ÿ");
    // Each pair is read up to its first non-hex digit: 4G gives 4, zz gives 0, and a leading blank
    // also gives 0.
    QTest::newRow("la lectura para en la primera no cifra") << QStringLiteral("4G") << QString(QChar(0x04));
    QTest::newRow("sin cifras se lee 0") << QStringLiteral("zz41") << QChar(0x00) + QStringLiteral("A");
    QTest::newRow("blanco delante de la cifra") << QStringLiteral(" 4") << QString(QChar(0x00));
    // 40 000 digits become 20 000 characters, so lengths past 32 767 must come through whole.
    QTest::newRow("más de 32 767 caracteres")
        << QStringLiteral("41").repeated(20000) << QString(20000, QLatin1Char('A'));
}

void tst_ConvertirMD5::hexACaracteres()
{
    QFETCH(QString, hex);
    QFETCH(QString, texto);
    QCOMPARE(ConvertirMD5::HexACaracteres(hex), texto);
}

KANTELO_PRUEBA(tst_ConvertirMD5)
#include "tst_ConvertirMD5.moc"
