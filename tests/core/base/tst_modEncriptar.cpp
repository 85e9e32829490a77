/*
 * Checks modEncriptar::CifrarTexto, which is its own inverse: ciphering twice with the same key
 * gives the original back, so each row is checked in both directions. The rows fit each
 * character's Windows-1252 byte being XORed with a byte of a key stream, with the result shown as
 * the character of that byte. Text or a key that cannot be taken as bytes makes it return no
 * value. The file also checks LlaveAjustes against the settings store, and that a ciphertext
 * survives a write and reread of the settings file.
 */
#include "Pruebas.h"

#include "core/base/Ajustes.h"
#include "core/base/ModStringConverter.h"
#include "core/base/modEncriptar.h"

#include <QSettings>
#include <QTest>

#include <initializer_list>

namespace {

// The key LlaveAjustes gives when the settings hold none.
const QString Llave = QStringLiteral("Quolmar.");

// Builds a string from raw UTF-16 units, so expected ciphertexts can state code 0 and control
// codes exactly.
QString Unidades(std::initializer_list<char16_t> unidades)
{
    return QString(reinterpret_cast<const QChar *>(unidades.begin()), qsizetype(unidades.size()));
}

} // namespace

class tst_modEncriptar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cifrarYDescifrar_data();
    void cifrarYDescifrar();
    void llaveDaLaVueltaAlByte();
    void idaYVueltaDeTodaLaPagina();
    void rechazos_data();
    void rechazos();
    void llaveDeLosAjustes();
    void valorConCodigoCeroEnElAlmacen();
};

// Worked out by hand from the key's codes (Q 51, u 75, o 6F, l 6C, m 6D, a 61,
// r 72, . 2E), 17 more on each pass; a byte of 0x80 to 0x9F is shown as its
// Windows-1252 character.
void tst_modEncriptar::cifrarYDescifrar_data()
{
    QTest::addColumn<QString>("llave");
    QTest::addColumn<QString>("claro");
    QTest::addColumn<QString>("cifrado");

    QTest::newRow("texto vacío") << Llave << QString() << QString();
    // 'a' (0x61) XOR 'Q' (0x51) is 0x30, the character '0'.
    QTest::newRow("un carácter") << Llave << QStringLiteral("a") << QStringLiteral("0");
    QTest::newRow("carácter igual a su byte de llave da código 0")
        << Llave << QStringLiteral("Q") << Unidades({0x00});
    // 'Ð' is byte 0xD0, and 0xD0 XOR 0x51 is 0x81.
    QTest::newRow("byte 0x81, sin carácter en la página, viaja como U+0081")
        << Llave << QStringLiteral("Ð") << Unidades({0x81});
    QTest::newRow("ocho caracteres: una vuelta exacta")
        << Llave << QStringLiteral("12345678") << Unidades({0x60, 0x47, 0x5C, 0x58, 0x58, 0x57, 0x45, 0x16});
    QTest::newRow("nueve caracteres: primer paso de 17; 0x9E es ž")
        << Llave << QStringLiteral("Peña 2024")
        << Unidades({0x01, 0x10, 0x017E, 0x0D, 0x4D, 0x53, 0x42, 0x1C, 0x56});
    QTest::newRow("diecisiete caracteres: tercera vuelta")
        << Llave << QStringLiteral("XAXX010101000@mx.")
        << Unidades({0x09, 0x34, 0x37, 0x34, 0x5D, 0x50, 0x42, 0x1F, 0x52, 0xB7, 0xB0, 0x4D, 0x4E, 0x32, 0xEE,
                     0x47, 0x5D});
    QTest::newRow("la llave misma y el euro en la segunda vuelta dan código 0")
        << Llave << QStringLiteral("Quolmar.bx€abcdes")
        << Unidades({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x1C, 0x1C, 0x11, 0xE7,
                     0x5A, 0x00});
    // The first two characters cancel. The third meets 'a' raised to 0x72, and 'c' (0x63) XOR 0x72
    // is 0x11.
    QTest::newRow("llave de dos caracteres")
        << QStringLiteral("ab") << QStringLiteral("abc") << Unidades({0x00, 0x00, 0x11});
    // Each character meets a new key byte: 0x5A, 0x6B, 0x7C, then 0x8D, giving 0x00, 0x31, 0x26
    // and 0xD7.
    QTest::newRow("llave de un carácter: cuatro vueltas")
        << QStringLiteral("Z") << QStringLiteral("ZZZZ") << Unidades({0x00, 0x31, 0x26, 0xD7});
}

void tst_modEncriptar::cifrarYDescifrar()
{
    QFETCH(QString, llave);
    QFETCH(QString, claro);
    QFETCH(QString, cifrado);
    const std::optional<QString> ida = modEncriptar::CifrarTexto(claro, llave);
    QVERIFY(ida);
    QCOMPARE(*ida, cifrado);
    const std::optional<QString> vuelta = modEncriptar::CifrarTexto(cifrado, llave);
    QVERIFY(vuelta);
    QCOMPARE(*vuelta, claro);
}

