/*
 * Checks how TotalesCfdi summarises a document's stored tax rows and how it decides that a
 * currency value means euros. Filas turns pipe-separated strings into a FilasInforme, and resumen
 * passes it to Resumir along with the catalog of known taxes. Impreso then turns the summary's
 * per-tax flags and amounts into text lines, and the test compares those lines with the expected
 * ones. The euro test feeds raw QVariant currency values to EsEuro.
 */
#include "Pruebas.h"

#include "printouts/cfdi40/TotalesCfdi.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "Traslado|IVA|Tasa|16": a stored tax row.
FilasInforme Filas(const QStringList &filas)
{
    FilasInforme t;
    // The columns follow the order of the four pipe-separated fields in each row string: kind,
    // tax, factor type, amount.
    t.columnas = {u"RETENCIONOTRASLADO"_s, u"IMPUESTO"_s, u"TIPOFACTOR"_s, u"IMPORTE"_s};
    for (const QString &f : filas) {
        QVariantList valores;
        for (const QString &v : f.split(u'|'))
            valores << (v == u"NULL" ? QVariant() : QVariant(v));
        t.filas << valores;
    }
    return t;
}

// What prints: "IVA 16.00" for a transferred row, "IVA ret 4.00", "IVA exento".
QStringList Impreso(const TotalesCfdi::Resumen &r)
{
    // The expected strings hold only if the summary's arrays are indexed IVA, IEPS, ISR, the same
    // order as these names.
    const QStringList nombres = {u"IVA"_s, u"IEPS"_s, u"ISR"_s};
    QStringList s;
    // Each tax gives up to three lines, always in the order transferred, withheld, exempt.
    for (int i = 0; i < TotalesCfdi::Impuestos; ++i) {
        if (r.traslado[i])
            s << nombres[i] + u" "_s + r.trasladado[i].ConEscala(2).Texto();
        if (r.retencion[i])
            s << nombres[i] + u" ret "_s + r.retenido[i].ConEscala(2).Texto();
        if (r.exento[i])
            s << nombres[i] + u" exento"_s;
    }
    return s;
}

} // namespace

class tst_TotalesCfdi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resumen_data();
    void resumen();
    void euro_data();
    void euro();
};
KANTELO_PRUEBA(tst_TotalesCfdi)

void tst_TotalesCfdi::resumen_data()
{
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<QStringList>("impreso");
    QTest::newRow("IVA 16") << QStringList{u"Traslado|IVA|Tasa|16"_s} << QStringList{u"IVA 16.00"_s};
    // The 16 and 0 rates of one tax are added into a single line: 16 + 0 prints as 16.00.
    QTest::newRow("IVA 16 y 0") << QStringList{u"Traslado|IVA|Tasa|16"_s, u"Traslado|IVA|Tasa|0"_s}
                                << QStringList{u"IVA 16.00"_s};
    QTest::newRow("solo IVA 0") << QStringList{u"Traslado|IVA|Tasa|0"_s} << QStringList{u"IVA 0.00"_s};
    QTest::newRow("solo exento") << QStringList{u"Traslado|IVA|Exento|NULL"_s}
                                 << QStringList{u"IVA exento"_s};
    QTest::newRow("ninguno") << QStringList() << QStringList();
    QTest::newRow("IVA e ISR retenidos")
        << QStringList{u"Traslado|IVA|Tasa|16"_s, u"Retencion|IVA|Tasa|10.67"_s, u"Retencion|ISR|Tasa|10"_s}
        << QStringList{u"IVA 16.00"_s, u"IVA ret 10.67"_s, u"ISR ret 10.00"_s};
    QTest::newRow("ISR retenido en cero")
        << QStringList{u"Retencion|ISR|Tasa|0"_s} << QStringList{u"ISR ret 0.00"_s};
    QTest::newRow("impuesto desconocido") << QStringList{u"Traslado|ISH|Tasa|3"_s} << QStringList();
    // A tax named by its name and by its catalog code adds into one line whatever its factor type:
    // IEPS 8 + 003 Cuota 2.5 = 10.50, and ISR 5 + 001 5 = 10.00.
    QTest::newRow("por nombre y por clave")
        << QStringList{u"Traslado|IEPS|Tasa|8"_s, u"Traslado|003|Cuota|2.5"_s, u"Retencion|ISR|Tasa|5"_s,
                       u"Retencion|001|Tasa|5"_s}
        << QStringList{u"IEPS 10.50"_s, u"ISR ret 10.00"_s};
    // A row whose factor type is null is counted nowhere, not even as exempt.
    QTest::newRow("factor nulo") << QStringList{u"Traslado|IVA|NULL|16"_s} << QStringList();
}

// The rows a summary prints and their amounts: a zero rate shows, an
// exempt tax shows without amount, a tax the catalog lacks counts nowhere.
void tst_TotalesCfdi::resumen()
{
    QFETCH(QStringList, filas);
    QFETCH(QStringList, impreso);
    const FilasInforme impuestos = Filas(filas);
    // Each catalog code is listed beside its name, so a row can name its tax either way.
    const QStringList conocidos = {u"001"_s, u"ISR"_s, u"002"_s, u"IVA"_s, u"003"_s, u"IEPS"_s};
    QCOMPARE(Impreso(TotalesCfdi::Resumir(&impuestos, conocidos)), impreso);
}

void tst_TotalesCfdi::euro_data()
{
    QTest::addColumn<QVariant>("moneda");
    QTest::addColumn<bool>("euro");
    // The check is case-sensitive: "E", "EUR", "EUROS" and " Euro " count, "euro" does not, and
    // blanks around the value are ignored.
    QTest::newRow("E") << QVariant(u"E"_s) << true;
    QTest::newRow("Euro entre blancos") << QVariant(u" Euro "_s) << true;
    QTest::newRow("EUROS") << QVariant(u"EUROS"_s) << true;
    QTest::newRow("EUR") << QVariant(u"EUR"_s) << true;
    QTest::newRow("euro") << QVariant(u"euro"_s) << false;
    QTest::newRow("MXN") << QVariant(u"MXN"_s) << false;
    QTest::newRow("nula") << QVariant() << false;
}

// One euro rule for every printed CFDI.
void tst_TotalesCfdi::euro()
{
    QFETCH(QVariant, moneda);
    QFETCH(bool, euro);
    QCOMPARE(TotalesCfdi::EsEuro(moneda), euro);
}

#include "tst_TotalesCfdi.moc"
