/*
 * Pins down the output of Formato for Decimal values under number patterns and for QDateTime and
 * QDate values under date patterns. Most cases are data rows run through a single comparing slot.
 * Number rows go in as text read by Decimal::Leer, while values that no text reaches are built
 * with Decimal::DesdeMantisa. Date rows share a few fixed times and check code letters, 12-hour
 * clocks, Spanish day and month names, and literal text. Separate slots check a bare date, invalid
 * input, and that many distinct patterns used in turn each still give their own output.
 */
#include "Pruebas.h"

#include "core/base/Formato.h"

#include <QTest>

class tst_Formato : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numeros_data();
    void numeros();
    void valoresFueraDeLoComun_data();
    void valoresFueraDeLoComun();
    void fechas_data();
    void fechas();
    void soloFecha();
    void fechaInvalidaDaTextoVacio();
    void muchosPatronesDistintosNoSeConfunden();
};

namespace {

// Row name "pattern <- value", so a failure names both.
void Numero(const char *patron, const char *valor, const char *esperado)
{
    // Patterns hold non-ASCII signs such as €, so all three C strings are read as UTF-8.
    QTest::addRow("%s <- %s", patron, valor) << QString::fromUtf8(patron) << QString::fromUtf8(valor)
                                               << QString::fromUtf8(esperado);
}

} // namespace

