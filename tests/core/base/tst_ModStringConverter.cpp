/*
 * Checks ModStringConverter's Windows-1252 handling. CaracterAnsi maps a byte to its character,
 * and CodigoAnsi maps back or gives -1. ConvertirAAnsi turns text into bytes, with '?' for
 * whatever the page lacks. ConvertirUTF8AUnicode reads text whose characters stand for UTF-8
 * bytes. The table is checked row by row and, where Qt offers a windows-1252 converter, also over
 * every byte and every non-surrogate code below U+3000.
 */
#include "Pruebas.h"

#include "core/base/ModStringConverter.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <initializer_list>

namespace {

// Builds a string from raw UTF-16 units, so rows can state code 0 or a lone surrogate unit
// exactly.
QString Unidades(std::initializer_list<char16_t> unidades)
{
    return QString(reinterpret_cast<const QChar *>(unidades.begin()), qsizetype(unidades.size()));
}

} // namespace

class tst_ModStringConverter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paginaAnsi_data();
    void paginaAnsi();
    void fueraDeLaPagina_data();
    void fueraDeLaPagina();
    void coincideConWindows1252DelSistema();
    void utf8AUnicode_data();
    void utf8AUnicode();
};

void tst_ModStringConverter::paginaAnsi_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QChar>("caracter");

    QTest::newRow("código 0") << 0x00 << QChar(0x0000);
    QTest::newRow("ASCII") << 0x41 << QChar(u'A');
    QTest::newRow("0x80 euro") << 0x80 << QChar(0x20AC);
    // Bytes the page leaves unassigned map to the control character with the same code, and
    // CodigoAnsi maps that character back to the byte.
    QTest::newRow("0x81 sin asignar") << 0x81 << QChar(0x0081);
    QTest::newRow("0x8A Š") << 0x8A << QChar(0x0160);
    QTest::newRow("0x9D sin asignar") << 0x9D << QChar(0x009D);
    QTest::newRow("0x9F Ÿ") << 0x9F << QChar(0x0178);
    QTest::newRow("0xA0 espacio duro") << 0xA0 << QChar(0x00A0);
    QTest::newRow("0xF1 ñ") << 0xF1 << QChar(0x00F1);
    QTest::newRow("0xFF ÿ") << 0xFF << QChar(0x00FF);
}

void tst_ModStringConverter::paginaAnsi()
{
    QFETCH(int, codigo);
    QFETCH(QChar, caracter);
    // Each row is checked in both directions and through ConvertirAAnsi, so these entries must map
    // one to one.
    QCOMPARE(ModStringConverter::CaracterAnsi(uchar(codigo)), caracter);
    QCOMPARE(ModStringConverter::CodigoAnsi(caracter), codigo);
    QCOMPARE(ModStringConverter::ConvertirAAnsi(QString(caracter)), QByteArray(1, char(codigo)));
}

void tst_ModStringConverter::fueraDeLaPagina_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");

    // U+0080 has no byte because 0x80 already belongs to the euro, so it converts to '?'.
    QTest::newRow("U+0080, que la página no tiene") << Unidades({0x80}) << QByteArray("?");
    QTest::newRow("a con macrón") << QStringLiteral("ā") << QByteArray("?");
    QTest::newRow("ideograma entre letras") << QStringLiteral("a漢b") << QByteArray("a?b");
    // Conversion works per UTF-16 unit: a surrogate pair gives two '?', and a lone surrogate gives
    // one.
    QTest::newRow("par sustituto: un ? por unidad") << QStringLiteral("😀") << QByteArray("??");
    QTest::newRow("sustituto suelto") << Unidades({0xD83D}) << QByteArray("?");
}

void tst_ModStringConverter::fueraDeLaPagina()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ModStringConverter::ConvertirAAnsi(texto), bytes);
    // Only codes above 0x7F are checked, so the ASCII letters around the ideograph are skipped;
    // every other character in these rows must report -1.
    for (const QChar c : texto) {
        if (c.unicode() > 0x7F)
            QCOMPARE(ModStringConverter::CodigoAnsi(c), -1);
    }
}

// The system's converter, where Qt has one, is an independent check of our
// table over the whole page and of which characters have no byte.
void tst_ModStringConverter::coincideConWindows1252DelSistema()
{
    QStringDecoder decodificador("windows-1252");
    if (!decodificador.isValid())
        QSKIP("Qt has no Windows-1252 converter here");
    for (int codigo = 0; codigo < 256; ++codigo) {
        const QString delSistema = decodificador.decode(QByteArray(1, char(codigo)));
        // Every byte must decode to exactly one character so it can be compared with CaracterAnsi.
        QCOMPARE(delSistema.size(), 1);
        QCOMPARE(ModStringConverter::CaracterAnsi(uchar(codigo)), delSistema.front());
    }
    // All of the page's characters lie below U+3000, so this range covers them. Surrogates are
    // skipped because a lone one cannot be encoded.
    for (char16_t u = 0; u < 0x3000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        // A fresh encoder for each character keeps an error on one character from flagging the
        // next.
        QStringEncoder codificador("windows-1252");
        const QByteArray delSistema = codificador.encode(QString(QChar(u)));
        // Where the system encoder fails, CodigoAnsi must give -1; otherwise it must give the
        // single byte produced.
        const int esperado = codificador.hasError() ? -1 : uchar(delSistema.front());
        if (ModStringConverter::CodigoAnsi(QChar(u)) != esperado)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(int(u), 4, 16, QLatin1Char('0'))));
    }
}

void tst_ModStringConverter::utf8AUnicode_data()
{
    // Each input character stands for one byte by its Windows-1252 code, so "Ã±" is C3 B1, the
    // UTF-8 form of ñ.
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("texto");

    QTest::newRow("texto vacío") << QString() << QString();
    QTest::newRow("ASCII") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("eñe de dos bytes") << QStringLiteral("Ã±") << QStringLiteral("ñ");
    QTest::newRow("euro: E2 82 AC por Windows-1252") << QStringLiteral("â‚¬") << QStringLiteral("€");
    QTest::newRow("cuatro bytes: dos unidades UTF-16") << QStringLiteral("ðŸ˜€") << QStringLiteral("😀");
    QTest::newRow("marca de orden de bytes se conserva")
        << QStringLiteral("ï»¿a") << Unidades({0xFEFF, u'a'});
    QTest::newRow("código 0 en medio") << Unidades({u'a', 0x00, u'b'}) << Unidades({u'a', 0x00, u'b'});
    // A lead byte with nothing after it, or a continuation byte with no lead (0x80, the euro),
    // becomes U+FFFD; the neighbouring characters are kept.
    QTest::newRow("secuencia cortada al final") << QStringLiteral("aÃ") << Unidades({u'a', 0xFFFD});
    QTest::newRow("continuación suelta") << QStringLiteral("€a") << Unidades({0xFFFD, u'a'});
}

void tst_ModStringConverter::utf8AUnicode()
{
    QFETCH(QString, bytes);
    QFETCH(QString, texto);
    QCOMPARE(ModStringConverter::ConvertirUTF8AUnicode(bytes), texto);
}

KANTELO_PRUEBA(tst_ModStringConverter)
#include "tst_ModStringConverter.moc"
