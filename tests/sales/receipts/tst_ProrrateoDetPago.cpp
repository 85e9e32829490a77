/*
 * Exercises how a related document's taxes follow the amount paid on it. The calls under test are
 * ProrratearImpuestosDR on a list of rows and on a grid, AplicarBaseImpuestosDR, and the refusals
 * of ValidarDetPago. Each row is a ten-cell QStringList read through ColDetImpuesto indices.
 * Prorating depends on the global TotalFacturaDR, which each case sets. ProrratearImpuestosDR
 * returns the value the base box gets, and the tests check both that value and each row's base and
 * amount as shown text.
 */
#include "Pruebas.h"

#include "sales/receipts/ImpuestosDetPago.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;

namespace {

// A row of the related document's tax grid: kind, base, tax, factor, rate,
// amount, two hidden columns, the invoice's base and total.
QStringList Renglon(const QString &tipo, const QString &tasa, const QString &baseFactura,
                    const QString &base = u"$1.000000"_s)
{
    // The amount cell is $0.160000 whatever the rate, so an untouched row reads "$1.000000 /
    // $0.160000" in the expectations.
    return {tipo,           base,      u"002"_s,  u"Tasa"_s,   tasa,
            u"$0.160000"_s, QString(), QString(), baseFactura, QString()};
}

// Base and amount of each row, as the grid shows them.
QStringList BasesEImportes(const RenglonesImpuestoDR &renglones)
{
    QStringList celdas;
    for (const QStringList &r : renglones)
        celdas << r.at(ColDetImpuesto::Base) + u" / "_s + r.at(ColDetImpuesto::Importe);
    return celdas;
}

} // namespace

// How a related document's taxes follow the amount paid on it, and what
// "Aceptar" of its window refuses.
class tst_ProrrateoDetPago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without this reset, a total set by one case would carry into the next and change the cases
    // that expect no invoice total.
    void cleanup() { TotalFacturaDR = Decimal(); }

    void prorratear_data();
    void prorratear();
    void prorratearEnElGrid();
    void aplicarBase();
    void validar_data();
    void validar();
};

void tst_ProrrateoDetPago::prorratear_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("pagado");
    QTest::addColumn<RenglonesImpuestoDR>("renglones");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("base"); // what the base box gets

    const RenglonesImpuestoDR iva{Renglon(u"Traslado"_s, u"0.160000"_s, u"1000"_s)};
    // A 1160 total with 580 paid gives a proportion of 0.5, so the invoice base 1000 becomes 500
    // and its amount 500 × 0.16 = 80. The box gets 580 ÷ 1.16 = 500.
    QTest::newRow("la mitad de 1,160")
        << u"1160"_s << u"580"_s << iva << QStringList{u"$500.000000 / $80.000000"_s} << u"500"_s;
    // 333.33 ÷ 1160 to 12 decimals is 0.287353448276: the cells keep six of
    // the exact products.
    QTest::newRow("un pago que no divide exacto")
        << u"1160"_s << u"333.33"_s << iva << QStringList{u"$287.353448 / $45.976552"_s} << u"287.353448"_s;
    // A zero invoice total leaves every cell as it was, yet the box still gets 580 ÷ 1.16 = 500.
    QTest::newRow("sin total de la factura")
        << u"0"_s << u"580"_s << iva << QStringList{u"$1.000000 / $0.160000"_s} << u"500"_s;
    // A blank invoice base keeps that row unchanged, while the returned base is worked out as
    // before.
    QTest::newRow("renglón sin base de la factura")
        << u"1160"_s << u"580"_s << RenglonesImpuestoDR{Renglon(u"Traslado"_s, u"0.160000"_s, u"  "_s)}
        << QStringList{u"$1.000000 / $0.160000"_s} << u"500"_s;
    // The lowercase row is neither prorated nor added to the divisor, so the box gets the whole
    // 580.
    QTest::newRow("traslado en minúsculas")
        << u"1160"_s << u"580"_s << RenglonesImpuestoDR{Renglon(u"traslado"_s, u"0.160000"_s, u"1000"_s)}
        << QStringList{u"$1.000000 / $0.160000"_s} << u"580"_s;
    QTest::newRow("solo IVA: la base del pago")
        << u"0"_s << u"116"_s << iva << QStringList{u"$1.000000 / $0.160000"_s} << u"100"_s;
    // Transfers add their rate to the divisor and withholdings subtract it: 580 ÷ (1 + 0.16 −
    // 0.10) = 580 ÷ 1.06 = 547.169811. Each row still gets half of its 1000 base.
    QTest::newRow("traslado y retención")
        << u"1160"_s << u"580"_s
        << RenglonesImpuestoDR{Renglon(u"Traslado"_s, u"0.160000"_s, u"1000"_s),
                               Renglon(u"Retencion"_s, u"0.100000"_s, u"1000"_s)}
        << QStringList{u"$500.000000 / $80.000000"_s, u"$500.000000 / $50.000000"_s} << u"547.169811"_s;
    // A withholding rate of 1 brings the divisor to 1 − 1 = 0, and the paid 50 comes back
    // undivided.
    QTest::newRow("retenciones que no dejan divisor")
        << u"0"_s << u"50"_s << RenglonesImpuestoDR{Renglon(u"Retencion"_s, u"1.000000"_s, QString())}
        << QStringList{u"$1.000000 / $0.160000"_s} << u"50"_s;
    // A row of ten null cells stays blank and the divisor stays 1, so the box gets the paid 500.
    QTest::newRow("sin impuestos") << u"1160"_s << u"500"_s << RenglonesImpuestoDR{QStringList(10)}
                                   << QStringList{u" / "_s} << u"500"_s;
}

