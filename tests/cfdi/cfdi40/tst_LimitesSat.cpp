/*
 * Checks LimitesSat against cases worked by hand. DeProducto takes two decimal texts and a count
 * of places and returns a lower and an upper bound for their product. Revisar parses a CFDI 4.0
 * document, counts its concepts and transfers, and lists each amount that falls outside its bound
 * as a message. The anonymous Cfdi helper builds the documents that Revisar reads, each with
 * exactly one concept.
 */
#include "LimitesSat.h"
#include "Pruebas.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One concept of a CFDI 4.0 with the attributes given and, when 'traslado'
// holds them, one transfer.
QByteArray Cfdi(const QString &concepto, const QString &traslado = {})
{
    // Every concept is identified as A1, which is where the "(A1)" in the expected messages comes
    // from.
    QString k = u"<cfdi:Concepto NoIdentificacion=\"A1\" "_s + concepto + u'>';
    if (!traslado.isEmpty())
        k += u"<cfdi:Impuestos><cfdi:Traslados><cfdi:Traslado "_s + traslado +
             u"/></cfdi:Traslados></cfdi:Impuestos>"_s;
    k += u"</cfdi:Concepto>"_s;
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            u"<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" Version=\"4.0\">"
            u"<cfdi:Conceptos>"_s +
            k + u"</cfdi:Conceptos></cfdi:Comprobante>"_s)
        .toUtf8();
}

} // namespace

// The authority's limits as the CFDI tests apply them: a product's range
// from the half units of its factors, the lower end truncated and the
// upper rounded up; a concept, its transfer's base and amount held to
// them, and what lies outside named.
class tst_LimitesSat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void producto_data();
    void producto();
    void revisar_data();
    void revisar();
};
KANTELO_PRUEBA(tst_LimitesSat)

void tst_LimitesSat::producto_data()
{
    // Each factor's half unit comes from the decimals written in its own text. Worked at six
    // places: 3.14159 × 118.99 = 373.8177941, and the half units add about 0.0000611 to it or take
    // that much away. That gives 373.8177330, truncated to 373.817733, and 373.8178552, rounded up
    // to 373.817856.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("inferior");
    QTest::addColumn<QString>("superior");
    // The quantity 3.141593 stored as 3.14159 at the price 118.99.
    QTest::newRow("a seis decimales") << u"3.141590"_s << u"118.990000"_s << 6 << u"373.817733"_s
                                      << u"373.817856"_s;
    // This is the same product at two places: 373.8177330 truncates to 373.81 and 373.8178552
    // rounds up to 373.82.
    QTest::newRow("a los de la moneda") << u"3.141590"_s << u"118.990000"_s << 2 << u"373.81"_s << u"373.82"_s;
    // The half unit of 0.000000 times about 1000000 is about 0.5 either way. The negative end
    // truncates to -0.50, and 0.50000000000025 rounds up to 0.51.
    QTest::newRow("cantidad perdida al redondear") << u"0.000000"_s << u"1000000.000000"_s << 2 << u"-0.50"_s
                                                   << u"0.51"_s;
    QTest::newRow("las más pequeñas") << u"0.000001"_s << u"999999.999999"_s << 2 << u"0.49"_s << u"1.50"_s;
    // "7" has no decimals, so its half unit is 0.5. That gives 6.5 × 0.5555545 ≈ 3.6111, truncated
    // to 3.61, and 7.5 × 0.5555555 ≈ 4.1667, rounded up to 4.17.
    QTest::newRow("sin decimales") << u"7"_s << u"0.555555"_s << 2 << u"3.61"_s << u"4.17"_s;
    QTest::newRow("un millón") << u"1000000.000000"_s << u"0.555600"_s << 2 << u"555599.49"_s << u"555600.51"_s;
}

void tst_LimitesSat::producto()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimales);
    QFETCH(QString, inferior);
    QFETCH(QString, superior);
    // Texto gives the bound at the requested decimals, so the expected text carries exactly that
    // many places.
    const LimitesSat::Limites l = LimitesSat::DeProducto(a, b, decimales);
    QCOMPARE(l.inferior.Texto(), inferior);
    QCOMPARE(l.superior.Texto(), superior);
}

void tst_LimitesSat::revisar_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<int>("impuestos");
    QTest::addColumn<QStringList>("fuera");
    const QString iva = u"Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\""_s;
    // The base is 373.818151 − 37.381815 = 336.436336, and 16 % of it is 53.82981376, which is
    // held as 53.829814. Every value fits, so nothing is listed and one tax is counted.
    QTest::newRow("dentro")
        << Cfdi(u"Cantidad=\"3.141593\" ValorUnitario=\"118.990000\" Importe=\"373.818151\" Descuento=\"37.381815\""_s,
                u"Base=\"336.436336\" Importe=\"53.829814\" "_s + iva)
        << 6 << 1 << QStringList();
    QTest::newRow("el importe de antes, a seis")
        << Cfdi(u"Cantidad=\"3.141590\" ValorUnitario=\"118.990000\" Importe=\"373.818200\""_s) << 6 << 0
        << QStringList{u"Concepto 1 (A1) Importe = 373.818200 fuera de [373.817733, 373.817856]"_s};
    // The amount is checked against the product range from the row above, and the message prints
    // that range at its two places.
    QTest::newRow("cantidad perdida")
        << Cfdi(u"Cantidad=\"0.000000\" ValorUnitario=\"1000000.000000\" Importe=\"1.000000\""_s) << 2 << 0
        << QStringList{u"Concepto 1 (A1) Importe = 1.000000 fuera de [-0.50, 0.51]"_s};
    // The expected base is 100.00 − 10.00 = 90.00, held to 90 ± 0.01 at two places, so a base of
    // 100.00 is named.
    QTest::newRow("base que no es el importe menos el descuento")
        << Cfdi(u"Cantidad=\"1\" ValorUnitario=\"100\" Importe=\"100.00\" Descuento=\"10.00\""_s,
                u"Base=\"100.00\" Importe=\"16.00\" "_s + iva)
        << 2 << 1
        << QStringList{u"Concepto 1 (A1) Traslado 002 Base = 100.00 fuera de [89.99, 90.01]"_s};
    // An exempt transfer carries no rate or amount, so only its base is checked, and it still
    // counts as one tax.
    QTest::newRow("exento: sólo su base")
        << Cfdi(u"Cantidad=\"2\" ValorUnitario=\"0.5\" Importe=\"1\""_s,
                u"Base=\"1\" Impuesto=\"002\" TipoFactor=\"Exento\""_s)
        << 2 << 1 << QStringList();
    QTest::newRow("descuento mayor")
        << Cfdi(u"Cantidad=\"1\" ValorUnitario=\"5\" Importe=\"5\" Descuento=\"6\""_s) << 2 << 0
        << QStringList{u"Concepto 1 (A1) Descuento 6 mayor que su Importe 5"_s};
}

void tst_LimitesSat::revisar()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, decimales);
    QFETCH(int, impuestos);
    QFETCH(QStringList, fuera);
    const LimitesSat::Revision r = LimitesSat::Revisar(xml, decimales);
    // Cfdi always builds a single concept, so every row expects one.
    QCOMPARE(r.conceptos, 1);
    QCOMPARE(r.impuestos, impuestos);
    QCOMPARE(r.fuera, fuera);
}

#include "tst_LimitesSat.moc"
