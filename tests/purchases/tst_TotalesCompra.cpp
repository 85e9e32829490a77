/*
 * Checks ModCompras::CalcularTotales on purchase lines given as "amount IVA IEPS ISR". Each row's
 * text is parsed into LineaCompra entries, the totals are computed with or without taxes, and the
 * result is compared as "subtotal IVA IEPS ISR total" in normalized decimal text.
 */
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "purchases/ModCompras.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModCompras;

class tst_TotalesCompra : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totales_data();
    void totales();
};

void tst_TotalesCompra::totales_data()
{
    QTest::addColumn<QStringList>("lineas"); // "amount IVA IEPS ISR"
    QTest::addColumn<bool>("conImpuestos");
    QTest::addColumn<QString>("totales");    // "subtotal IVA IEPS ISR total"
    QTest::newRow("sin lineas") << QStringList{} << true << u"0 0 0 0 0"_s;
    QTest::newRow("250 al 16 suma 40") << QStringList{u"250 16 0 0"_s} << true << u"250 40 0 0 290"_s;
    QTest::newRow("sin impuestos el total es el subtotal")
        << QStringList{u"250 16 26.5 1.25"_s} << false << u"250 0 0 0 250"_s;
    // 100 at 16 gives 16 and 50 at 16 gives 8, so IVA is 24. IEPS 26.5 and ISR 1.25 on the 100 add
    // on, so the total is 150+24+26.5+1.25=201.75. ISR is added to the total here.
    QTest::newRow("los tres impuestos se suman al total")
        << QStringList{u"100 16 26.5 1.25"_s, u"50 16 0 0"_s} << true << u"150 24 26.5 1.25 201.75"_s;
    // The subtotal is rounded to 1.23, but the total is built from the unrounded 1.2345.
    QTest::newRow("el subtotal se redondea, el total parte de 1.2345")
        << QStringList{u"1.2345 0 0 0"_s} << true << u"1.23 0 0 0 1.2345"_s;
    QTest::newRow("una tasa negativa no suma") << QStringList{u"100 -16 0 0"_s} << true << u"100 0 0 0 100"_s;
}

void tst_TotalesCompra::totales()
{
    QFETCH(QStringList, lineas);
    QFETCH(bool, conImpuestos);
    QFETCH(QString, totales);
    QList<LineaCompra> partidas;
    for (const QString &l : std::as_const(lineas)) {
        const QStringList c = l.split(u' ');
        LineaCompra p;
        p.importe = Decimal::Leer(c.at(0));
        // The three rates go in IVA, IEPS, ISR order, matching the order of the columns read back.
        p.tasas = {Decimal::Leer(c.at(1)), Decimal::Leer(c.at(2)), Decimal::Leer(c.at(3))};
        partidas.append(p);
    }
    const Totales t = CalcularTotales(partidas, conImpuestos);
    QStringList vistos;
    // Each value is compared through Normalizado, so the expected text such as "40" carries no
    // fixed number of decimals.
    for (const Decimal &d : {t.subtotal, t.iva, t.ieps, t.isr, t.total})
        vistos << d.Normalizado().Texto();
    QCOMPARE(vistos.join(u' '), totales);
}

KANTELO_PRUEBA(tst_TotalesCompra)
#include "tst_TotalesCompra.moc"
