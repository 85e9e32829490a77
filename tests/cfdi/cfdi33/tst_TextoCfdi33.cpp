#include "Pruebas.h"

#include "cfdi/cfdi33/ARCHIVOXML.h"
#include "cfdi/cfdi33/AddendaCfdi.h"
#include "cfdi/cfdi33/Cfdi33.h"

#include <QTest>

using namespace Qt::StringLiterals;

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
};

void tst_TextoCfdi33::escaparTextoXML_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("escapado");
    QTest::newRow("los cinco signos, & primero")
        << u"&amp; < > \" '"_s << u"&amp;amp; &lt; &gt; &quot; &apos;"_s;
    QTest::newRow("Ñ a ñ, acentos intactos") << u"AÑO Ñandú ñ é"_s << u"AñO ñandú ñ é"_s;
    QTest::newRow("vacío") << QString() << QString();
}

void tst_TextoCfdi33::escaparTextoXML()
{
    QFETCH(QString, texto);
    QFETCH(QString, escapado);
    QCOMPARE(ARCHIVOXML::EscaparTextoXML(texto), escapado);
}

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
    QTest::newRow("con prefijo") << u"cfdi:Otro"_s << false;
    QTest::newRow("entidad escapada") << u"A&amp;B"_s << false;
    QTest::newRow("cierra la etiqueta") << u"a/"_s << false;
    QTest::newRow("atributo colado") << u"a x=&quot;1&quot;"_s << false;
}

void tst_TextoCfdi33::nombreXml()
{
    QFETCH(QString, nombre);
    QFETCH(bool, valido);
    QCOMPARE(AddendaCfdi::EsNombreXml(nombre), valido);
}

KANTELO_PRUEBA(tst_TextoCfdi33)
#include "tst_TextoCfdi33.moc"

void tst_TextoCfdi33::numero_data()
{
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
    QTest::newRow("seis: séptimo decimal redondeado") << QVariant(u"2.6750005"_s) << seis << u"2.675001"_s;
    QTest::newRow("seis: diminuto negativo") << QVariant(u"-0.0000004"_s) << seis << u"0.000000"_s;
    QTest::newRow("seis: doble") << QVariant(0.1) << seis << u"0.100000"_s;
    QTest::newRow("seis: muchos enteros")
        << QVariant(u"123456789012.123456"_s) << seis << u"123456789012.123456"_s;
    QTest::newRow("tasa") << QVariant(u"0.16"_s) << tasa << u"0.160000"_s;
    QTest::newRow("tasa: entero largo") << QVariant(u"1234.5"_s) << tasa << u"1234.500000"_s;
    QTest::newRow("dos: redondea lejos del cero") << QVariant(u"2.675"_s) << dos << u"2.68"_s;
    QTest::newRow("dos: menos de medio centavo negativo") << QVariant(u"-0.001"_s) << dos << u"-0.00"_s;
    QTest::newRow("sin decimales") << QVariant(u"19.5"_s) << u"#################0"_s << u"20"_s;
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
