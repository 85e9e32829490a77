/*
 * Checks the text helpers that build the 3.x writers' raw lines before any parser reads them.
 * These helpers escape XML text, accept or refuse addenda element names, format amounts by a digit
 * pattern and clean apostrophes and quotes under each Limpiador form. Each _data slot fills a
 * table of rows, and its matching slot fetches one row at a time and compares the helper's result
 * with the expected text. A new case needs only a new row.
 */
#include "Pruebas.h"

#include "cfdi/cfdi33/ARCHIVOXML.h"
#include "cfdi/cfdi33/AddendaCfdi.h"
#include "cfdi/cfdi33/Cfdi33.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets Limpiador serve as a QTest column type, so limpiar can fetch it with QFETCH.
Q_DECLARE_METATYPE(Cfdi33::Limpiador)

// The text rules of the 3.x writers' raw lines, which no parser sees before
// the file is read.
class tst_TextoCfdi33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escaparTextoXML_data();
    void escaparTextoXML();
    void nombreXml_data();
    void nombreXml();
    void numero_data();
    void numero();
    void limpiar_data();
    void limpiar();
};

// The first row puts an already escaped entity in front, so the ampersand has to be escaped before
// the other four signs; escaping it after them would turn the produced &lt; into &amp;lt;.
void tst_TextoCfdi33::escaparTextoXML_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("escapado");
    QTest::newRow("los cinco signos, & primero")
        << u"&amp; < > \" '"_s << u"&amp;amp; &lt; &gt; &quot; &apos;"_s;
    // Only the capital Ñ changes, lowered to ñ; other capitals and accented letters such as é pass
    // through as they are.
    QTest::newRow("Ñ a ñ, acentos intactos") << u"AÑO Ñandú ñ é"_s << u"AñO ñandú ñ é"_s;
    // A null input must give a null or empty result, which QString equality treats as the same.
    QTest::newRow("vacío") << QString() << QString();
}

void tst_TextoCfdi33::escaparTextoXML()
{
    QFETCH(QString, texto);
    QFETCH(QString, escapado);
    QCOMPARE(ARCHIVOXML::EscaparTextoXML(texto), escapado);
}

// Accepted names start with a letter or underscore and may go on with letters (ñ and accents
// included), digits, hyphens and periods. Empty names, blanks, a leading digit, a colon and signs
// such as & or / are refused.
void tst_TextoCfdi33::nombreXml_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("valido");
    QTest::newRow("letras") << u"Pedido"_s << true;
    QTest::newRow("eñe y acento") << u"Año_Envío"_s << true;
    QTest::newRow("guion, punto y dígito tras la letra") << u"x-y.z9"_s << true;
    QTest::newRow("empieza con guion bajo") << u"_campo"_s << true;
    QTest::newRow("vacío") << QString() << false;
    QTest::newRow("con blanco") << u"Número de pedido"_s << false;
    QTest::newRow("empieza con dígito") << u"1Pedido"_s << false;
    // The colon alone refuses the name, so a prefixed name never passes.
    QTest::newRow("con prefijo") << u"cfdi:Otro"_s << false;
    QTest::newRow("entidad escapada") << u"A&amp;B"_s << false;
    QTest::newRow("cierra la etiqueta") << u"a/"_s << false;
    // The blank and the & already refuse this name, so the quotes escaped as entities do not help
    // it.
    QTest::newRow("atributo colado") << u"a x=&quot;1&quot;"_s << false;
}

void tst_TextoCfdi33::nombreXml()
{
    QFETCH(QString, nombre);
    QFETCH(bool, valido);
    QCOMPARE(AddendaCfdi::EsNombreXml(nombre), valido);
}

// Hands the class to KANTELO_PRUEBA; the .moc include right after carries the meta-object code for
// the Q_OBJECT class declared in this .cpp.
KANTELO_PRUEBA(tst_TextoCfdi33)
#include "tst_TextoCfdi33.moc"

void tst_TextoCfdi33::numero_data()
{
    // The count of # does not cap the integer digits: 1234.5 under ##0.000000 still gives
    // 1234.500000. Rounding is half away from zero (2.675 gives 2.68 and 19.5 gives 20), and a
    // null QVariant counts as zero.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("texto");
    const QString seis = u"#################0.000000"_s;
    const QString tasa = u"##0.000000"_s;
    const QString dos = u"#################0.00"_s;
    QTest::newRow("seis: texto exacto") << QVariant(u"1053.3"_s) << seis << u"1053.300000"_s;
    QTest::newRow("seis: negativo menor que uno") << QVariant(u"-0.5"_s) << seis << u"-0.500000"_s;
    QTest::newRow("seis: cero") << QVariant(u"0"_s) << seis << u"0.000000"_s;
    QTest::newRow("seis: NULL es cero") << QVariant() << seis << u"0.000000"_s;
    // The seventh decimal 5 rounds up: 2.6750005 gives 2.675001.
    QTest::newRow("seis: séptimo decimal redondeado") << QVariant(u"2.6750005"_s) << seis << u"2.675001"_s;
    // A negative that rounds to zero at six places loses its sign (-0.0000004 gives 0.000000). The
    // two-place row below keeps it: -0.001 gives -0.00.
    QTest::newRow("seis: diminuto negativo") << QVariant(u"-0.0000004"_s) << seis << u"0.000000"_s;
    // A double is accepted as well as text: 0.1 prints as 0.100000.
    QTest::newRow("seis: doble") << QVariant(0.1) << seis << u"0.100000"_s;
    QTest::newRow("seis: muchos enteros")
        << QVariant(u"123456789012.123456"_s) << seis << u"123456789012.123456"_s;
    QTest::newRow("tasa") << QVariant(u"0.16"_s) << tasa << u"0.160000"_s;
    QTest::newRow("tasa: entero largo") << QVariant(u"1234.5"_s) << tasa << u"1234.500000"_s;
    QTest::newRow("dos: redondea lejos del cero") << QVariant(u"2.675"_s) << dos << u"2.68"_s;
    QTest::newRow("dos: menos de medio centavo negativo") << QVariant(u"-0.001"_s) << dos << u"-0.00"_s;
    QTest::newRow("sin decimales") << QVariant(u"19.5"_s) << u"#################0"_s << u"20"_s;
    // Text that is not a number gives a null string, not zero.
    QTest::newRow("no es número") << QVariant(u"abc"_s) << seis << QString();
}