void tst_ProrrateoDetPago::prorratear()
{
    QFETCH(QString, total);
    QFETCH(QString, pagado);
    QFETCH(RenglonesImpuestoDR, renglones);
    QFETCH(QStringList, esperados);
    QFETCH(QString, base);
    TotalFacturaDR = Decimal::Leer(total);
    // The rows are changed in place, so they are compared after the returned base.
    QCOMPARE(ProrratearImpuestosDR(Decimal::Leer(pagado), renglones), Decimal::Leer(base));
    QCOMPARE(BasesEImportes(renglones), esperados);
}

// The grid's overload reads and writes the widget's rows, the hidden ones
// too.
void tst_ProrrateoDetPago::prorratearEnElGrid()
{
    QTableWidget grid(0, ColDetImpuesto::Columnas);
    // The second row has no invoice base, so only the first is prorated. Its 0.08 rate still joins
    // the divisor: 580 ÷ (1 + 0.16 + 0.08) = 580 ÷ 1.24 = 467.741935.
    PonerRenglonesDetImpuestos(&grid, {Renglon(u"Traslado"_s, u"0.160000"_s, u"1000"_s),
                                       Renglon(u"Traslado"_s, u"0.080000"_s, QString(), u"$20.000000"_s)});
    // Hiding the invoice base column must not keep the overload from reading it.
    grid.setColumnHidden(ColDetImpuesto::BaseFactura, true);
    TotalFacturaDR = Decimal(1160);
    QCOMPARE(ProrratearImpuestosDR(Decimal(580), &grid), Decimal::Leer(u"467.741935"_s));
    QCOMPARE(BasesEImportes(RenglonesDetImpuestos(&grid)),
             (QStringList{u"$500.000000 / $80.000000"_s, u"$20.000000 / $0.160000"_s}));
    // Writing the rows back neither adds nor removes grid rows.
    QCOMPARE(grid.rowCount(), 2);
}

void tst_ProrrateoDetPago::aplicarBase()
{
    RenglonesImpuestoDR renglones{Renglon(u"traslado"_s, u"0.160000"_s, u"1000"_s),
                                  Renglon(u"Retencion"_s, u"Rango"_s, QString())};
    // The base goes into each row with content, whatever the case of its kind, and each amount is
    // base × rate: 100.5 × 0.16 = 16.08. A rate that is not a number gives 0.
    AplicarBaseImpuestosDR(Decimal::Leer(u"100.5"_s), renglones);
    QCOMPARE(BasesEImportes(renglones),
             (QStringList{u"$100.500000 / $16.080000"_s, u"$100.500000 / $0.000000"_s}));

    // A row of empty cells gets neither a base nor an amount.
    RenglonesImpuestoDR vacio{QStringList(10)};
    AplicarBaseImpuestosDR(Decimal(100), vacio);
    QCOMPARE(vacio, RenglonesImpuestoDR{QStringList(10)});
}