// Every output pattern the program uses, with positive, negative, zero and
// half-way values; a second row group covers the rules themselves.
void tst_Formato::numeros_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");

    // Catalog keys padded with zeros; more digits than zeros are all kept.
    Numero("00", "1", "01");
    Numero("00", "123", "123");
    Numero("00", "0", "00");
    // Halves round away from zero, so 1.5 gives 2, padded to "02"; in the next row the minus of -1
    // goes before the padding.
    Numero("00", "1.5", "02");
    Numero("00", "-1", "-01");
    Numero("000", "2", "002");
    Numero("000", "1000", "1000");
    Numero("0000", "12", "0012");
    Numero("00000", "2", "00002");
    Numero("000000", "123", "000123");
    Numero("00000000", "1010101", "01010101");
    // # places add no digits, so with two zeros this pattern acts like "00".
    Numero("#####00", "1", "01");
    Numero("#####00", "123", "123");
    Numero("#####00", "1234567", "1234567");
    Numero("#####00", "0", "00");

    // Rates: at least one integer digit, exactly six decimals.
    Numero("###0.000000", "0.16", "0.160000");
    Numero("###0.000000", "0.265", "0.265000");
    Numero("###0.000000", "0", "0.000000");
    Numero("###0.000000", "-0.16", "-0.160000");
    // 0.0000005 is exactly half the last place and rounds up to 0.000001, and its negative goes to
    // -0.000001, so rounding is symmetric about zero.
    Numero("###0.000000", "0.0000005", "0.000001");
    Numero("###0.000000", "-0.0000005", "-0.000001");
    Numero("###0.000000", "12345.5", "12345.500000");
    Numero("##0.000000", "0.16", "0.160000");
    Numero("##0.000000", "1234", "1234.000000");

    // The money of the document windows, by the currency's decimals.
    Numero("$##,###,###,##0.00", "1053.33", "$1,053.33");
    Numero("$##,###,###,##0.00", "0", "$0.00");
    // The minus goes before the currency sign, not after it.
    Numero("$##,###,###,##0.00", "-1", "-$1.00");
    Numero("$##,###,###,##0.00", "0.125", "$0.13");
    Numero("$##,###,###,##0.00", "-0.125", "-$0.13");
    Numero("$##,###,###,##0.00", "0.252", "$0.25");
    Numero("$##,###,###,##0.00", "1234567.891", "$1,234,567.89");
    // Rounding carries through every digit: 999999999.995 becomes 1,000,000,000.00, one group
    // longer than the integer part that was read in.
    Numero("$##,###,###,##0.00", "999999999.995", "$1,000,000,000.00");
    // Integer digits beyond the pattern's # places are still grouped by threes.
    Numero("$##,###,###,##0.00", "12345678901234.5", "$12,345,678,901,234.50");
    Numero("$##,###,###,##0.000", "1.0005", "$1.001");
    Numero("$##,###,###,##0", "1234.5", "$1,235");
    // -0.4 rounds to zero but keeps its minus, giving "-$0".
    Numero("$##,###,###,##0", "-0.4", "-$0");

    // Document lines.
    Numero("###,###,###,###,###,##0.000000", "1", "1.000000");
    Numero("###,###,###,###,###,##0.000000", "100", "100.000000");
    // Trace: 1234567.1234565 to six decimals has a 5 in the seventh place, so the sixth decimal
    // goes from 6 to 7.
    Numero("###,###,###,###,###,##0.000000", "1234567.1234565", "1,234,567.123457");
    Numero("###,###,###,###,###,##0.000000", "-1234.5", "-1,234.500000");
    Numero("###,###,###,###,###,##0.000000", "0", "0.000000");
    Numero("###,###,###,###,###,##0.000000", "123456789012345678", "123,456,789,012,345,678.000000");
    Numero("########0.000000", "90", "90.000000");
    Numero("########0.000000", "1234567.5", "1234567.500000");
    Numero("########0.000000", "-20", "-20.000000");
    // 0.0000004 is under half the last place, so it rounds down to zero.
    Numero("########0.000000", "0.0000004", "0.000000");
    Numero("########0.00", "14.405", "14.41");
    Numero("########0.00", "-14.405", "-14.41");
    Numero("########0.00", "0", "0.00");
    Numero("###,###,##0.000000", "1000", "1,000.000000");
    Numero("###,###,##0.000000", "-0.5", "-0.500000");

    // Two to four decimals; the negative section brings its own blank and
    // minus, and the empty zero section shows zero like a positive value.
    Numero("###,###,##0.00##; -###,###,##0.00##;", "16", "16.00");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "1234.5678", "1,234.5678");
    // Optional # decimals show up to four places: 1234.56785 rounds at the fourth to 1234.5679,
    // while 1234.567 keeps only three and 0.5 is padded to the two required.
    Numero("###,###,##0.00##; -###,###,##0.00##;", "1234.56785", "1,234.5679");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "0.12345", "0.1235");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "0.5", "0.50");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "1234.567", "1,234.567");
    // The negative section prints the absolute value with its own blank and minus, so no second
    // minus is added.
    Numero("###,###,##0.00##; -###,###,##0.00##;", "-5", " -5.00");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "-1234.5", " -1,234.50");
    // -0.00001 rounds to zero yet still takes the negative section, so the section is chosen by
    // the sign before rounding.
    Numero("###,###,##0.00##; -###,###,##0.00##;", "-0.00001", " -0.00");
    Numero("###,###,##0.00##; -###,###,##0.00##;", "0", "0.00");
    Numero("$###,###,##0.00##; -$###,###,##0.00##;", "10", "$10.00");
    Numero("$###,###,##0.00##; -$###,###,##0.00##;", "20.125", "$20.125");
    Numero("$###,###,##0.00##; -$###,###,##0.00##;", "-10", " -$10.00");
    Numero("$###,###,##0.00##; -$###,###,##0.00##;", "0", "$0.00");
    Numero("$###,###,##0.00####", "14.4", "$14.40");
    Numero("$###,###,##0.00####", "0.1234567", "$0.123457");
    Numero("$###,###,##0.00####", "1000000", "$1,000,000.00");
    Numero("$###,###,##0.00####", "-3.5", "-$3.50");

    // Original strings and XML: no grouping, a leading minus.
    Numero("#################0", "116", "116");
    // 116.5 goes to 117 and -116.5 goes to -117.
    Numero("#################0", "116.5", "117");
    Numero("#################0", "-116.5", "-117");
    Numero("#################0", "0.4", "0");
    Numero("#################0", "0", "0");
    Numero("#################0.00", "1160", "1160.00");
    Numero("#################0.00", "1000.125", "1000.13");
    // 2.675 rounds to 2.68, so rounding works on the decimal digits as read, not on a binary
    // approximation.
    Numero("#################0.00", "2.675", "2.68");
    Numero("#################0.00", "-2.675", "-2.68");
    Numero("#################0.00", "123456789012345.5", "123456789012345.50");
    Numero("#################0.000000", "2.5", "2.500000");
    Numero("#################0.000000", "0.0078125", "0.007813");
    Numero("###########0.00", "1160", "1160.00");
    Numero("###########0", "19.5", "20");
    Numero("0.00", "1000", "1000.00");
    Numero("0.00", "0.005", "0.01");
    Numero("0.00", "-0.005", "-0.01");
    Numero("0.00", "0", "0.00");
    Numero("0.00", "1234567.8", "1234567.80");
    Numero("0.000000", "0.16", "0.160000");
    Numero("0.000000", "19.5", "19.500000");
    Numero("0.000000", "0.000001", "0.000001");
    Numero("0.000000", "-0.0000015", "-0.000002");
    Numero("0", "1053.5", "1054");
    Numero("0", "-0.5", "-1");
    // 0.49 is under the half, so it gives 0.
    Numero("0", "0.49", "0");

    // Printouts.
    Numero("$ ###,##0.00", "1160", "$ 1,160.00");
    Numero("$ ###,##0.00", "-5", "-$ 5.00");
    Numero("$ ###,##0.00", "0", "$ 0.00");
    Numero("#,##0.00##", "100", "100.00");
    Numero("#,##0.00##", "1234.56789", "1,234.5679");
    Numero("#,##0.00##", "0.5", "0.50");
    Numero("#,##0.00", "1234.5", "1,234.50");
    Numero("#,##0.00", "-1234.5", "-1,234.50");
    Numero("#,##0.00", "0.005", "0.01");
    Numero("#,##0.00", "999.995", "1,000.00");
    Numero("#,##0.00", "0", "0.00");
    Numero("#,##0.000000", "0.16", "0.160000");
    Numero("#,##0.000000", "1234", "1,234.000000");
    Numero("$#,##0.00", "1160", "$1,160.00");
    Numero("$#,##0.00", "-1", "-$1.00");
    Numero("$#,##0.00", "0", "$0.00");
    Numero("$#,##0.00", "1234567.5", "$1,234,567.50");
    Numero("$#,##0.00", "0.125", "$0.13");
    Numero("$#,##0.00", "123", "$123.00");
    Numero("$ #,##0.00", "10", "$ 10.00");
    Numero("$ #,##0.00", "-10", "-$ 10.00");
    // The euro sign takes the place of $ and follows the same rules.
    Numero("€###,###,##0.00", "1234.5", "€1,234.50");
    Numero("€###,###,##0.00", "-1234.5", "-€1,234.50");
    Numero("$###,###,##0.00", "1234.5", "$1,234.50");
    Numero("$###,###,##0.00", "123456789.125", "$123,456,789.13");
    Numero("$0.00", "0", "$0.00");
    Numero("$0.00", "1234.5", "$1234.50");
    Numero("$###,###,###,##0.00####", "1234.5", "$1,234.50");
    Numero("$###,###,###,##0.00####", "0.1234565", "$0.123457");
    Numero("#,##0.000000##", "1000", "1,000.000000");
    Numero("#,##0.000000##", "0.12345678", "0.12345678");
    // Eight decimals at most, so 0.123456785 rounds at the eighth to 0.12345679.
    Numero("#,##0.000000##", "0.123456785", "0.12345679");
    Numero("$#,##0.000000", "19.5", "$19.500000");
    Numero("#,###,###,##0.000", "100", "100.000");
    Numero("#,###,###,##0.000", "6", "6.000");
    Numero("#,###,###,##0.000", "-4", "-4.000");
    Numero("#,###,###,##0.000", "1234567.0005", "1,234,567.001");

    // The rules beyond the patterns above.
    Numero("", "116", "116");
    Numero("", "116.5", "116.5");
    Numero("", "-0.005", "-0.005");
    // With no 0 before the point the integer zero is left out, so 0.5 gives ".50"; a lone "#"
    // gives an empty string for zero.
    Numero("#.00", "0.5", ".50");
    Numero("#.00", "0", ".00");
    Numero("#.00", "-0.5", "-.50");
    Numero("#.00", "12.5", "12.50");
    // The integer part is printed even when the pattern has no integer places.
    Numero(".00", "12.5", "12.50");
    Numero("#", "0", "");
    // A trailing point is kept even with no decimal places after it.
    Numero("0.", "5", "5.");
    // A % multiplies by 100: 0.16 gives 16.00%, and 0.005 becomes 0.5, which rounds to 1%.
    Numero("0.00%", "0.16", "16.00%");
    Numero("0%", "0.005", "1%");
    Numero("0%", "-0.5", "-50%");
    // Quoted text is copied as it stands.
    Numero("\"Total: \"$#,##0.00", "5", "Total: $5.00");
    // A backslash makes the next character literal.
    Numero("0.00\\ \\k\\g", "5", "5.00 kg");
    // A semicolon inside quotes does not split the pattern into sections.
    Numero("\"a;b\"0", "5", "a;b5");
    Numero("0.00;(0.00);\"cero\"", "5", "5.00");
    Numero("0.00;(0.00);\"cero\"", "-5", "(5.00)");
    // With three sections zero takes the third; with two, as the next row shows, zero takes the
    // first.
    Numero("0.00;(0.00);\"cero\"", "0", "cero");
    Numero("0.00;(0.00);\"cero\"", "-0.001", "(0.00)");
    Numero("0.00;(0.00)", "0", "0.00");
    // An empty negative section falls back to the first section with a leading minus.
    Numero("0.00;;\"cero\"", "-5", "-5.00");
    Numero("0.00;;\"cero\"", "0", "cero");
    // Integer parts wider than 64 bits are still printed and grouped in full.
    Numero("#,##0", "12345678901234567890123", "12,345,678,901,234,567,890,123");
    Numero("#,##0", "-999", "-999");
    Numero("#,##0", "1000", "1,000");
    // A literal hyphen between zeros splits the digits, so 1234567 fills the seven zeros as
    // 123-4567.
    Numero("000-0000", "1234567", "123-4567");
}

