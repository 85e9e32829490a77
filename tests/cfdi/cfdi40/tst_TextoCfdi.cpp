/*
 * Qt Test cases for how CFDI 4.0 text is escaped, normalized and written out. The pairs of slots
 * are data-driven: each `_data` slot declares columns and rows, and QtTest runs the matching slot
 * once per row, which reads that row back with `QFETCH`. `cadaCaracter` instead checks all 65536
 * UTF-16 units one by one. `marcasDelArbol` builds an `ArbolCfdi::Elemento` tree and compares both
 * of its renderings, the original string and the XML text. `guardarXMLUTF8` checks that a
 * temporary file is rewritten over the final one as UTF-8.
 */
#include "Pruebas.h"

#include "cfdi/cfdi40/ArbolCfdi.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "cfdi/cfdi40/Mod_Cadena_33.h"

#include <QFile>
#include <QTemporaryDir>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_TextoCfdi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapar_data();
    void escapar();
    void escaparAtributo_data();
    void escaparAtributo();
    void normalizarValorCadena_data();
    void normalizarValorCadena();
    void normalizarEspacios_data();
    void normalizarEspacios();
    void cadaCaracter();
    void marcasDelArbol();
    void guardarXMLUTF8();
};

void tst_TextoCfdi::escapar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("escaparXML");
    QTest::addColumn<QString>("enie0");
    QTest::addColumn<QString>("enie1");
    QTest::addColumn<QString>("limpiar1");
    QTest::addColumn<QString>("limpiar2");
    // `EscaparXML` and both `EscaparXMLEnie` modes escape all five characters, `LimpiarTextoXML`
    // mode 1 leaves the double quote as it is, and mode 2 returns the text unchanged.
    QTest::newRow("los cinco") << u"a&b>c<d\"e'f"_s << u"a&amp;b&gt;c&lt;d&quot;e&apos;f"_s
                               << u"a&amp;b&gt;c&lt;d&quot;e&apos;f"_s << u"a&amp;b&gt;c&lt;d&quot;e&apos;f"_s
                               << u"a&amp;b&gt;c&lt;d\"e&apos;f"_s << u"a&b>c<d\"e'f"_s;
    // No entity is recognized in the input, so its `&` is escaped again: "&amp;" becomes
    // "&amp;amp;".
    QTest::newRow("entidad ya escrita") << u"&amp;"_s << u"&amp;amp;"_s << u"&amp;amp;"_s << u"&amp;amp;"_s
                                        << u"&amp;amp;"_s << u"&amp;"_s;
    // Only mode 0 of `EscaparXMLEnie` turns the capital Ñ into ñ.
    QTest::newRow("eñe mayúscula") << u"Ñandú"_s << u"Ñandú"_s << u"ñandú"_s << u"Ñandú"_s << u"Ñandú"_s
                                   << u"Ñandú"_s;
    // `LimpiarTextoXML` mode 1 drops the three leading characters and the tab but escapes only the
    // angle brackets, while mode 2 keeps everything.
    QTest::newRow("marca de orden y tabulador") << u"\u00EF\u00BB\u00BF<x>\t\"y\""_s
                                                << u"\u00EF\u00BB\u00BF&lt;x&gt;\t&quot;y&quot;"_s
                                                << u"\u00EF\u00BB\u00BF&lt;x&gt;\t&quot;y&quot;"_s
                                                << u"\u00EF\u00BB\u00BF&lt;x&gt;\t&quot;y&quot;"_s
                                                << u"&lt;x&gt;\"y\""_s << u"<x>\t\"y\""_s;
}

void tst_TextoCfdi::escapar()
{
    QFETCH(QString, texto);
    QFETCH(QString, escaparXML);
    QFETCH(QString, enie0);
    QFETCH(QString, enie1);
    QFETCH(QString, limpiar1);
    QFETCH(QString, limpiar2);
    QCOMPARE(Mod_ArchivoXML_33::EscaparXML(texto), escaparXML);
    QCOMPARE(Mod_Cadena_33::EscaparXMLEnie(texto, 0), enie0);
    QCOMPARE(Mod_Cadena_33::EscaparXMLEnie(texto, 1), enie1);
    QCOMPARE(Mod_ArchivoXML_33::LimpiarTextoXML(texto, 1), limpiar1);
    QCOMPARE(Mod_ArchivoXML_33::LimpiarTextoXML(texto, 2), limpiar2);
}