void tst_ProrrateoDetPago::validar_data()
{
    QTest::addColumn<QString>("parcialidad");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QStringList>("importes"); // previous, paid, unpaid
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<bool>("sinImpuestos");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");

    const QString ppd = MetodoPPD;
    const QString pue = u"PUE - Pago en una sola exhibición"_s;
    const QString objeto = u"02 - Sí objeto de impuesto."_s;
    const QStringList bien{u"100"_s, u"30"_s, u"70"_s};
    const QString parcialidad = u"La Parcialidad debe ser diferente a Cero,"_s;
    // Empty text, letters, zero, negatives, fractions and 1000 are all refused, each naming the
    // partial payment box, while 2 passes.
    for (const char *mala : {"", "abc", "0", "-1", "1.5", "1000"})
        QTest::newRow(qPrintable(u"parcialidad \""_s + QString::fromLatin1(mala) + u'"'))
            << QString::fromLatin1(mala) << pue << bien << objeto << false << parcialidad
            << u"txtNumParcialidad"_s;
    QTest::newRow("parcialidad 2") << u"2"_s << ppd << bien << objeto << false << QString() << QString();
    QTest::newRow("PPD saldo anterior 0")
        << u"2"_s << ppd << QStringList{u"0"_s, u"30"_s, u"-30"_s} << objeto << false
        << u"El Importe Saldo Anterior debe ser mayor a cero."_s << u"TDBImpSaldoAnt"_s;
    QTest::newRow("PPD pagado 0") << u"2"_s << ppd << QStringList{u"100"_s, u"0"_s, u"100"_s} << objeto
                                  << false << u"El Importe Pagado debe ser mayor a cero."_s
                                  << u"TDBImpPagado"_s;
    // With 100 and 30, an unpaid balance of −0.01 fails the sign check before the subtraction
    // check is reached.
    QTest::newRow("PPD insoluto -0.01")
        << u"2"_s << ppd << QStringList{u"100"_s, u"30"_s, u"-0.01"_s} << objeto << false
        << u"El Importe Saldo Insoluto debe ser mayor o igual a cero."_s << u"TDBImpSaldoInsoluto"_s;
    QTest::newRow("PPD insoluto 70.01")
        << u"2"_s << ppd << QStringList{u"100"_s, u"30"_s, u"70.01"_s} << objeto << false
        << u"El Importe Saldo Insoluto debe igual al Importe Saldo Anterior menos el Importe Pagado."_s
        << u"TDBImpSaldoInsoluto"_s;
    // 100 − 30 = 70 differs from 70.004 by less than half a cent, so it passes, while 70.01 is
    // refused.
    QTest::newRow("PPD medio centavo de diferencia")
        << u"2"_s << ppd << QStringList{u"100"_s, u"30"_s, u"70.004"_s} << objeto << false << QString()
        << QString();
    QTest::newRow("PUE pagado -0.01")
        << u"1"_s << pue << QStringList{u"100"_s, u"-0.01"_s, u"100.01"_s} << objeto << false
        << u"El Importe Pagado debe ser mayor a cero."_s << u"TDBImpPagado"_s;
    // Under PUE, a negative payment is refused in the case above, but zero paid with a negative
    // balance passes.
    QTest::newRow("PUE pagado 0 e insoluto negativo")
        << u"1"_s << pue << QStringList{u"0"_s, u"0"_s, u"-5"_s} << objeto << false << QString() << QString();
    QTest::newRow("ObjetoImp vacío") << u"1"_s << pue << bien << QString() << false
                                     << u"El campo Objeto Imp es requerido."_s << QString();
    // Key 02 with no tax rows is refused, while key 01 with none is accepted.
    QTest::newRow("02 sin impuestos") << u"1"_s << pue << bien << objeto << true
                                      << u"El Campo Objeto Imp es 02 - Sí objeto de impuesto. y no se "
                                         u"indicaron Impuestos, agregue impuestos "
                                         u"o seleccione otra clave."_s
                                      << QString();
    QTest::newRow("01 sin impuestos")
        << u"1"_s << pue << bien << u"01 - No objeto de impuesto."_s << true << QString() << QString();
}

void tst_ProrrateoDetPago::validar()
{
    QFETCH(QString, parcialidad);
    QFETCH(QString, metodo);
    QFETCH(QStringList, importes);
    QFETCH(QString, objeto);
    QFETCH(bool, sinImpuestos);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    DatosDetPago datos;
    datos.numParcialidad = parcialidad;
    datos.metodoPago = metodo;
    datos.saldoAnterior = Decimal::Leer(importes.at(0));
    datos.pagado = Decimal::Leer(importes.at(1));
    datos.saldoInsoluto = Decimal::Leer(importes.at(2));
    datos.objetoImp = objeto;
    datos.sinImpuestos = sinImpuestos;
    const std::optional<RechazoDetPago> rechazo = ValidarDetPago(datos);
    QCOMPARE(rechazo ? rechazo->texto : QString(), texto);
    QCOMPARE(rechazo ? rechazo->foco : QString(), foco);
    if (!rechazo)
        return;
    // Only the partial payment's box turns yellow, under its own title; the
    // amounts' messages carry no icon.
    const bool esParcialidad = texto == u"La Parcialidad debe ser diferente a Cero,"_s;
    QCOMPARE(rechazo->pintar, esParcialidad);
    QCOMPARE(rechazo->titulo, esParcialidad ? u"ZorvatCFDi"_s : Mensajes::TituloAplicacion);
    // Messages about an amount name their own box and carry no icon. The partial payment message
    // and the messages without a box do carry one.
    QCOMPARE(rechazo->icono == Mensajes::Icono::Ninguno, !foco.isEmpty() && !esParcialidad);
}

KANTELO_PRUEBA(tst_ProrrateoDetPago)
#include "tst_ProrrateoDetPago.moc"
