/*
 * Checks that the import's fast row check, both whole and cut into stretches, gives exactly what
 * the cell-by-cell reference RevisionCeldas::ConvertirPorCelda gives, for the Articulos and
 * Clientes catalogues. Base gives a row that passes every rule. HojaDeCelda places one cell under
 * each heading of such rows. Comparar matches two Renglones in their errors, counts, width, each
 * typed value and their text buffers byte for byte. CompararHoja computes the reference once and
 * compares Convertir and ConvertirEnTramos against it. The data covers edge numbers and texts,
 * random doubles from fixed seeds, compact sheets built from raw bytes, and how a refusal quotes a
 * long cell.
 */
#include "Pruebas.h"

#include "maintenance/ImportacionCampos.h"
#include "maintenance/ModImportacion.h"
#include "maintenance/RevisionCeldas.h"
#include "maintenance/RevisionRapida.h"
#include "satcatalogs/LibroExcel.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace ModImportacion;
using Celda = LibroExcel::HojaCompacta::Celda;

// Lets Catalogo be a QTest data column fetched with QFETCH.
Q_DECLARE_METATYPE(ModImportacion::Catalogo)

namespace {

// A filled row that every rule accepts, so that the cell under test decides.
QVariantList Base(Catalogo catalogo)
{
    // Only the key column is filled, ARTICULO for articles and CONTRIBUYENTE for clients. Every
    // other cell stays an invalid QVariant, which reads as an empty cell.
    const QStringList encabezados = Encabezados(catalogo);
    QVariantList fila(encabezados.size());
    if (catalogo == Catalogo::Articulos)
        fila[encabezados.indexOf(u"ARTICULO"_s)] = u"A1"_s;
    else
        fila[encabezados.indexOf(u"CONTRIBUYENTE"_s)] = u"CLIENTE"_s;
    return fila;
}

// A sheet of one row per heading, each the base row with the cell under
// that heading, and a last row with the cell alone under the first.
LibroExcel::HojaCompacta HojaDeCelda(Catalogo catalogo, const QVariant &celda)
{
    LibroExcel::Hoja hoja;
    hoja.cabecera = Encabezados(catalogo);
    for (qsizetype c = 0; c < hoja.cabecera.size(); ++c) {
        QVariantList fila = Base(catalogo);
        // Row c overwrites heading c, so when c is the key column the cell under test replaces the
        // key itself.
        fila[c] = celda;
        hoja.filas << fila;
    }
    // The cell alone under the first heading, with every other column empty, covers a row with no
    // key filled in.
    QVariantList sola(hoja.cabecera.size());
    sola[0] = celda;
    hoja.filas << sola;
    // The full heading list is passed as the sheet's columns, so every heading maps to its own
    // column.
    return LibroExcel::Compactar(hoja, hoja.cabecera);
}

// Both checks give the same rows, value by value and byte by byte.
void Comparar(const Renglones &rapida, const Renglones &referencia)
{
    // The error lines are compared first. Each QCOMPARE returns on a mismatch, so the value loop
    // below runs only when the counts, width and value totals agree and every index it uses fits
    // both sides.
    QCOMPARE(rapida.errores, referencia.errores);
    QCOMPARE(rapida.procesados, referencia.procesados);
    QCOMPARE(rapida.filas, referencia.filas);
    QCOMPARE(rapida.ancho, referencia.ancho);
    QCOMPARE(rapida.valores.size(), referencia.valores.size());
    for (qsizetype r = 0; r < referencia.Cuantos(); ++r)
        for (qsizetype c = 0; c < referencia.ancho; ++c) {
            const Renglones::Valor &a = rapida.En(r, c);
            const Renglones::Valor &b = referencia.En(r, c);
            const QByteArray donde =
                "renglón " + QByteArray::number(r) + ", columna " + QByteArray::number(c);
            QVERIFY2(a.tipo == b.tipo, donde.constData());
            // The integer is compared only when the reference holds one, since other types leave
            // it with no meaning.
            if (b.tipo == Renglones::Valor::Tipo::Entero)
                QVERIFY2(a.entero == b.entero, donde.constData());
            if (b.tipo == Renglones::Valor::Tipo::Texto) {
                // Each value's text is read through its own object's Texto, because a text value
                // points into that object's textos buffer rather than holding the bytes.
                const std::string_view ta = rapida.Texto(a);
                const std::string_view tb = referencia.Texto(b);
                // The failure message carries both texts, because the bytes themselves are the
                // only way to tell two near-equal values apart.
                const QByteArray mensaje = donde + ": " + QByteArray(ta.data(), qsizetype(ta.size())) +
                                           " <> " + QByteArray(tb.data(), qsizetype(tb.size()));
                QVERIFY2(ta == tb, mensaje.constData());
            }
        }
    // With each text already equal, equal buffers also mean the texts were appended in the same
    // order and at the same offsets.
    QCOMPARE(QByteArray::fromStdString(rapida.textos), QByteArray::fromStdString(referencia.textos));
}

// Also cut into stretches checked on threads of their own: their rows,
// errors and counts joined in sheet order.
void CompararHoja(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja)
{
    // The reference is computed once and reused for the whole check and for every stretch count.
    const Renglones referencia = RevisionCeldas::ConvertirPorCelda(catalogo, hoja);
    Comparar(Convertir(catalogo, hoja), referencia);
    // Cutting into 2, 3 and 7 stretches gives uneven stretch sizes. A failure stops further cuts,
    // so one mismatch is not reported again for every count.
    for (const qsizetype tramos : {2, 3, 7}) {
        if (QTest::currentTestFailed())
            return;
        Comparar(RevisionRapida::ConvertirEnTramos(catalogo, hoja, tramos), referencia);
    }
}

} // namespace