void tst_Formato::numeros()
{
    QFETCH(QString, patron);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    // The value is read from text before formatting, so rows hold exact decimal strings.
    QCOMPARE(Formato(Decimal::Leer(valor), patron), esperado);
}

// Values that no text reads to: the longest scale and an invalid value.
void tst_Formato::valoresFueraDeLoComun_data()
{
    QTest::addColumn<Decimal>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("esperado");

    // Trace: DesdeMantisa takes a mantissa and a scale, so 1234567890123456789 at scale 18 is
    // 1.234567890123456789, which "0.00" rounds to 1.23.
    QTest::newRow("escala 18 a dos decimales")
        << Decimal::DesdeMantisa(1234567890123456789, 18) << QStringLiteral("0.00") << QStringLiteral("1.23");
    QTest::newRow("escala 18 con todos sus decimales")
        << Decimal::DesdeMantisa(-1234567890123456789, 18) << QStringLiteral("0.000000000000000000")
        << QStringLiteral("-1.234567890123456789");
    // 0.5 built at scale 18 rounds to 1, just like a value read from text.
    QTest::newRow("escala 18, patrón sin decimales")
        << Decimal::DesdeMantisa(500000000000000000, 18) << QStringLiteral("0") << QStringLiteral("1");
    // Scale 19 here and scale -1 in the next row both give an empty string, whether or not there
    // is a pattern.
    QTest::newRow("inválido con patrón") << Decimal::DesdeMantisa(1, 19) << QStringLiteral("$#,##0.00") << QString();
    QTest::newRow("inválido sin patrón") << Decimal::DesdeMantisa(1, -1) << QString() << QString();
    // The largest mantissa has no room for two more decimals: no digits
    // rather than wrong ones.
    QTest::newRow("sin lugar para los decimales del patrón")
        << Decimal::DesdeMantisa(Decimal::Leer(QStringLiteral("170141183460469231731687303715884105727")).Mantisa(), 0)
        << QStringLiteral("#,##0.00") << QString();
}

