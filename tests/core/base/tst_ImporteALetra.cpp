/*
 * Checks IniciaProyecto::ConvertirImporteALetra, which writes an amount and a currency as
 * upper-case Spanish words, with cents as a two-digit fraction over 100. Every data slot fills the
 * same three columns through columnas(), and every test slot runs the shared comprobar(), so the
 * four groups differ only in their rows. Amounts come from Decimal::Leer on text, so rows hold
 * exact decimal values rather than binary floating point. For PESOS the expected text opens with a
 * parenthesis and ends with M.N.; other currencies take a different shape.
 */
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/base/IniciaProyecto.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Decimal D(const QString &texto)
{
    return Decimal::Leer(texto);
}

// Fixes the currency to "PESOS"; rows that pass a plain integer rely on Decimal converting
// implicitly from int.
void addPesos(const char *nombre, const Decimal &importe, const QString &esperado)
{
    QTest::newRow(nombre) << importe << u"PESOS"_s << esperado;
}

} // namespace

class tst_ImporteALetra : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void palabras_data();
    void palabras();
    void centavos_data();
    void centavos();
    void monedas_data();
    void monedas();
    void fueraDeAlcance_data();
    void fueraDeAlcance();

private:
    // Static so each _data slot and its test slot share one column layout.
    static void columnas();
    static void comprobar();
};

void tst_ImporteALetra::columnas()
{
    QTest::addColumn<Decimal>("importe");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("esperado");
}

// QFETCH reads the current row of the matching _data slot, so this only works when called from a
// test slot.
void tst_ImporteALetra::comprobar()
{
    QFETCH(Decimal, importe);
    QFETCH(QString, moneda);
    QFETCH(QString, esperado);
    QCOMPARE(IniciaProyecto::ConvertirImporteALetra(importe, moneda), esperado);
}