// An amount in a document's pattern, the same whether the pattern is read
// or, for six decimals, skipped.
void tst_TextoCfdi33::numero()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, patron);
    QFETCH(QString, texto);
    QCOMPARE(Cfdi33::Numero(valor, patron), texto);
}

// The shared sample holds a right single quote, acute accents and curly double quotes. The curly
// quotes always become a plain ", and ’ and ´ become one or two apostrophes according to
// dosApostrofes, while a plain ' stays single under Texto.
void tst_TextoCfdi33::limpiar_data()
{
    using Cfdi33::Limpiador;
    QTest::addColumn<QString>("crudo");
    QTest::addColumn<Limpiador>("limpiador");
    QTest::addColumn<bool>("dosApostrofes");
    QTest::addColumn<bool>("escapeSql");
    QTest::addColumn<QString>("limpio");
    const QString pieza = u"Pieza O\u2019Brien \u00B4modelo\u00B4 \u201Cespecial\u201D de 3'"_s;
    QTest::newRow("hoy: un apóstrofo por cada uno")
        << pieza << Limpiador::Texto << false << false << u"Pieza O'Brien 'modelo' \"especial\" de 3'"_s;
    QTest::newRow("antes: dos, el apóstrofo llano sigue solo")
        << pieza << Limpiador::Texto << true << false << u"Pieza O''Brien ''modelo'' \"especial\" de 3'"_s;
    // Under Texto, escapeSql changes nothing: the result equals the row above.
    QTest::newRow("antes: el escape no toca una descripción")
        << pieza << Limpiador::Texto << true << true << u"Pieza O''Brien ''modelo'' \"especial\" de 3'"_s;
    // TextoConEnie keeps the capital Ñ, while Texto lowers it to ñ, as the next row shows.
    QTest::newRow("antes: con eñe") << u"PEÑA D\u2019ARC"_s << Limpiador::TextoConEnie << true << false
                                    << u"PEÑA D''ARC"_s;
    QTest::newRow("antes: sin eñe") << u"PEÑA D\u2019ARC"_s << Limpiador::Texto << true << false
                                    << u"PEñA D''ARC"_s;
    // TextoEscapadoSql doubles the plain apostrophe only when escapeSql is set: O'HARA becomes
    // O''HARA in the first two rows and stays O'HARA in the third. The accent marks follow
    // dosApostrofes on their own.
    QTest::newRow("nombre del emisor: escape y dos")
        << u"ESCUELA O'HARA \u00B4KEMPER\u00B4"_s << Limpiador::TextoEscapadoSql << true << true
        << u"ESCUELA O''HARA ''KEMPER''"_s;
    QTest::newRow("nombre del emisor: escape y uno")
        << u"ESCUELA O'HARA \u00B4KEMPER\u00B4"_s << Limpiador::TextoEscapadoSql << false << true
        << u"ESCUELA O''HARA 'KEMPER'"_s;
    QTest::newRow("nombre del emisor: dos sin escape")
        << u"ESCUELA O'HARA \u00B4KEMPER\u00B4"_s << Limpiador::TextoEscapadoSql << true << false
        << u"ESCUELA O'HARA ''KEMPER''"_s;
    // This cleaner drops apostrophes: the two made of "’" stay.
    QTest::newRow("RFC: dos que quedan")
        << u"o\u2019b'rien"_s << Limpiador::Rfc << true << false << u"O''BRIEN"_s;
    // Rfc also uppercases. With one apostrophe per mark, o’b'rien gives O'BRIEN: the plain ' is
    // dropped and ’ becomes one '.
    QTest::newRow("RFC: uno") << u"o\u2019b'rien"_s << Limpiador::Rfc << false << false << u"O'BRIEN"_s;
    // Blanks at both ends are trimmed after the accent is replaced, and the inner blank stays: "
    // ´ x  " gives "'' x".
    QTest::newRow("blancos alrededor") << u"  \u00B4 x  "_s << Limpiador::Texto << true << false << u"'' x"_s;
    // A text that already holds the first private-use character keeps it.
    QTest::newRow("carácter de uso privado")
        << u"A\uE000\u00B4"_s << Limpiador::Texto << true << false << u"A\uE000''"_s;
}

// Each form of the cleaner a 3.3 document may have been sealed over.
void tst_TextoCfdi33::limpiar()
{
    QFETCH(QString, crudo);
    QFETCH(Cfdi33::Limpiador, limpiador);
    QFETCH(bool, dosApostrofes);
    QFETCH(bool, escapeSql);
    QFETCH(QString, limpio);
    QCOMPARE(Cfdi33::Limpiar(crudo, limpiador, dosApostrofes, escapeSql), limpio);
}