void tst_Formato::valoresFueraDeLoComun()
{
    QFETCH(Decimal, valor);
    QFETCH(QString, patron);
    QFETCH(QString, esperado);
    QCOMPARE(Formato(valor, patron), esperado);
}

void tst_Formato::fechas_data()
{
    QTest::addColumn<QDateTime>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("esperado");

    const QDate jueves(2023, 1, 5);
    const QDateTime tarde(jueves, QTime(13, 45, 10));
    const QDateTime manana(jueves, QTime(9, 7, 3));
    const QDateTime medianoche(jueves, QTime(0, 5, 0));
    const QDateTime mediodia(jueves, QTime(12, 0, 0));

    // mm right after hours and a colon means minutes; elsewhere, as in the date part, it means the
    // month.
    QTest::newRow("cadena original: mm tras la hora son minutos")
        << tarde << QStringLiteral("yyyy-mm-ddThh:mm:ss") << QStringLiteral("2023-01-05T13:45:10");
    // Upper and lower case codes give the same output in these rows.
    QTest::newRow("cadena original en mayúsculas")
        << tarde << QStringLiteral("yyyy-mm-ddTHH:MM:SS") << QStringLiteral("2023-01-05T13:45:10");
    QTest::newRow("mayúsculas mezcladas") << tarde << QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                          << QStringLiteral("2023-01-05T13:45:10");
    QTest::newRow("hora de un dígito con ceros")
        << manana << QStringLiteral("yyyy-mm-ddThh:mm:ss") << QStringLiteral("2023-01-05T09:07:03");
    // MMM gives the abbreviated month name in Spanish lowercase, and without AM/PM the hour stays
    // on the 24-hour clock.
    QTest::newRow("reporte: MMM es el mes abreviado")
        << manana << QStringLiteral("dd/MMM/yyyy hh:mm:ss") << QStringLiteral("05/ene/2023 09:07:03");
    QTest::newRow("reporte: 24 horas sin AM/PM") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                                 << QStringLiteral("dd/MMM/yyyy hh:mm:ss")
                                                 << QStringLiteral("31/dic/2023 23:59:59");
    QTest::newRow("mmm en minúsculas") << QDateTime(QDate(2024, 8, 15), QTime(0, 0))
                                       << QStringLiteral("dd/mmm/yyyy") << QStringLiteral("15/ago/2024");
    QTest::newRow("mes completo") << QDateTime(QDate(2024, 9, 1), QTime(0, 0)) << QStringLiteral("dd-mmmm-yyyy")
                                  << QStringLiteral("01-septiembre-2024");
    QTest::newRow("día solo") << tarde << QStringLiteral("dd") << QStringLiteral("05");
    QTest::newRow("mes abreviado solo") << tarde << QStringLiteral("mmm") << QStringLiteral("ene");
    QTest::newRow("fecha corta día primero") << tarde << QStringLiteral("dd/mm/yyyy") << QStringLiteral("05/01/2023");
    QTest::newRow("día de un dígito") << tarde << QStringLiteral("d/MM/yyyy") << QStringLiteral("5/01/2023");
    QTest::newRow("mes primero") << tarde << QStringLiteral("mm/dd/yyyy") << QStringLiteral("01/05/2023");
    QTest::newRow("MM entre días es el mes") << tarde << QStringLiteral("dd/MM/yyyy") << QStringLiteral("05/01/2023");
    QTest::newRow("compacta para SQL") << tarde << QStringLiteral("YYYYMMDD") << QStringLiteral("20230105");
    // AM/PM switches to a 12-hour clock: 13:45 gives 1:45 PM, 0:05 gives 12:05 AM, and noon gives
    // 12:00 PM.
    QTest::newRow("AM/PM por la tarde") << tarde << QStringLiteral("m/d/yyyy h:mm:SS AM/PM")
                                        << QStringLiteral("1/5/2023 1:45:10 PM");
    QTest::newRow("AM/PM a medianoche: 12 AM") << medianoche << QStringLiteral("m/d/yyyy h:mm:SS AM/PM")
                                               << QStringLiteral("1/5/2023 12:05:00 AM");
    QTest::newRow("AM/PM a mediodía: 12 PM") << mediodia << QStringLiteral("m/d/yyyy h:mm:SS AM/PM")
                                             << QStringLiteral("1/5/2023 12:00:00 PM");
    QTest::newRow("AM/PM antes de mediodía") << QDateTime(jueves, QTime(11, 59, 59))
                                             << QStringLiteral("m/d/yyyy h:mm:SS AM/PM")
                                             << QStringLiteral("1/5/2023 11:59:59 AM");
    // A lone "A" is no code: it is printed, and the clock stays at 24 hours.
    QTest::newRow("A sola es texto") << tarde << QStringLiteral("m/d/yyyy h:mm A")
                                     << QStringLiteral("1/5/2023 13:45 A");
    // The marker prints in the case it is written, so 23:15 gives 11:15 pm.
    QTest::newRow("am/pm en minúsculas") << QDateTime(jueves, QTime(23, 15)) << QStringLiteral("hh:mm am/pm")
                                         << QStringLiteral("11:15 pm");
    QTest::newRow("am/pm medianoche con hh") << QDateTime(jueves, QTime(0, 30)) << QStringLiteral("hh:mm am/pm")
                                             << QStringLiteral("12:30 am");
    // A/P gives a single letter and nn gives the minutes, so 14:05 gives 2:05 P.
    QTest::newRow("A/P") << QDateTime(jueves, QTime(14, 5)) << QStringLiteral("h:nn A/P") << QStringLiteral("2:05 P");
    QTest::newRow("mm antes de los segundos son minutos")
        << QDateTime(jueves, QTime(0, 7, 9)) << QStringLiteral("mm:ss") << QStringLiteral("07:09");
    // A single m after the hour gives minutes without a leading zero.
    QTest::newRow("m tras la hora sin ceros") << QDateTime(jueves, QTime(8, 4)) << QStringLiteral("h:m")
                                              << QStringLiteral("8:4");
    // mm after a blank instead of a colon is the month, so 8:04 gives "08 01".
    QTest::newRow("mm tras otro texto que : es el mes")
        << QDateTime(jueves, QTime(8, 4)) << QStringLiteral("hh mm") << QStringLiteral("08 01");
    QTest::newRow("nombres de día y mes, texto entre comillas")
        << tarde << QStringLiteral("dddd d \"de\" mmmm \"de\" yyyy") << QStringLiteral("jueves 5 de enero de 2023");
    QTest::newRow("día abreviado con acento") << QDateTime(QDate(2023, 1, 4), QTime(0, 0))
                                              << QStringLiteral("ddd dd/mm/yy") << QStringLiteral("mié 04/01/23");
    QTest::newRow("domingo y año de dos cifras") << QDateTime(QDate(2024, 6, 2), QTime(0, 0))
                                                 << QStringLiteral("ddd dd/mm/yy") << QStringLiteral("dom 02/06/24");
    QTest::newRow("sábado") << QDateTime(QDate(2024, 6, 1), QTime(0, 0)) << QStringLiteral("dddd")
                            << QStringLiteral("sábado");
    // Each backslash makes the next letter literal, so only the last d is a code.
    QTest::newRow("barra invertida hace texto") << tarde << QStringLiteral("\\d\\i\\a d")
                                                << QStringLiteral("dia 5");
}

