/*
 * Feeds small XML documents to EscanerXml and compares the events it reports, which Eventos
 * flattens to one line, with what is expected. The first rows cover what the reader accepts. The
 * rest end in Desconocido, and the events given before the stop stay in the line, so the point
 * where the reader stopped is checked too.
 */
#include "Pruebas.h"

#include "satcatalogs/EscanerXml.h"

#include <QTest>

namespace {

// The events of a document in one line: "<name r=…" for a start tag (with
// its r and t attributes when present), ">name" for an end tag, the text
// resolved in quotes, "$" for its end, "?" where the reader stopped.
QByteArray Eventos(const QByteArray &documento)
{
    // Siguiente is called until FinDocumento or Desconocido; both end the line, so a reader that
    // has stopped is never asked for more.
    EscanerXml xml(documento);
    QByteArrayList eventos;
    for (;;) {
        switch (xml.Siguiente()) {
        case EscanerXml::Evento::Inicio: {
            QByteArray inicio = "<" + xml.Nombre().toByteArray();
            // Only unprefixed r and t are shown: in the "hoja" row, the row's r:x and the root's
            // xmlns attributes do not appear.
            for (const char *nombre : {"r", "t"})
                if (const auto valor = xml.Atributo(nombre))
                    inicio += QByteArray(" ") + nombre + "=" + valor->toByteArray();
            eventos << inicio;
            break;
        }
        case EscanerXml::Evento::Fin:
            eventos << ">" + xml.Nombre().toByteArray();
            break;
        case EscanerXml::Evento::Texto: {
            QByteArray texto;
            // Resolver expands the references in the text; attribute values are shown unresolved,
            // as t= in the "referencias" row shows.
            EscanerXml::Resolver(xml.Texto(), texto);
            eventos << "\"" + texto + "\"";
            break;
        }
        case EscanerXml::Evento::FinDocumento:
            eventos << "$";
            return eventos.join(' ');
        case EscanerXml::Evento::Desconocido:
            eventos << "?";
            return eventos.join(' ');
        }
    }
}

} // namespace

// The plain XML reader the workbook's large parts go through: what it
// reads of the forms spreadsheet programs write, and where it stops for
// everything it leaves to QXmlStreamReader, which must then decide.
class tst_EscanerXml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eventos_data();
    void eventos();
};