// UN replaces UNO before the currency and before MIL, so 21 gives "VEINTIUN" and 1000 gives "UN
// MIL". CIEN stands alone but CIENTO precedes more. Rows starting UN MILLON or CIEN/CIENTO
// MILLONES open with "(" and no blank; all others open with "( ".
void tst_ImporteALetra::palabras_data()
{
    columnas();
    // Zero has no words, so only the blank and the currency follow the parenthesis.
    addPesos("cero", 0, u"( PESOS 00/100 M.N.)"_s);
    addPesos("uno", 1, u"( UN PESOS 00/100 M.N.)"_s);
    addPesos("diez", 10, u"( DIEZ PESOS 00/100 M.N.)"_s);
    addPesos("quince", 15, u"( QUINCE PESOS 00/100 M.N.)"_s);
    addPesos("veinte", 20, u"( VEINTE PESOS 00/100 M.N.)"_s);
    addPesos("veintiuno", 21, u"( VEINTIUN PESOS 00/100 M.N.)"_s);
    addPesos("treinta y uno", 31, u"( TREINTA Y UN PESOS 00/100 M.N.)"_s);
    addPesos("cien", 100, u"( CIEN PESOS 00/100 M.N.)"_s);
    addPesos("ciento uno", 101, u"( CIENTO UN PESOS 00/100 M.N.)"_s);
    addPesos("ciento diez", 110, u"( CIENTO DIEZ PESOS 00/100 M.N.)"_s);
    addPesos("quinientos", 500, u"( QUINIENTOS PESOS 00/100 M.N.)"_s);
    addPesos("quinientos cincuenta y cinco", 555, u"( QUINIENTOS CINCUENTA Y CINCO PESOS 00/100 M.N.)"_s);
    addPesos("mil", 1000, u"( UN MIL PESOS 00/100 M.N.)"_s);
    addPesos("mil quinientos", 1500, u"( UN MIL QUINIENTOS PESOS 00/100 M.N.)"_s);
    addPesos("diez mil", 10000, u"( DIEZ MIL PESOS 00/100 M.N.)"_s);
    addPesos("diecisiete mil", 17000, u"( DIECISIETE MIL PESOS 00/100 M.N.)"_s);
    addPesos("veinte mil", 20000, u"( VEINTE MIL PESOS 00/100 M.N.)"_s);
    addPesos("veintiún mil", 21000, u"( VEINTIUN MIL PESOS 00/100 M.N.)"_s);
    addPesos("treinta y un mil", 31000, u"( TREINTA Y UN MIL PESOS 00/100 M.N.)"_s);
    addPesos("cien mil", 100000, u"( CIEN MIL PESOS 00/100 M.N.)"_s);
    addPesos("ciento un mil", 101000, u"( CIENTO UN MIL PESOS 00/100 M.N.)"_s);
    addPesos("ciento diez mil", 110000, u"( CIENTO DIEZ MIL PESOS 00/100 M.N.)"_s);
    addPesos("doscientos diez mil", 210000, u"( DOSCIENTOS DIEZ MIL PESOS 00/100 M.N.)"_s);
    addPesos("un millón", 1000000, u"(UN MILLON PESOS 00/100 M.N.)"_s);
    addPesos("un millón cien mil", 1100000, u"(UN MILLON CIEN MIL PESOS 00/100 M.N.)"_s);
    addPesos("un millón un mil uno", 1001001, u"(UN MILLON UN MIL UN PESOS 00/100 M.N.)"_s);
    addPesos("dos millones", 2000000, u"( DOS MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("diez millones", 10000000, u"( DIEZ MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("once millones", 11000000, u"( ONCE MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("veinte millones", 20000000, u"( VEINTE MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("veintiún millones", 21000000, u"( VEINTIUN MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("veintidós millones", 22000000, u"( VEINTIDOS MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("treinta y un millones", 31000000, u"( TREINTA Y UN MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("treinta y dos millones", 32000000, u"( TREINTA Y DOS MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("cien millones", 100000000, u"(CIEN MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("ciento un millones", 101000000, u"(CIENTO UN MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("ciento veintiún millones", 121000000, u"(CIENTO VEINTIUN MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("doscientos millones", 200000000, u"( DOSCIENTOS MILLONES PESOS 00/100 M.N.)"_s);
    addPesos("doscientos un millones", 201000000, u"( DOSCIENTOS UN MILLONES PESOS 00/100 M.N.)"_s);
    // Nine integer digits plus cents, the largest amount that still gets words.
    addPesos("el mayor importe", D(u"999999999.99"_s),
        u"( NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
        "PESOS 99/100 M.N.)"_s);
    // A negative amount is written as its absolute value, with no sign word.
    addPesos("negativo como positivo", D(u"-1234.56"_s),
             u"( UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N.)"_s);
}

void tst_ImporteALetra::palabras()
{
    comprobar();
}

// A half cent goes up, from the exact amount.
void tst_ImporteALetra::centavos_data()
{
    columnas();
    addPesos("medio peso", D(u"0.5"_s), u"( PESOS 50/100 M.N.)"_s);
    addPesos("29 centavos", D(u"0.29"_s), u"( PESOS 29/100 M.N.)"_s);
    addPesos("19.99", D(u"19.99"_s), u"( DIECINUEVE PESOS 99/100 M.N.)"_s);
    // As an exact decimal, 1.005 is a true half cent and goes up to 01; as a double it sits just
    // below and would give 00.
    addPesos("medio centavo sube", D(u"1.005"_s), u"( UN PESOS 01/100 M.N.)"_s);
    // The half cent goes away from zero, so -1.005 gives the same text as 1.005.
    addPesos("medio centavo negativo sube", D(u"-1.005"_s), u"( UN PESOS 01/100 M.N.)"_s);
    // 2.675 goes up to 68, although the nearest double lies just below 2.675.
    addPesos("2.675 sube", D(u"2.675"_s), u"( DOS PESOS 68/100 M.N.)"_s);
    addPesos("menos de medio centavo baja", D(u"1.004"_s), u"( UN PESOS 00/100 M.N.)"_s);
    // 0.995 rounds to 1.00, and the carry reaches the integer part: "UN PESOS 00/100".
    addPesos("el redondeo llega al peso", D(u"0.995"_s), u"( UN PESOS 00/100 M.N.)"_s);
    // Exact decimal addition gives 0.3, so 30 cents, with no binary remainder.
    addPesos("suma 0.1 + 0.2", D(u"0.1"_s) + D(u"0.2"_s), u"( PESOS 30/100 M.N.)"_s);
    // Ten additions of 0.1 give exactly 1.00 here, which the row expects as "UN PESOS 00/100".
    Decimal diezVeces;
    for (int i = 0; i < 10; ++i)
        diezVeces += D(u"0.1"_s);
    addPesos("diez sumas de 10 centavos", diezVeces, u"( UN PESOS 00/100 M.N.)"_s);
}

void tst_ImporteALetra::centavos()
{
    comprobar();
}

// The currency is trimmed and upper-cased before it is compared with PESOS. Any other currency
// gets no parentheses and no M.N.; its upper-cased code follows the fraction, and no currency word
// comes after the integer part.
void tst_ImporteALetra::monedas_data()
{
    columnas();
    QTest::newRow("usd en minúsculas")
        << D(u"1234.5"_s) << u"usd"_s << u" UN MIL DOSCIENTOS TREINTA Y CUATRO 50/100 USD"_s;
    QTest::newRow("pesos en minúsculas y con blancos")
        << D(u"1234.5"_s) << u" pesos "_s << u"( UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"_s;
    QTest::newRow("euros") << Decimal(20) << u"EUROS"_s << u" VEINTE 00/100 EUROS"_s;
    // No leading blank, following the same one-million rule as for pesos.
    QTest::newRow("dólares") << D(u"1000000.25"_s) << u"DOLARES"_s << u"UN MILLON 25/100 DOLARES"_s;
    QTest::newRow("cero en otra moneda") << Decimal(0) << u"USD"_s << u" 00/100 USD"_s;
    // Only the whole word PESOS selects the peso format.
    QTest::newRow("la letra P no es PESOS") << Decimal(1500) << u"P"_s << u" UN MIL QUINIENTOS 00/100 P"_s;
}

void tst_ImporteALetra::monedas()
{
    comprobar();
}

// Past nine integer digits there are no words: the callers leave the box empty.
void tst_ImporteALetra::fueraDeAlcance_data()
{
    columnas();
    addPesos("mil millones", D(u"1000000000.0"_s), u""_s);
    // 999999999.995 rounds up to 1000000000.00, ten integer digits, so rounding must happen before
    // the range check.
    addPesos("redondea a mil millones", D(u"999999999.995"_s), u""_s);
    addPesos("más allá de los centavos que caben", D(u"10000000000000000000000000000000000000"_s), u""_s);
    // An invalid Decimal gives "" like any amount out of range.
    addPesos("no es un número", Decimal::Invalido(), u""_s);
    // The product, 10 to the 40th, is far past nine digits; the row expects "" whatever state the
    // multiplication leaves.
    addPesos("desbordado", D(u"100000000000000000000"_s) * D(u"100000000000000000000"_s), u""_s);
}

void tst_ImporteALetra::fueraDeAlcance()
{
    comprobar();
}

KANTELO_PRUEBA(tst_ImporteALetra)
#include "tst_ImporteALetra.moc"
