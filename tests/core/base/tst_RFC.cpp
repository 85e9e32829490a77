/*
 * Checks Zorvat::RFCInvalido on the shape of RFC codes, and the UUID pattern Mod_RegExp keeps in
 * Patrones. It also checks how CumplePatron matches and how ValidarControlPatron paints a control.
 * Data slots add rows through the two helpers, which need the caller to have declared a QString
 * column and then a bool column. CumplePatron counts empty text as matching, so empty text passes
 * even the UUID pattern.
 */
#include "Pruebas.h"

#include "core/base/Mod_RegExp.h"
#include "core/base/ZorvatRFC.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected text of the registered UUID pattern, also passed straight to ValidarControlPatron. It
// requires groups of eight, four, four, four and twelve hex digits joined by dashes, anchored at
// both ends.
const QString UUID = u"^([a-f0-9A-F]{8}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{4}-[a-f0-9A-F]{12})$"_s;
// Base colour of a control whose text fits the pattern.
const QColor Blanco(0xFF, 0xFF, 0xFF);
const QColor AmarilloClaro(0xFF, 0xFF, 0x80); // &H80FFFF

void addValido(const char *nombre, const QString &texto)
{
    QTest::newRow(nombre) << texto << true;
}

void addInvalido(const char *nombre, const QString &texto)
{
    QTest::newRow(nombre) << texto << false;
}

} // namespace

class tst_RFC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formaDelRFC_data();
    void formaDelRFC();
    void patronUUID_data();
    void patronUUID();
    void cumplePatron_data();
    void cumplePatron();
    void pintaLaCaja();
};

void tst_RFC::formaDelRFC_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("valido");
    // Accepted: three or four letters (A to Z or &, in any case), six digits, then three letters,
    // digits or &. The six digits are not checked as a real date.
    addValido("persona moral, 12", u"AAA010101AAA"_s);
    addValido("RFC genérico nacional", u"XAXX010101000"_s);
    addValido("RFC genérico extranjero", u"XEXX010101000"_s);
    addValido("persona moral en minúsculas", u"aaa010101aaa"_s);
    addValido("genérico en minúsculas", u"xaxx010101000"_s);
    addValido("& entre las letras y en la homoclave", u"A&C010101A&1"_s);
    addValido("fecha imposible 999999", u"XAXX999999000"_s);
    addInvalido("vacío", u""_s);
    addInvalido("11 caracteres", u"AAA010101AA"_s);
    addInvalido("14 caracteres", u"XAXX010101000A"_s);
    // Rejected: Ñ and accented letters, any blank (the text is not trimmed), dashes, a digit among
    // the letters, a letter among the date digits, and a seventh date digit.
    addInvalido("Ñ entre las letras", u"MUÑ010101AAA"_s);
    addInvalido("ñ minúscula entre las letras", u"muñ010101aaa"_s);
    addInvalido("letra acentuada", u"ÁAA010101AAA"_s);
    addInvalido("Ñ en la homoclave", u"AAA010101AAÑ"_s);
    addInvalido("blanco delante", u" AAA010101AAA"_s);
    addInvalido("blanco detrás, sin recortar", u"XAXX010101000 "_s);
    addInvalido("guiones entre las partes", u"AAA-010101AAA"_s);
    addInvalido("guiones entre las partes, 14", u"AAA-010101-AAA"_s);
    addInvalido("dígito entre las letras", u"A1A010101AAA"_s);
    addInvalido("letra en la fecha", u"AAA01O101AAA"_s);
    addInvalido("fecha corrida, 13 con 3 letras", u"AAA0010101AAA"_s);
    addInvalido("signo en la homoclave", u"AAA010101AA#"_s);
}

void tst_RFC::formaDelRFC()
{
    QFETCH(QString, rfc);
    QFETCH(bool, valido);
    // RFCInvalido answers true for a bad code, so it must equal the negation of valido.
    QCOMPARE(Zorvat::RFCInvalido(rfc), !valido);
}