void tst_EscanerXml::eventos_data()
{
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<QByteArray>("eventos");
    const QByteArray declaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // The declaration with standalone, the CRLF after it and the namespace declarations all pass
    // without events.
    QTest::newRow("hoja") << declaracion + "<w xmlns=\"u\" xmlns:r=\"v\"><row r=\"1\" r:x=\"2\"><c r=\"A1\" t=\"s\">"
                                           "<v>0</v></c><c r=\"B1\"/></row></w>"
                          << QByteArray("<w <row r=1 <c r=A1 t=s <v \"0\" >v >c <c r=B1 >c >row >w $");
    // The text's five references resolve to "'>ñ, which inside the surrounding quotes reads
    // ""'>ñ".
    QTest::newRow("referencias") << QByteArray("<a t='&lt;&amp;&#x41;'>&quot;&apos;&gt;&#241;</a>")
                                 << QByteArray("<a t=&lt;&amp;&#x41; \"\"'>ñ\" >a $");
    // Prefixes are dropped from names: x:row is reported as row.
    QTest::newRow("prefijo de la fila")
        << QByteArray("<w><x:row xmlns:x=\"u\"><x:c/></x:row></w>") << QByteArray("<w <row <c >c >row >w $");
    // A leading UTF-8 byte-order mark, comments and processing instructions give no events, but a
    // comment splits the text, so x and y come as two events.
    QTest::newRow("comentarios, instrucciones y blancos")
        << QByteArray("\xEF\xBB\xBF<!-- a --><?pi b?>\n<a>x<!-- c -->y<?pi?></a>\n<!-- d -->")
        << QByteArray("<a \"x\" \"y\" >a $");
    QTest::newRow("cierre con blancos") << QByteArray("<a><b></b ></a  >") << QByteArray("<a <b >b >a $");

    // Where it stops.
    QTest::newRow("otra codificación") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>")
                                       << QByteArray("?");
    // The length is given because the bytes hold NULs, which would end a plain C string.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0a\0/\0>\0", 10) << QByteArray("?");
    QTest::newRow("DOCTYPE") << QByteArray("<!DOCTYPE a><a/>") << QByteArray("?");
    // Events read before a stop stay in the line: a is reported before the reader stops at CDATA.
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x]]></a>") << QByteArray("<a ?");
    QTest::newRow("entidad desconocida") << QByteArray("<a>&nbsp;</a>") << QByteArray("<a ?");
    QTest::newRow("referencia a un carácter prohibido") << QByteArray("<a>&#1;</a>") << QByteArray("<a ?");
    QTest::newRow("retorno de carro en el texto") << QByteArray("<a>x\r\ny</a>") << QByteArray("<a ?");
    QTest::newRow("salto de línea en un atributo") << QByteArray("<a t=\"x\ny\"/>") << QByteArray("?");
    QTest::newRow("carácter de control") << QByteArray("<a>\x01</a>") << QByteArray("<a ?");
    QTest::newRow("UTF-8 roto") << QByteArray("<a>\xC3(</a>") << QByteArray("<a ?");
    QTest::newRow("UTF-8 demasiado largo") << QByteArray("<a>\xC0\xAF</a>") << QByteArray("<a ?");
    QTest::newRow("U+FFFF") << QByteArray("<a>\xEF\xBF\xBF</a>") << QByteArray("<a ?");
    QTest::newRow("]]> en el texto") << QByteArray("<a>]]></a>") << QByteArray("<a ?");
    // Nesting is checked: </a> while b is open stops the reader after both starts.
    QTest::newRow("etiquetas cruzadas") << QByteArray("<a><b></a></b>") << QByteArray("<a <b ?");
    QTest::newRow("prefijo sin declarar") << QByteArray("<a><y:b/></a>") << QByteArray("<a ?");
    // A prefix declared on b is gone once b ends, so y:c has none.
    QTest::newRow("prefijo fuera de su alcance")
        << QByteArray("<a><b xmlns:y=\"u\"/><y:c/></a>") << QByteArray("<a <b >b ?");
    QTest::newRow("atributo repetido") << QByteArray("<a t=\"1\" t=\"2\"/>") << QByteArray("?");
    QTest::newRow("atributos sin blanco") << QByteArray("<a t=\"1\"r=\"2\"/>") << QByteArray("?");
    QTest::newRow("comentario con --") << QByteArray("<a><!-- x -- y --></a>") << QByteArray("<a ?");
    // Only one root is allowed, with nothing but comments, instructions and blanks after it.
    QTest::newRow("segunda raíz") << QByteArray("<a/><b/>") << QByteArray("<a >a ?");
    QTest::newRow("texto fuera de la raíz") << QByteArray("<a/>x") << QByteArray("<a >a ?");
    // A document that ends inside an element stops the reader instead of ending.
    QTest::newRow("cortado") << QByteArray("<a><b>x") << QByteArray("<a <b \"x\" ?");
    // An empty document stops at once, with no FinDocumento.
    QTest::newRow("vacío") << QByteArray() << QByteArray("?");
    QTest::newRow("nombre con dos prefijos") << QByteArray("<a:b:c/>") << QByteArray("?");
}

void tst_EscanerXml::eventos()
{
    QFETCH(QByteArray, documento);
    QFETCH(QByteArray, eventos);
    QCOMPARE(Eventos(documento), eventos);
}

KANTELO_PRUEBA(tst_EscanerXml)
#include "tst_EscanerXml.moc"