// After sixteen passes the 'Q' entry has grown by 272 and wrapped to 0x61.
void tst_modEncriptar::llaveDaLaVueltaAlByte()
{
    // The 128 'x' make sixteen full passes of the key, so the 129th character is the first to meet
    // the wrapped entry; 'a' against 0x61 gives 0.
    const QString claro = QString(128, QLatin1Char('x')) + QLatin1Char('a');
    const std::optional<QString> cifrado = modEncriptar::CifrarTexto(claro, Llave);
    QVERIFY(cifrado);
    QCOMPARE(cifrado->size(), claro.size());
    QCOMPARE(cifrado->front(), QChar(0x29)); // 'x' ^ 'Q'
    QCOMPARE(cifrado->back(), QChar(0x00));
}

// Every byte of the page, three times over so the key stream wraps.
void tst_modEncriptar::idaYVueltaDeTodaLaPagina()
{
    QByteArray bytes;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (int codigo = 0; codigo < 256; ++codigo)
            bytes.append(char(codigo));
    }
    // Each byte becomes its page character, so the plain text holds every Windows-1252 character
    // and the control codes for unassigned bytes.
    const QString claro = ModStringConverter::ConvertirDesdeAnsi(bytes);
    const std::optional<QString> cifrado = modEncriptar::CifrarTexto(claro, Llave);
    QVERIFY(cifrado);
    QCOMPARE(cifrado->size(), claro.size());
    // Rules out a cipher that returns its input unchanged, which would still pass the round trip.
    QVERIFY(*cifrado != claro);
    const std::optional<QString> descifrado = modEncriptar::CifrarTexto(*cifrado, Llave);
    QVERIFY(descifrado);
    QCOMPARE(*descifrado, claro);
}

void tst_modEncriptar::rechazos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("llave");

    // An empty key is refused even when there is nothing to cipher.
    QTest::newRow("llave vacía") << QStringLiteral("sa") << QString();
    QTest::newRow("llave vacía y texto vacío") << QString() << QString();
    // A key character above U+00FF is refused, the euro included, even though the euro is accepted
    // in the text.
    QTest::newRow("llave con carácter sobre U+00FF") << QStringLiteral("sa") << QStringLiteral("Llave€");
    // In the text, any character without a Windows-1252 byte is refused, surrogate pairs included.
    QTest::newRow("texto con carácter fuera de Windows-1252") << QStringLiteral("Şahin") << Llave;
    QTest::newRow("texto con ideograma") << QStringLiteral("漢字") << Llave;
    QTest::newRow("texto con par sustituto") << QStringLiteral("Clave😀") << Llave;
}

void tst_modEncriptar::rechazos()
{
    QFETCH(QString, texto);
    QFETCH(QString, llave);
    QVERIFY(!modEncriptar::CifrarTexto(texto, llave));
}

void tst_modEncriptar::llaveDeLosAjustes()
{
    // Removing the Seguridad group before and after the check leaves the shared store with no key,
    // so the default returns and no leftover reaches other tests.
    Ajustes::Almacen().remove(QStringLiteral("Seguridad"));
    QCOMPARE(modEncriptar::LlaveAjustes(), QStringLiteral("Quolmar."));
    Ajustes::Almacen().setValue(QStringLiteral("Seguridad/LlaveCifrado"), QStringLiteral("Otra.llave"));
    QCOMPARE(modEncriptar::LlaveAjustes(), QStringLiteral("Otra.llave"));
    Ajustes::Almacen().remove(QStringLiteral("Seguridad"));
    QCOMPARE(modEncriptar::LlaveAjustes(), QStringLiteral("Quolmar."));
}

// A ciphered value may hold code 0 and the bytes Windows-1252 leaves unassigned;
// the settings file must give them back.
void tst_modEncriptar::valorConCodigoCeroEnElAlmacen()
{
    // 'Ð' against 'Q' gives 0x81, an unassigned byte, and 'u' against 'u' gives 0, so the
    // ciphertext holds both.
    const QString claro = QStringLiteral("Ðuña");
    const std::optional<QString> cifrado = modEncriptar::CifrarTexto(claro, Llave);
    QVERIFY(cifrado);
    QVERIFY(cifrado->contains(QChar(0x00)));
    QVERIFY(cifrado->contains(QChar(0x81)));

    const QString clave = QStringLiteral("Kantelo/PruebaCifrado");
    Ajustes::Almacen().setValue(clave, *cifrado);
    // sync writes the value out, so a second QSettings opened on the same file in INI format reads
    // what was stored on disk.
    Ajustes::Almacen().sync();
    const QSettings releido(Ajustes::Almacen().fileName(), QSettings::IniFormat);
    const QString guardado = releido.value(clave).toString();
    // The key is removed before any comparison, because a failing QCOMPARE returns and would leave
    // it in the store.
    Ajustes::Almacen().remove(clave);

    QCOMPARE(guardado, *cifrado);
    const std::optional<QString> descifrado = modEncriptar::CifrarTexto(guardado, Llave);
    QVERIFY(descifrado);
    QCOMPARE(*descifrado, claro);
}

KANTELO_PRUEBA(tst_modEncriptar)
#include "tst_modEncriptar.moc"