void tst_RFC::patronUUID_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    addValido("minúsculas", u"6f1c2b9e-1a2b-4c3d-8e9f-0a1b2c3d4e5f"_s);
    addValido("mayúsculas", u"6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F"_s);
    addValido("mezcladas", u"6f1C2b9E-1A2b-4c3D-8E9f-0a1B2c3D4e5F"_s);
    addValido("vacío", u""_s);
    addInvalido("entre llaves", u"{6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F}"_s);
    addInvalido("sin guiones", u"6F1C2B9E1A2B4C3D8E9F0A1B2C3D4E5F"_s);
    addInvalido("blanco delante", u" 6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F"_s);
    addInvalido("blanco detrás", u"6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F "_s);
    // The closing $ does not match before a final newline, so a trailing newline makes the text
    // fail.
    addInvalido("salto de línea detrás", u"6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F\n"_s);
    addInvalido("letra no hexadecimal", u"6F1C2B9G-1A2B-4C3D-8E9F-0A1B2C3D4E5F"_s);
    addInvalido("grupo corto", u"6F1C2B9-1A2B-4C3D-8E9F-0A1B2C3D4E5F"_s);
}

void tst_RFC::patronUUID()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    // InicializarPatrones fills Patrones, so it runs before the lookup; the stored text must equal
    // UUID exactly.
    Mod_RegExp::InicializarPatrones();
    QCOMPARE(Mod_RegExp::Patrones.value(Mod_RegExp::PatronUUID), UUID);
    QCOMPARE(Mod_RegExp::CumplePatron(Mod_RegExp::Patrones.value(Mod_RegExp::PatronUUID), texto), valido);
}

void tst_RFC::cumplePatron_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cumple");
    // CumplePatron searches anywhere in the text, is case-sensitive, and treats \d as ASCII digits
    // only.
    QTest::newRow("busca, no exige el texto entero") << u"\\d"_s << u"abc1"_s << true;
    QTest::newRow("distingue mayúsculas") << u"^abc$"_s << u"ABC"_s << false;
    QTest::newRow("$ dentro de una clase es literal") << u"^[$]\\d+$"_s << u"$100"_s << true;
    QTest::newRow("$ escapado es literal") << u"^\\$\\d+$"_s << u"$100"_s << true;
    QTest::newRow("] al abrir una clase es miembro") << u"^[]$]+$"_s << u"]$"_s << true;
    QTest::newRow("\\d solo cuenta dígitos ASCII") << u"^\\d+$"_s << u"١٢٣"_s << false;
    // An invalid pattern fails every non-empty text, but empty text still counts as matching.
    QTest::newRow("vacío con patrón inválido") << u"(["_s << u""_s << true;
    QTest::newRow("patrón inválido no se cumple") << u"(["_s << u"abc"_s << false;
}

void tst_RFC::cumplePatron()
{
    QFETCH(QString, patron);
    QFETCH(QString, texto);
    QFETCH(bool, cumple);
    QCOMPARE(Mod_RegExp::CumplePatron(patron, texto), cumple);
}

void tst_RFC::pintaLaCaja()
{
    QLineEdit caja;
    // An empty box passes and keeps a white base colour.
    QCOMPARE(Mod_RegExp::ValidarControlPatron(&caja, UUID), true);
    QCOMPARE(caja.palette().color(QPalette::Base), Blanco);

    caja.setText(u"6F1C2B9E1A2B4C3D8E9F0A1B2C3D4E5F"_s);
    // A failing check returns false and paints the Base role light yellow; passing again restores
    // white.
    QCOMPARE(Mod_RegExp::ValidarControlPatron(&caja, UUID), false);
    QCOMPARE(caja.palette().color(QPalette::Base), AmarilloClaro);

    caja.setText(u"6F1C2B9E-1A2B-4C3D-8E9F-0A1B2C3D4E5F"_s);
    QCOMPARE(Mod_RegExp::ValidarControlPatron(&caja, UUID), true);
    QCOMPARE(caja.palette().color(QPalette::Base), Blanco);

    // An editable combo box is judged on its edit text and painted the same way.
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(u"NO ES UUID"_s);
    QCOMPARE(Mod_RegExp::ValidarControlPatron(&combo, UUID), false);
    QCOMPARE(combo.palette().color(QPalette::Base), AmarilloClaro);
}

KANTELO_PRUEBA(tst_RFC)
#include "tst_RFC.moc"