// The check of an import's rows judges the usual cells on their bytes and
// doubles; whatever the cell, it gives what the check cell by cell through
// QString gives: the same values, error lines, order and count.
class tst_RevisionImportacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comoLaReferencia_data();
    void comoLaReferencia();
    void numerosAlAzar_data();
    void numerosAlAzar();
    void hojaMezclada_data();
    void hojaMezclada();
    void citaDelRechazo_data();
    void citaDelRechazo();
};

void tst_RevisionImportacion::comoLaReferencia_data()
{
    QTest::addColumn<Catalogo>("catalogo");
    QTest::addColumn<QVariant>("celda");
    // Each named case becomes two rows, one per catalogue, under the same name prefixed by the
    // catalogue.
    const auto celda = [](const char *nombre, const QVariant &valor) {
        QTest::addRow("artículos, %s", nombre) << Catalogo::Articulos << valor;
        QTest::addRow("clientes, %s", nombre) << Catalogo::Clientes << valor;
    };
    const auto texto = [&celda](const char *nombre, const QString &t) { celda(nombre, t); };
    const auto numero = [&celda](const char *nombre, double d) { celda(nombre, d); };

    // An invalid QVariant is an empty cell, kept apart from the empty and blank texts that follow
    // it.
    celda("vacía", QVariant());
    texto("texto vacío", u""_s);
    texto("blancos", u"   "_s);
    texto("tabulador y salto", u"\t\n "_s);
    texto("espacio duro solo", u"\u00A0"_s);
    texto("espacio de ideograma solo", u"\u3000"_s);

    // The numbers sit at the edges the rules care about. The fifth decimal is either 5 or 4, on
    // both signs and around zero. There are values on each side of 2^31, on each side of 10^15 and
    // 10^16, subnormal and tiny values, and infinities and NaN.
    numero("cero", 0.0);
    numero("cero negativo", -0.0);
    numero("uno", 1.0);
    numero("entero negativo", -17.0);
    numero("un décimo", 0.1);
    numero("un cuarto y uno", 1.25);
    numero("cinco decimales, sube", 1.00005);
    numero("cinco decimales, baja", 1.00004);
    numero("negativo que sube", -2.00005);
    numero("negativo que queda en cero", -0.00004);
    numero("positivo que queda en cero", 0.00004);
    numero("cola binaria", 0.1 + 0.2);
    numero("precio por factor", 999 * 1.08);
    numero("muchas cifras", 12345.678912345);
    numero("un tercio", 1.0 / 3.0);
    numero("2^31 - 1", 2147483647.0);
    numero("2^31", 2147483648.0);
    numero("-2^31", -2147483648.0);
    numero("-2^31 - 1", -2147483649.0);
    numero("fracción en columna entera", 2.5);
    numero("10^15 menos algo", 999999999999999.9);
    numero("10^15", 1e15);
    numero("10^20", 1e20);
    numero("10^23", 1e23);
    numero("10^300", 1e300);
    numero("10^-7", 1e-7);
    numero("18 decimales", 1.5e-18);
    numero("19 decimales", 1e-19);
    numero("el menor", std::numeric_limits<double>::denorm_min());
    numero("infinito", std::numeric_limits<double>::infinity());
    numero("menos infinito", -std::numeric_limits<double>::infinity());
    numero("no es número", std::numeric_limits<double>::quiet_NaN());
    // Whole and fractional values of code-like sizes, including a negative one and values just
    // across a digit-count change.
    numero("código postal con cero", 1234.0);
    numero("código postal", 99999.0);
    numero("código postal de seis cifras", 100000.0);
    numero("código postal con fracción", 1234.5);
    numero("código postal negativo", -5.0);
    numero("código de producto", 31161500.0);
    numero("10^16", 1e16);
    numero("menos 10^16", -1e16);
    numero("quince nueves", 999999999999999.0);
    numero("menos quince nueves", -999999999999999.0);
    numero("255", 255.0);
    numero("256", 256.0);
    numero("menos uno", -1.0);
    numero("70000", 70000.0);

    // The texts cover blanks inside and at the ends, quotes, letters outside ASCII and outside
    // Latin-1, control characters, NUL, and characters beyond the first plane. They also cover RFC
    // shapes that are right and wrong, and texts that look like numbers.
    texto("texto llano", u"PZA"_s);
    texto("minúsculas", u"pieza chica"_s);
    texto("blanco al principio", u" PZA"_s);
    texto("blanco al final", u"PZA "_s);
    texto("dos blancos", u"A  B"_s);
    texto("veinte blancos", QString(u"A"_s + QString(20, u' ') + u"B"_s));
    texto("acento grave ASCII", u"A`B"_s);
    texto("apóstrofo", u"O'Brien"_s);
    texto("apóstrofo tipográfico", u"D\u2019Artagnan"_s);
    texto("comillas", u"\"A\""_s);
    texto("acentos minúsculos", u"jamón añejo"_s);
    texto("acentos mayúsculos", u"JAMÓN ÉXITO"_s);
    texto("espacio duro dentro", u"A\u00A0B"_s);
    texto("espacio duro al final", u"A\u00A0"_s);
    texto("ø", u"Sørensen"_s);
    texto("grado", u"10°C"_s);
    texto("raya", u"A\u2013B"_s);
    texto("tabulador dentro", u"A\tB"_s);
    texto("retorno dentro", u"A\rB"_s);
    texto("carácter nulo", QString(u"A"_s + QChar(0) + u"B"_s));
    texto("carácter DEL", u"A\u007FB"_s);
    texto("fuera de Latin-1", u"A\u0100"_s);
    texto("ideograma", u"中文"_s);
    texto("emoji", u"A\U0001F600"_s);
    // Lengths on either side of 25 characters, plus one whose last character takes two bytes in
    // UTF-8, so that counting bytes and counting characters give different lengths.
    texto("25 caracteres", QString(25, u'X'));
    texto("26 caracteres", QString(26, u'X'));
    texto("26 con acento", QString(25, u'X') + u"Á"_s);
    texto("1,501 caracteres", QString(1501, u'x'));
    texto("RFC de persona moral", u"ABC010101AB1"_s);
    texto("RFC genérico", u"XAXX010101000"_s);
    texto("RFC en minúsculas", u"xaxx010101000"_s);
    texto("RFC con Ñ", u"ÑAXX010101000"_s);
    texto("RFC con &", u"A&X010101AB1"_s);
    texto("RFC con blancos", u" XAXX010101000 "_s);
    texto("RFC corto", u"ABC"_s);
    texto("RFC con letra en la fecha", u"XAXX01O101000"_s);
    texto("RFC de catorce", u"XAXX0101010000"_s);
    texto("código postal en texto", u"01234"_s);
    texto("código postal con letras", u"CP 1234"_s);
    texto("número con miles", u"1,234.50"_s);
    texto("número con moneda", u"$5"_s);
    texto("número y letras", u"12abc"_s);
    texto("exponente", u"1e3"_s);
    texto("número con blancos", u" 7 "_s);
    texto("menos cero en texto", u"-0"_s);
    texto("fracción en texto", u"2.5"_s);
    texto("correo", u"ventas@ejemplo.com.mx"_s);
    // Number-like texts whose digit count, or rounding at the fourth decimal, crosses fifteen or
    // sixteen whole digits. For example, 999999999999999.99995 rounds up to 1000000000000000.0000.
    texto("dieciocho cifras y fracción", u"123456789012345678.5"_s);
    texto("quince nueves y cuatro decimales", u"999999999999999.9999"_s);
    texto("menos quince nueves y cuatro decimales", u"-999999999999999.9999"_s);
    texto("el redondeo lleva a dieciséis cifras", u"999999999999999.99995"_s);
    texto("dieciséis cifras", u"1000000000000000"_s);
    texto("256 en texto", u"256"_s);
    texto("menos 2^31 - 1 en texto", u"-2147483649"_s);
    texto("diez mil caracteres", QString(10000, u'x'));
    // A 160-character text with a character outside the first plane at position 60, where a
    // refusal's quote is cut, as in citaDelRechazo.
    texto("emoji en el carácter 60", QString(59, u'x') + u"\U0001F600"_s + QString(100, u'y'));
}

