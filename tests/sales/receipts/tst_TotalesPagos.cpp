#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/receipts/DocumentosPago.h"
#include "sales/receipts/ImpuestosPago.h"
#include "sales/receipts/TotalesPagos.h"

#include "core/db/Conexion.h"
#include "doclines/GridDocumento.h"

#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;

namespace {

const QString Login = u"CAJERO"_s;
constexpr qint32 Folio = 5;

// A capture tax row: kind, tax, factor, rate (empty: none), base, amount,
// related document; and whose it is.
struct Captura {
    QString tipo, impuesto, factor, tasa, base, importe;
    int partidaDR = 1;
    qint32 folioTemp = Folio;
    QString quien = Login;
};
using Capturas = QList<Captura>;

// A related document of the grid: ImpPagado, EquivalenciaDR and
// ObjetoImpDR as shown.
struct Documento {
    QString pagado, equivalencia;
    QString objeto = u"02"_s;
};
using Documentos = QList<Documento>;

// MSFlexGridRecepcion with these rows; with none, the one blank row of an
// empty grid.
std::unique_ptr<QTableWidget> Rejilla(const Documentos &documentos)
{
    auto grid =
        std::make_unique<QTableWidget>(std::max<int>(1, int(documentos.size())), ColDR::EstaEnSistema + 1);
    for (int r = 1; r <= documentos.size(); ++r) {
        ModMSFlexGrid::PonerCelda(grid.get(), r, ColDR::IdDocumento, u"UUID-"_s + QString::number(r));
        ModMSFlexGrid::PonerCelda(grid.get(), r, ColDR::Pagado, documentos.at(r - 1).pagado);
        ModMSFlexGrid::PonerCelda(grid.get(), r, ColDR::Equivalencia, documentos.at(r - 1).equivalencia);
        ModMSFlexGrid::PonerCelda(grid.get(), r, ColDR::ObjetoImp, documentos.at(r - 1).objeto);
    }
    return grid;
}

bool Capturar(const Captura &c)
{
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, "
        u"IMPORTE, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, FOLIO_TEMP, QUIEN) "
        u"VALUES (?, ?, ?, ?, ?, ?, 1, ?, 1, ?, ?)"_s,
        {c.tipo, c.base, c.impuesto, c.factor, c.tasa.isEmpty() ? QVariant() : QVariant(c.tasa), c.importe,
         c.partidaDR, c.folioTemp, c.quien});
}

// The totals in their column order, each without trailing zeros: a total
// that missed its rounding shows its third decimal.
QStringList Textos(const TotalesPagos &t)
{
    QStringList textos;
    for (const Decimal &d : t.EnOrden())
        textos << d.Normalizado().Texto();
    return textos;
}

// Withheld IVA, ISR, IEPS; base and amount of IVA 16, 8 and 0; exempt base;
// total of payments.
QStringList Totales(const char *retIva, const char *retIsr, const char *retIeps, const char *base16,
                    const char *iva16, const char *base8, const char *iva8, const char *base0,
                    const char *iva0, const char *exento, const char *monto)
{
    QStringList t;
    for (const char *v : {retIva, retIsr, retIeps, base16, iva16, base8, iva8, base0, iva0, exento, monto})
        t << QString::fromLatin1(v);
    return t;
}

const QStringList Ceros = Totales("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0");

} // namespace

Q_DECLARE_METATYPE(Captura)
Q_DECLARE_METATYPE(Documento)

// The conversions the totals and the payment's taxes share, without a
// database.
class tst_EquivalenciaDR : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enMonedaDelPago_data();
    void enMonedaDelPago();
    void traeEquivalenciaDR_data();
    void traeEquivalenciaDR();
    void validarEquivalencias_data();
    void validarEquivalencias();
};

void tst_EquivalenciaDR::enMonedaDelPago_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("equivalencia");
    QTest::addColumn<QString>("esperado"); // empty: invalid
    QTest::newRow("empate hacia el par de abajo") << u"0.000125"_s << u"0.016"_s << u"0.007812"_s;
    QTest::newRow("empate que ya es par") << u"0.000375"_s << u"0.016"_s << u"0.023438"_s;
    QTest::newRow("apenas sobre el empate") << u"0.00012501"_s << u"0.016"_s << u"0.007813"_s;
    QTest::newRow("negativo en empate") << u"-0.000125"_s << u"0.016"_s << u"-0.007812"_s;
    QTest::newRow("sin empate") << u"100"_s << u"0.05"_s << u"2000"_s;
    QTest::newRow("periódico") << u"10"_s << u"3"_s << u"3.333333"_s;
    QTest::newRow("equivalencia con ceros de sobra") << u"0.000125"_s << u"0.016000000000"_s << u"0.007812"_s;
    QTest::newRow("equivalencia cero") << u"10"_s << u"0"_s << QString();
}