void tst_TextoCfdi::escaparAtributo_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("escapado");
    QTest::newRow("vacío") << QString() << QString();
    QTest::newRow("sin nada que escapar") << u"TORNILLO ÁNGULO"_s << u"TORNILLO ÁNGULO"_s;
    QTest::newRow("los cinco") << u"a&b<c>d\"e'f"_s << u"a&amp;b&lt;c&gt;d&quot;e&apos;f"_s;
    QTest::newRow("al principio y al final") << u"&x<"_s << u"&amp;x&lt;"_s;
    QTest::newRow("seguidos") << u"&&"_s << u"&amp;&amp;"_s;
    // Tab, line feed and carriage return become character references, since an XML parser would
    // otherwise turn them into spaces when it normalizes attribute values.
    QTest::newRow("tabulador y saltos") << u"a\tb\nc\rd"_s << u"a&#9;b&#10;c&#13;d"_s;
}

// Attribute values as the XML carries them: a parser reads back exactly the
// value, blanks and line breaks included.
void tst_TextoCfdi::escaparAtributo()
{
    QFETCH(QString, valor);
    QFETCH(QString, escapado);
    QCOMPARE(ArbolCfdi::EscaparAtributo(valor), escapado);
}

void tst_TextoCfdi::normalizarValorCadena_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("apóstrofo quitado") << u"D'Angelo"_s << u"DAngelo"_s;
    // The doubled apostrophe was an SQL escape: the document gets one.
    QTest::newRow("comilla tipográfica") << u"O’Brien"_s << u"O'Brien"_s;
    QTest::newRow("acento agudo") << u"1/2´"_s << u"1/2'"_s;
    QTest::newRow("ordinal") << u"Nº 5"_s << u"No 5"_s;
    // Edges are trimmed and inner runs become one space, and only the accented capital at the
    // start is lowercased: "ÁRBOL" gives "áRBOL".
    QTest::newRow("mayúsculas acentuadas") << u"  ÁRBOL   VIEJO  "_s << u"áRBOL VIEJO"_s;
    // An empty value yields a single space, not an empty string.
    QTest::newRow("vacío") << QString() << u" "_s;
    // The tab is removed, but the blanks it followed are not trimmed afterwards, so "A  \t" keeps
    // both of them.
    QTest::newRow("blancos al final tras un tabulador") << u"A  \t"_s << u"A  "_s;
    QTest::newRow("blanco antes de un tabulador") << u"\t X"_s << u" X"_s;
    QTest::newRow("comillas dobles") << u"“x”"_s << u"\"x\""_s;
    QTest::newRow("eñe intacta") << u"Ñu ñu"_s << u"Ñu ñu"_s;
}

void tst_TextoCfdi::normalizarValorCadena()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(Mod_Cadena_33::NormalizarValorCadena(texto), esperado);
}

void tst_TextoCfdi::normalizarEspacios_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Tab, carriage return and line feed count as blanks here: every run becomes one space, and
    // the ends are trimmed.
    QTest::newRow("dobles y bordes") << u"  A  B \t C\r\n"_s << u"A B C"_s;
    QTest::newRow("solo blancos") << u" \t "_s << QString();
    QTest::newRow("sin cambio") << u"A B"_s << u"A B"_s;
}

void tst_TextoCfdi::normalizarEspacios()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ArbolCfdi::NormalizarEspacios(texto), esperado);
}

// Every UTF-16 unit alone between two letters: escaped in an attribute only
// when special there, a blank run only of XPath blanks, and kept in a value
// only when XML allows it.
void tst_TextoCfdi::cadaCaracter()
{
    const QHash<char16_t, QString> entidades = {{u'&', u"&amp;"_s}, {u'<', u"&lt;"_s},   {u'>', u"&gt;"_s},
                                                {u'"', u"&quot;"_s}, {u'\'', u"&apos;"_s}, {u'\t', u"&#9;"_s},
                                                {u'\n', u"&#10;"_s}, {u'\r', u"&#13;"_s}};
    // The loop stops after five failures so that the warnings stay readable.
    int fallas = 0;
    for (int u = 0; u <= 0xFFFF && fallas < 5; ++u) {
        const QChar c{char16_t(u)};
        // The character is doubled so that a blank run is tested: for a space, "a  b" must
        // collapse to "a b".
        const QString valor = u"a"_s + c + c + u"b"_s;
        const QString entidad = entidades.value(char16_t(u), QString(c));
        const bool blanco = u == u' ' || u == u'\t' || u == u'\r' || u == u'\n';
        // These are the XML 1.0 Char ranges within the BMP, so the surrogates U+D800–U+DFFF and
        // U+FFFE/U+FFFF must be dropped, leaving "ab".
        const bool xml = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        const QString escapado = ArbolCfdi::EscaparAtributo(valor);
        const QString normalizado = ArbolCfdi::NormalizarEspacios(valor);
        const QString limpio = ArbolCfdi::SoloCaracteresXml(valor);
        if (escapado != u"a"_s + entidad + entidad + u"b"_s || normalizado != (blanco ? u"a b"_s : valor) ||
            limpio != (xml ? valor : u"ab"_s)) {
            qWarning("U+%04X: %s | %s | %s", u, qPrintable(escapado), qPrintable(normalizado), qPrintable(limpio));
            ++fallas;
        }
    }
    QCOMPARE(fallas, 0);
}

