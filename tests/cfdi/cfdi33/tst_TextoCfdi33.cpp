#include "Pruebas.h"

#include "cfdi/cfdi33/ARCHIVOXML.h"
#include "cfdi/cfdi33/AddendaCfdi.h"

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