// Ties go to the even sixth decimal, whatever the scale the equivalence was
// written with; the rest rounds to the nearest.
void tst_EquivalenciaDR::enMonedaDelPago()
{
    QFETCH(QString, importe);
    QFETCH(QString, equivalencia);
    QFETCH(QString, esperado);
    const Decimal c = EnMonedaDelPago(Decimal::Leer(importe), Decimal::Leer(equivalencia));
    if (esperado.isEmpty()) {
        QVERIFY(!c.Valido());
        return;
    }
    QCOMPARE(c, Decimal::Leer(esperado));
    QCOMPARE(c.Escala(), 6);
}

void tst_EquivalenciaDR::traeEquivalenciaDR_data()
{
    QTest::addColumn<Documentos>("documentos");
    QTest::addColumn<int>("partida");
    QTest::addColumn<QString>("esperado");
    const Documentos dos = {{u"$100.00"_s, u"0.05"_s}, {u"$1,160.00"_s, u"17.5 USD"_s}};
    QTest::newRow("rejilla vacía") << Documentos() << 1 << u"0"_s;
    QTest::newRow("primer documento") << dos << 1 << u"0.05"_s;
    QTest::newRow("el número al comienzo del texto") << dos << 2 << u"17.5"_s;
    QTest::newRow("renglón que no existe") << dos << 3 << u"0"_s;
    QTest::newRow("texto sin número") << Documentos{{u"1"_s, u"abc"_s}} << 1 << u"0"_s;
    // Two rows are documents even when blank.
    QTest::newRow("dos renglones en blanco")
        << Documentos{{QString(), QString()}, {QString(), u"2"_s}} << 2 << u"2"_s;
}

void tst_EquivalenciaDR::traeEquivalenciaDR()
{
    QFETCH(Documentos, documentos);
    QFETCH(int, partida);
    QFETCH(QString, esperado);
    const auto grid = Rejilla(documentos);
    QCOMPARE(TraeEquivalenciaDR(grid.get(), partida), Decimal::Leer(esperado));
}

void tst_EquivalenciaDR::validarEquivalencias_data()
{
    QTest::addColumn<QStringList>("equivalencias");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("todas válidas") << QStringList{u"1"_s, u"0.058400"_s, u"20 - USD"_s} << QString();
    QTest::newRow("sin documentos") << QStringList() << QString();
    for (const char *mala : {"0", "-1", "abc", "", "0.0000001e3x"})
        QTest::newRow(qPrintable(u"segunda \""_s + QLatin1String(mala) + u'"'))
            << QStringList{u"1"_s, QString::fromLatin1(mala), u"0"_s}
            << u"La EquivalenciaDR del documento relacionado 2 no es válida"_s;
}

// The generation stops on the first document whose equivalence is not a
// number above 0, naming its row.
void tst_EquivalenciaDR::validarEquivalencias()
{
    QFETCH(QStringList, equivalencias);
    QFETCH(QString, mensaje);
    QList<QStringList> documentos;
    for (const QString &e : equivalencias) {
        QStringList celdas(ColDR::ObjetoImp + 1);
        celdas[ColDR::Equivalencia] = e;
        documentos << celdas;
    }
    QCOMPARE(ValidarEquivalenciasDR(documentos), mensaje);
}

// The eleven totals of the payment complement from the capture's taxes and
// the related-documents grid.
class tst_TotalesPagos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void totales_data();
    void totales();
    void fallaDaCeros_data() { AgregarMotores(); }
    void fallaDaCeros();

private:
    BaseDePrueba m_base;
};

void tst_TotalesPagos::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"cfdi"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        return true;
    }));
    ModEstandar::UsuarioSesion = Login;
}