void tst_RevisionImportacion::comoLaReferencia()
{
    QFETCH(Catalogo, catalogo);
    QFETCH(QVariant, celda);
    // Each case is checked on its own sheet, so earlier rows cannot hide how this cell is judged.
    CompararHoja(catalogo, HojaDeCelda(catalogo, celda));
}

void tst_RevisionImportacion::numerosAlAzar_data()
{
    QTest::addColumn<Catalogo>("catalogo");
    QTest::addColumn<int>("magnitud"); // the largest power of ten drawn
    QTest::newRow("artículos, precios") << Catalogo::Articulos << 6;
    QTest::newRow("artículos, grandes") << Catalogo::Articulos << 16;
    QTest::newRow("clientes, pequeños") << Catalogo::Clientes << 2;
    QTest::newRow("clientes, grandes") << Catalogo::Clientes << 16;
}

void tst_RevisionImportacion::numerosAlAzar()
{
    QFETCH(Catalogo, catalogo);
    QFETCH(int, magnitud);
    // Every number under every heading, drawn from a fixed seed: whole
    // numbers, decimals of a few places and doubles of any bits.
    QRandomGenerator azar(20261216u + quint32(magnitud));
    LibroExcel::Hoja hoja;
    hoja.cabecera = Encabezados(catalogo);
    for (int i = 0; i < 400; ++i) {
        // bounded(magnitud + 1) gives an exponent from 0 to magnitud. For magnitud 2 the scale is
        // 1, 10 or 100.
        const double escala = std::pow(10.0, azar.bounded(magnitud + 1));
        double d = 0;
        // i % 4 chooses whole numbers, values rounded to two decimals, or raw doubles. The fourth
        // kind is an integer from -10^9 to 10^9, from modulo 2000000001 minus 10^9, divided by
        // 10^0 through 10^8.
        switch (i % 4) {
        case 0:
            d = std::trunc(azar.generateDouble() * escala);
            break;
        case 1:
            d = std::round(azar.generateDouble() * escala * 100) / 100;
            break;
        case 2:
            d = azar.generateDouble() * escala;
            break;
        default:
            d = double(qint64(azar.generate64() % 2000000001) - 1000000000) / std::pow(10.0, azar.bounded(9));
            break;
        }
        // Half of the draws are negated, so negative numbers and the sign of zero get the same
        // coverage.
        if (azar.bounded(2))
            d = -d;
        QVariantList fila = Base(catalogo);
        // Every column except the key gets the same number, so this row tests the column rules
        // together.
        for (qsizetype c = 0; c < fila.size(); ++c)
            if (!fila[c].isValid())
                fila[c] = d;
        hoja.filas << fila;
        // And alone under each heading, so that no earlier refusal hides it.
        for (qsizetype c = 0; c < fila.size(); ++c) {
            QVariantList sola = Base(catalogo);
            sola[c] = d;
            // Each draw adds one full row and one row per heading, so the sheet holds 400 times
            // (one plus the heading count) rows.
            hoja.filas << sola;
        }
    }
    CompararHoja(catalogo, LibroExcel::Compactar(hoja, hoja.cabecera));
}