void tst_Formato::fechas()
{
    QFETCH(QDateTime, valor);
    QFETCH(QString, patron);
    QFETCH(QString, esperado);
    QCOMPARE(Formato(valor, patron), esperado);
}

void tst_Formato::soloFecha()
{
    // A date alone formats as midnight: 12:00:00 AM on the 12-hour clock and 00:00:00 on the
    // 24-hour clock.
    QCOMPARE(Formato(QDate(2023, 1, 5), QStringLiteral("dd/mm/yyyy hh:mm:ss AM/PM")),
             QStringLiteral("05/01/2023 12:00:00 AM"));
    QCOMPARE(Formato(QDate(2023, 11, 30), QStringLiteral("yyyy-mm-ddThh:mm:ss")), QStringLiteral("2023-11-30T00:00:00"));
}

void tst_Formato::fechaInvalidaDaTextoVacio()
{
    // Invalid dates and date-times give an empty string rather than a formatted default.
    QCOMPARE(Formato(QDateTime(), QStringLiteral("dd/mm/yyyy")), QString());
    QCOMPARE(Formato(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
}

// Parsed patterns are kept; more patterns than are kept must not mix up.
void tst_Formato::muchosPatronesDistintosNoSeConfunden()
{
    const Decimal cinco = Decimal::Leer(QStringLiteral("5"));
    // Runs twice, so the second pass uses each pattern again after 600 distinct ones have gone
    // through.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (int i = 0; i < 600; ++i) {
            // Each pattern prints its own index, so a mixed-up pattern shows the wrong prefix.
            const QString patron = QStringLiteral("\"%1:\"0").arg(i);
            QCOMPARE(Formato(cinco, patron), QStringLiteral("%1:5").arg(i));
            // The same text plus d is used as a date pattern, where the 0 prints as text and d
            // gives the day; for index 3 the result is "3:05".
            QCOMPARE(Formato(QDate(2023, 1, 5), patron + QStringLiteral("d")), QStringLiteral("%1:0%2").arg(i).arg(5));
        }
    }
}

KANTELO_PRUEBA(tst_Formato)
#include "tst_Formato.moc"