void tst_TotalesPagos::cleanup()
{
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_TotalesPagos::totales_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Capturas>("capturas");
    QTest::addColumn<Documentos>("documentos");
    QTest::addColumn<QString>("tipoCambio");
    QTest::addColumn<QString>("monto"); // TDBMontoP
    QTest::addColumn<QStringList>("esperados");

    const Documentos uno = {{u"$116.00"_s, u"1"_s}};
    const Captura iva16 = {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.160000"_s, u"100"_s, u"16"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "documento en dólares pagado en pesos"))
            << motor << Capturas{iva16} << Documentos{{u"$116.00"_s, u"0.05"_s}} << u"1"_s << u"2320"_s
            << Totales("0", "0", "0", "2000", "320", "0", "0", "0", "0", "0", "2320");
        // Each tax by key or by name, in any letter case and with trailing
        // blanks, as the old server compared; leading blanks count.
        QTest::newRow(NombreFila(motor, "cada total con sus renglones"))
            << motor
            << Capturas{iva16,
                        {u"traslado "_s, u"iva "_s, u"TASA"_s, u"0.16"_s, u"50"_s, u"8"_s},
                        {u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.080000"_s, u"10"_s, u"0.8"_s},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0"_s, u"30"_s, u"0"_s},
                        {u"Traslado"_s, u"IVA"_s, u"Exento"_s, QString(), u"40"_s, u"99"_s},
                        {u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.10"_s, u"100"_s, u"10"_s},
                        {u"Retencion"_s, u"001"_s, u"Cuota"_s, u"1.5"_s, u"100"_s, u"1.5"_s},
                        {u"Retencion"_s, u"002"_s, u"Tasa"_s, u"0.106667"_s, u"100"_s, u"10.6667"_s},
                        {u"Retencion"_s, u"IEPS"_s, u"Tasa"_s, u"0.03"_s, u"100"_s, u"3"_s},
                        // None of these enters a total.
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.15"_s, u"1000"_s, u"150"_s},
                        {u"Traslado"_s, u"003"_s, u"Tasa"_s, u"0.08"_s, u"1000"_s, u"80"_s},
                        {u"Traslado"_s, u"IVA"_s, u"Cuota"_s, u"0.16"_s, u"1000"_s, u"160"_s},
                        {u"Traslado"_s, u"IVA"_s, u"Tasa"_s, QString(), u"1000"_s, u"0"_s},
                        {u"Traslado"_s, u" 002"_s, u"Tasa"_s, u"0.16"_s, u"1000"_s, u"160"_s},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"1000"_s, u"160"_s, 1, Folio + 1},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"1000"_s, u"160"_s, 1, Folio,
                         u"OTRO"_s}}
            << uno << u"1"_s << u"116"_s
            << Totales("10.67", "11.5", "3", "150", "24", "10", "0.8", "30", "0", "40", "116");
        // Totals of 10.125 and 10.375 go to the even cent.
        QTest::newRow(NombreFila(motor, "empates al par"))
            << motor << Capturas{{u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"10.125"_s, u"10.375"_s}}
            << Documentos{{u"$10.00"_s, u"1"_s}} << u"1"_s << u"10"_s
            << Totales("0", "0", "0", "10.12", "10.38", "0", "0", "0", "0", "0", "10");
        // 0.000125 ÷ 0.016 is 0.0078125, kept as 0.007812 before it is
        // multiplied (0.007813 would give 78.13). The payment of 0.01 ÷
        // 0.016 is written 0.63, and its total is that at the rate.
        QTest::newRow(NombreFila(motor, "seis decimales antes del tipo de cambio"))
            << motor
            << Capturas{{u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.08"_s, u"0.000125"_s, u"0.000126"_s}}
            << Documentos{{u"$0.01"_s, u"0.016"_s}} << u"10000"_s << u"0.625"_s
            << Totales("0", "0", "0", "0", "0", "78.12", "78.75", "0", "0", "0", "6300");
        QTest::newRow(NombreFila(motor, "tipo de cambio en todos los totales"))
            << motor << Capturas{iva16} << Documentos{{u"$1,160.00"_s, u"10"_s}} << u"20.5"_s << u"116"_s
            << Totales("0", "0", "0", "205", "32.8", "0", "0", "0", "0", "0", "2378");
        // The payment as written, 3998.08 at 17.533700, not the rate times
        // the unrounded 70101.07 ÷ 17.5337; the rate kept to 6 decimals as
        // it is written, the total to the even cent.
        QTest::newRow(NombreFila(motor, "el pago como se escribe"))
            << motor << Capturas() << Documentos{{u"$70,101.07"_s, u"17.5337"_s}} << u"17.5337"_s
            << u"3998.0759337504"_s << Totales("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "70101.14");
        // 20000 × 17.5337004 would be 350674.008.
        QTest::newRow(NombreFila(motor, "tipo de cambio de más de seis decimales"))
            << motor << Capturas() << Documentos{{u"$20,000.00"_s, u"1"_s}} << u"17.5337004"_s << u"20000"_s
            << Totales("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "350674");
        QTest::newRow(NombreFila(motor, "total de pagos al centavo par"))
            << motor << Capturas() << Documentos{{u"$0.25"_s, u"1"_s}} << u"0.5"_s << u"0.25"_s
            << Totales("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0.12");
        // Only a document whose taxes its CFDI carries ("02") lends them to
        // the payment's totals, however its cell shows the key.
        QTest::newRow(NombreFila(motor, "documentos no objeto de impuesto"))
            << motor
            << Capturas{{u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s, 1},
                        {u"Retencion"_s, u"002"_s, u"Tasa"_s, u"0.04"_s, u"100"_s, u"4"_s, 1},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"50"_s, u"8"_s, 2},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"7"_s, u"1.12"_s, 3},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"9"_s, u"1.44"_s, 4}}
            << Documentos{{u"$116.00"_s, u"1"_s, u"01"_s},
                          {u"$58.00"_s, u"1"_s, u"02 - Sí objeto de impuesto."_s},
                          {u"$8.12"_s, u"1"_s, QString()},
                          {u"$10.44"_s, u"1"_s, u"03"_s}}
            << u"1"_s << u"192.56"_s << Totales("0", "0", "0", "50", "8", "0", "0", "0", "0", "0", "192.56");
        // A document without a usable equivalence, or without a row, adds
        // nothing; the others still count.
        QTest::newRow(NombreFila(motor, "equivalencia cero, en blanco o sin renglón"))
            << motor
            << Capturas{{u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s, 1},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s, 2},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s, 3},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s, 5},
                        {u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"7"_s, u"1.12"_s, 4}}
            << Documentos{{u"$50.00"_s, u"0"_s},
                          {u"$50.00"_s, QString()},
                          {u"$50.00"_s, u"-1"_s},
                          {u"$8.12"_s, u"1"_s}}
            << u"1"_s << u"8.12"_s << Totales("0", "0", "0", "7", "1.12", "0", "0", "0", "0", "0", "8.12");
        // An amount typed with no document to pay gives no total yet.
        QTest::newRow(NombreFila(motor, "rejilla vacía"))
            << motor << Capturas{iva16} << Documentos() << u"1"_s << u"116"_s << Ceros;
        QTest::newRow(NombreFila(motor, "sin impuestos ni documentos"))
            << motor << Capturas() << Documentos() << u"1"_s << u"0"_s << Ceros;
    }
}