void tst_RevisionImportacion::hojaMezclada_data()
{
    QTest::addColumn<Catalogo>("catalogo");
    QTest::addColumn<int>("quitadas"); // headings the sheet lacks at its end
    QTest::newRow("artículos") << Catalogo::Articulos << 0;
    QTest::newRow("clientes") << Catalogo::Clientes << 0;
    QTest::newRow("artículos, hoja angosta") << Catalogo::Articulos << 5;
    QTest::newRow("clientes, hoja angosta") << Catalogo::Clientes << 5;
}

void tst_RevisionImportacion::hojaMezclada()
{
    QFETCH(Catalogo, catalogo);
    QFETCH(int, quitadas);
    // Rows good and bad, empty and blank, and texts that are not UTF-8,
    // in one sheet: the errors in sheet order, the values of the good rows
    // one after another.
    LibroExcel::HojaCompacta hoja;
    const QStringList encabezados = Encabezados(catalogo);
    hoja.cabecera = encabezados;
    // Only the first headings get columns, so a sheet missing its last `quitadas` headings is
    // checked too.
    for (qsizetype c = 0; c < encabezados.size() - quitadas; ++c)
        hoja.columnas << int(c);
    const auto ancho = size_t(hoja.columnas.size());
    using namespace std::string_view_literals;
    // Byte strings: empty, blank, plain, multi-byte, invalid, one with a NUL kept inside, because
    // a string_view literal carries its full length, and number-like.
    const std::string_view textos[] = {""sv,
                                       "  "sv,
                                       "A1"sv,
                                       "a  b"sv,
                                       "caf\xc3\xa9"sv,
                                       "\xff\xfe"sv,
                                       " \xc2\xa0"sv,
                                       "X\0Y"sv,
                                       "XAXX010101000"sv,
                                       "12"sv,
                                       "1.5"sv,
                                       "abc"sv,
                                       "B\xe2\x80\x99s"sv};
    QRandomGenerator azar(59u);
    for (qint32 r = 0; r < 300; ++r) {
        // Each row records its sheet row number, 2 for r = 0, which the error lines then quote.
        hoja.filas << r + 2;
        for (size_t c = 0; c < ancho; ++c) {
            Celda celda;
            // bounded(4) leaves the cell empty on 0, makes it a number on 1 and makes it a text on
            // 2 and 3, so about half the cells are texts.
            switch (azar.bounded(4)) {
            case 0:
                break;
            case 1:
                celda.tipo = Celda::Tipo::Numero;
                // A whole number from -200 up to 199999 divided by 1 to 1000, which gives many
                // fractions and a few negatives.
                celda.numero = double(azar.bounded(-200, 200000)) / double(1 + azar.bounded(1000));
                break;
            default: {
                const std::string_view t = textos[azar.bounded(int(std::size(textos)))];
                celda.tipo = Celda::Tipo::Texto;
                // A text cell holds only an offset and a length into hoja.textos, so both are
                // taken before its bytes are appended.
                celda.desde = hoja.textos.size();
                celda.largo = quint32(t.size());
                hoja.textos.append(t);
                break;
            }
            }
            // Most rows carry a good code, so that later cells are judged.
            if (c == 0 && r % 3 != 0) {
                celda.tipo = Celda::Tipo::Texto;
                celda.desde = hoja.textos.size();
                // The length is 2 because r % 10 is always one digit, so r = 4 gives "C4". Rows
                // where r % 3 == 0 keep their random first cell.
                celda.largo = 2;
                hoja.textos.append("C" + std::to_string(r % 10));
            }
            hoja.celdas.push_back(celda);
        }
    }
    // Built directly, the sheet goes straight to the comparison without Compactar.
    CompararHoja(catalogo, hoja);
}