// A required value the XML leaves out still takes its place in the string,
// an optional one does not; what XML cannot carry reaches neither.
void tst_TextoCfdi::marcasDelArbol()
{
    using ArbolCfdi::Marca;
    ArbolCfdi::Elemento raiz;
    raiz.nombre = u"r"_s;
    // With `Marca::Ninguna`, "ns" is written to the XML but takes no field in the original string.
    raiz.Agregar(u"ns"_s, u"x"_s, Marca::Ninguna);
    // The U+0001 is dropped from both outputs. The original string then collapses the blanks to
    // "uno dos", while the XML keeps " uno  dos ".
    raiz.Agregar(u"a"_s, u" uno  dos\u0001 "_s);
    raiz.AgregarSi(false, u"b"_s, u"no"_s, Marca::Requerido);
    raiz.AgregarSi(false, u"c"_s, u"no"_s, Marca::Opcional);
    // The condition holds, so "d" is written to the XML as `d=""` even though its value is empty.
    raiz.AgregarSi(true, u"d"_s, QString(), Marca::Opcional);
    ArbolCfdi::Elemento &h = raiz.Hijo(u"h"_s, u"\t"_s);
    h.Agregar(u"e"_s, u"<&\"'>"_s);
    raiz.Agregar(u"t"_s, u"total"_s);
    // Setting `trasHijo` to 0 moves "t" after child 0 in the original string, so "total" follows
    // h's value there, while the XML still lists t among r's attributes.
    raiz.atributos.last().trasHijo = 0;
    QCOMPARE(ArbolCfdi::CadenaOriginal(raiz), u"||uno dos|||<&\"'>|total||"_s);
    // The expected XML uses CRLF line ends, indents the child with a tab and self-closes the empty
    // element.
    QCOMPARE(ArbolCfdi::TextoXml(raiz),
             u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
             "<r ns=\"x\" a=\" uno  dos \" d=\"\" t=\"total\">\r\n"
             "\t<h e=\"&lt;&amp;&quot;&apos;&gt;\"/>\r\n"
             "</r>\r\n"_s);
}

void tst_TextoCfdi::guardarXMLUTF8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString temporal = dir.filePath(u"A125Temp.xml"_s);
    const QString final = dir.filePath(u"A125.xml"_s);
    {
        // Both files close when this block ends, so their bytes are on disk before
        // `GuardarXMLUTF8` reads them.
        QFile f(temporal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The single Latin-1 byte 0xF1 (ñ) must come out as C3 B1. A bare LF is kept, a bare CR
        // becomes CRLF, a final CRLF is appended and a UTF-8 byte order mark is prepended.
        f.write("uno\xF1\r\ndos\nx\rtres");
        QFile v(final);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("viejo");
    }
    QString error;
    QVERIFY2(Mod_ArchivoXML_33::GuardarXMLUTF8(temporal, final, &error), qPrintable(error));
    QVERIFY(!QFile::exists(temporal));
    QFile f(final);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBFuno\xC3\xB1\r\ndos\nx\r\ntres\r\n"));
    // A temporary file that is not there leaves the final one as it was.
    QVERIFY(!Mod_ArchivoXML_33::GuardarXMLUTF8(temporal, final, &error));
    // 23 is the size of the first result (3 mark + 3 + 2 + 2 + 3 + 1 + 1 + 2 + 4 + 2 bytes), so
    // the failed second call left the file untouched.
    QCOMPARE(QFileInfo(final).size(), qint64(23));
}

KANTELO_PRUEBA(tst_TextoCfdi)
#include "tst_TextoCfdi.moc"