void tst_TotalesPagos::totales()
{
    QFETCH(Capturas, capturas);
    QFETCH(Documentos, documentos);
    QFETCH(QString, tipoCambio);
    QFETCH(QString, monto);
    QFETCH(QStringList, esperados);
    for (const Captura &c : capturas)
        QVERIFY(Capturar(c));
    const auto grid = Rejilla(documentos);
    ErrorBD error;
    const TotalesPagos totales =
        CalcularTotalesPagos(Folio, grid.get(), Decimal::Leer(tipoCambio), Decimal::Leer(monto), &error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(Textos(totales), esperados);
    for (const Decimal &total : totales.EnOrden())
        QVERIFY(total.Escala() <= 2);
}

// A failed read reports and leaves every total at 0, never half of them.
void tst_TotalesPagos::fallaDaCeros()
{
    QVERIFY(Capturar({u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100"_s, u"16"_s}));
    QVERIFY(Ejecutar(u"DROP TABLE TEMP_IMPUESTOS_PAGOS_DR"_s));
    const auto grid = Rejilla({{u"$116.00"_s, u"1"_s}});
    ErrorBD error;
    QCOMPARE(Textos(CalcularTotalesPagos(Folio, grid.get(), Decimal(1), Decimal(116), &error)), Ceros);
    QVERIFY(error.hay());
}

KANTELO_PRUEBA(tst_EquivalenciaDR)
KANTELO_PRUEBA(tst_TotalesPagos)
#include "tst_TotalesPagos.moc"