void tst_RevisionImportacion::citaDelRechazo_data()
{
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<QString>("celda");
    QTest::addColumn<QString>("cita"); // what the refusal quotes, without its quotes
    const QString emoji = u"\U0001F600"_s;
    // The quote keeps up to 60 characters. One more character makes it the first 60 followed by an
    // ellipsis.
    QTest::newRow("sesenta caracteres, enteros") << u"UNIDAD"_s << QString(60, u'x') << QString(60, u'x');
    QTest::newRow("sesenta y uno, cortados")
        << u"UNIDAD"_s << QString(61, u'x') << QString(60, u'x') + u"…"_s;
    // Characters are counted, not the halves of a character beyond the
    // first plane, and such a character is never cut in two.
    QTest::newRow("emoji en el carácter 60")
        << u"UNIDAD"_s << QString(59, u'x') + emoji + u"y"_s << QString(59, u'x') + emoji + u"…"_s;
    QTest::newRow("emoji en el carácter 61")
        << u"UNIDAD"_s << QString(60, u'x') + emoji << QString(60, u'x') + u"…"_s;
    QTest::newRow("sesenta emojis") << u"UNIDAD"_s << emoji.repeated(60) << emoji.repeated(60);
    // A megabyte of digits under PRECIO is refused, and its quote is still cut to 60 characters.
    QTest::newRow("un megabyte que no es número")
        << u"PRECIO"_s << QString(1024 * 1024, u'7') << QString(60, u'7') + u"…"_s;
}

void tst_RevisionImportacion::citaDelRechazo()
{
    QFETCH(QString, encabezado);
    QFETCH(QString, celda);
    QFETCH(QString, cita);
    // The field is looked up by its heading in the article catalogue's fields. The QVERIFY stops
    // the test if the heading is not there.
    const QList<ImportacionCampos::Campo> &campos = ImportacionCampos::Campos(Catalogo::Articulos);
    const auto campo = std::find_if(campos.cbegin(), campos.cend(), [&](const ImportacionCampos::Campo &c) {
        return c.encabezado == encabezado;
    });
    QVERIFY(campo != campos.cend());
    QVariant valor;
    QString error;
    // Row 7 is passed in and quoted back. The call must fail, and the cell is converted alone,
    // without a sheet.
    QVERIFY(!RevisionCeldas::ConvertirCelda(*campo, celda, 7, valor, error));
    // The cells contain no double quote, so the second '"'-separated section is exactly the quoted
    // cell.
    QCOMPARE(error.section(u'"', 1, 1), cita);
    QVERIFY2(error.startsWith(u"Renglón 7, "_s + encabezado + u": \""_s), qPrintable(error));
}

KANTELO_PRUEBA(tst_RevisionImportacion)

#include "tst_RevisionImportacion.moc"
