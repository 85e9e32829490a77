/*
 * Checks the document-totals routines against a test host window. CalcularTotalesDocumento fills
 * the subtotal, discount, tax, total and amount-in-words boxes from the line grid.
 * CalcularTotalesImpuestos and the Mostrador host's own recalculation add up the temporary tax
 * rows of one capture folio. Helpers in the anonymous namespace turn space-separated strings into
 * grid cells or tax rows, so each data row reads as plain numbers. Only the two tax-row tests open
 * a database, once per engine; cleanup resets the currency format, counters, session user and
 * database after every test row.
 */
#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "Pruebas.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/TotalesDocumento.h"

#include "core/base/CajaNumero.h"
#include "core/base/IniciaProyecto.h"
#include "core/db/Conexion.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Two-decimal currency format that init and cleanup both restore, so a format set by a
// totalesDeImpuestos row cannot carry into the next test. Expected amounts below are rounded to
// two places unless a row sets its own format.
const QString FormatoDeSiempre = u"$##,###,###,##0.00"_s;

Decimal Numero(const QString &texto)
{
    return Decimal::Leer(texto);
}

// "importe descuento porcentaje" per line, into the line grid's columns 8, 7 and 6.
void LlenarLineas(QTableWidget *grid, const QStringList &lineas)
{
    // Rows start at 1 and only rows after the first are appended, so the grid must already hold
    // one line row. at(0) and at(1) need at least two fields, while value(2) leaves the tax cell
    // empty when a line gives only "importe descuento".
    for (int r = 1; r <= lineas.size(); ++r) {
        if (r > 1)
            AgregarRenglon(grid);
        const QStringList valores = lineas.at(r - 1).split(u' ');
        PonerCelda(grid, r, ColLinea::Importe, valores.at(0));
        PonerCelda(grid, r, ColLinea::Descuento, valores.at(1));
        PonerCelda(grid, r, ColLinea::Impuesto, valores.value(2));
    }
}

// "tipo impuesto tasa importe" per row, each a line of its own in the capture.
bool CrearFilas(qint32 folio, const QStringList &filas)
{
    // Control numbers run 1, 2, … in the given order, all for article A1 under Login, and each row
    // needs four fields. The first row that cannot be written returns false, and rows already
    // written stay in place.
    qint32 control = 0;
    for (const QString &fila : filas) {
        const QStringList v = fila.split(u' ');
        ImpuestoPrueba impuesto;
        impuesto.control = ++control;
        impuesto.articulo = u"A1"_s;
        impuesto.tipo = v.at(0);
        impuesto.impuesto = v.at(1);
        impuesto.tasa = v.at(2);
        impuesto.importe = v.at(3);
        if (!crearImpuestoTemporal(folio, Login, impuesto))
            return false;
    }
    return true;
}

// An empty word marks an amount or currency that must not be spelled, so the expected text is
// empty. Otherwise the expectation comes from the same ConvertirImporteALetra, so the tests check
// which amount and word are passed rather than the spelling.
QString EnLetra(const QString &total, const QString &palabra)
{
    return palabra.isEmpty() ? QString() : IniciaProyecto::ConvertirImporteALetra(Numero(total), palabra);
}

} // namespace

class tst_TotalesDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void totalesDeLineas_data();
    void totalesDeLineas();
    void importeEnLetra_data();
    void importeEnLetra();
    void totalesDeImpuestos_data();
    void totalesDeImpuestos();
    // AgregarMotores supplies only the motor column, so totalesDelMostrador runs once per database
    // engine.
    void totalesDelMostrador_data() { AgregarMotores(); }
    void totalesDelMostrador();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_TotalesDocumento)

void tst_TotalesDocumento::init()
{
    Mod_Consulta_Catalogos_33::FormatoMoneda = FormatoDeSiempre;
    // The line totals and the words read no table.
    const QByteArray prueba = QTest::currentTestFunction();
    // Only these two tests have a motor column, and returning early keeps QFETCH from asking for a
    // column the other data tables never add.
    if (prueba != "totalesDeImpuestos" && prueba != "totalesDelMostrador")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararImpuestos());
}

void tst_TotalesDocumento::cleanup()
{
    Mod_Consulta_Catalogos_33::FormatoMoneda = FormatoDeSiempre;
    // Counters and the session user are module-wide, so they are cleared here or the next test
    // would start from this one's values.
    ReiniciarContadores();
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_TotalesDocumento::totalesDeLineas_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<int>("partidas");
    QTest::addColumn<bool>("porPartida");
    QTest::addColumn<QString>("retencionIsr");
    QTest::addColumn<QString>("ieps");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("descuento");
    QTest::addColumn<QString>("impuesto");
    QTest::addColumn<QString>("total");
    const QStringList dos = {u"100 10 16"_s, u"50 0 8"_s};
    // Without per-line tax, the 16 % in tdbPorcentajeIva applies to subtotal less discount: (150 −
    // 10) × 0.16 = 22.4, and the total is 140 + 22.4 = 162.4.
    QTest::newRow("dos lineas") << dos << 2 << false << u"0"_s << u"0"_s << u"150"_s << u"10"_s << u"22.4"_s
                                << u"162.4"_s;
    // Withholding is subtracted and IEPS added: 162.4 − 5 + 3 = 160.4.
    QTest::newRow("retencion e IEPS") << dos << 2 << false << u"5"_s << u"3"_s << u"150"_s << u"10"_s << u"22.4"_s
                                      << u"160.4"_s;
    // With no lines the same two boxes still move the total: 0 − 5 + 3 = −2.
    QTest::newRow("sin lineas") << QStringList() << 0 << false << u"5"_s << u"3"_s << u"0"_s << u"0"_s << u"0"_s
                                << u"-2"_s;
    // Only the document's lines count, not a row the grid still shows.
    QTest::newRow("menos partidas que renglones") << dos << 1 << false << u"0"_s << u"0"_s << u"100"_s << u"10"_s
                                                  << u"14.4"_s << u"104.4"_s;
    // Each line's net amount at its own percentage: 90 × 16 % + 50 × 8 %.
    QTest::newRow("impuesto por partida") << dos << 2 << true << u"0"_s << u"0"_s << u"150"_s << u"10"_s
                                          << u"18.4"_s << u"158.4"_s;
    // Every box holds what the currency shows: 10.005 is 10.01 and the tax
    // 0.16 × 10.001 is 1.60.
    QTest::newRow("centavos de la moneda") << QStringList{u"10.005 0.004 0"_s} << 1 << false << u"0"_s << u"0"_s
                                           << u"10.01"_s << u"0"_s << u"1.6"_s << u"11.61"_s;
}

void tst_TotalesDocumento::totalesDeLineas()
{
    QFETCH(QStringList, lineas);
    QFETCH(int, partidas);
    QFETCH(bool, porPartida);
    QFETCH(QString, retencionIsr);
    QFETCH(QString, ieps);
    AnfitrionPrueba factura(Origen::Factura);
    const CajasTotales cajas = factura.cajasTotales();
    LlenarLineas(factura.gridLineas(), lineas);
    cajas.tdbPorcentajeIva->setValor(Decimal(16));
    cajas.tdbRetencionISR->setValor(Numero(retencionIsr));
    cajas.tdbIeps->setValor(Numero(ieps));
    cajas.chkImpuestoPartida->setChecked(porPartida);
    // The tax box starts at 99, so the row expecting 0 shows the box is rewritten rather than left
    // as it was.
    cajas.tdbImpuesto->setValor(Decimal(99));

    // partidas, not the grid's row count, limits which lines are read.
    ModEstandar::CalcularTotalesDocumento(factura.gridLineas(), partidas, cajas, cajas.cmbTipoMoneda);
    // Expected texts are written without trailing zeros ("22.4", "1.6") because the values are
    // compared after Normalizado.
    QTEST(cajas.tdbSubtotal->Valor().Normalizado().Texto(), "subtotal");
    QTEST(cajas.tdbDescuento->Valor().Normalizado().Texto(), "descuento");
    QTEST(cajas.tdbImpuesto->Valor().Normalizado().Texto(), "impuesto");
    QTEST(cajas.tdbTotal->Valor().Normalizado().Texto(), "total");
}

void tst_TotalesDocumento::importeEnLetra_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("palabra");
    // The currency may be given as key with description, as a lower-case key or as the name alone,
    // and each maps to its word. A currency with no word gives empty text.
    QTest::newRow("pesos") << u"MXN - Peso Mexicano"_s << u"1053.33"_s << u"PESOS"_s;
    QTest::newRow("clave en minusculas") << u"mxn"_s << u"20"_s << u"PESOS"_s;
    QTest::newRow("nombre del peso") << u"Peso Mexicano"_s << u"20"_s << u"PESOS"_s;
    QTest::newRow("dolares") << u"USD - Dolar americano"_s << u"20"_s << u"DOLARES"_s;
    QTest::newRow("euros") << u"eur - Euro"_s << u"20"_s << u"EUROS"_s;
    QTest::newRow("moneda sin palabra") << u"JPY - Yen"_s << u"20"_s << QString();
    // 999999999.99 is the largest amount still spelled; one more integer digit (1000000000) leaves
    // the text empty.
    QTest::newRow("el mayor que se deletrea") << u"MXN"_s << u"999999999.99"_s << u"PESOS"_s;
    QTest::newRow("mas de nueve cifras") << u"MXN"_s << u"1000000000"_s << QString();
}

void tst_TotalesDocumento::importeEnLetra()
{
    QFETCH(QString, moneda);
    QFETCH(QString, importe);
    QFETCH(QString, palabra);
    AnfitrionPrueba cotizacion(Origen::Cotizacion);
    const CajasTotales cajas = cotizacion.cajasTotales();
    // One line with zero discount and no tax field, so the total must equal the amount itself.
    LlenarLineas(cotizacion.gridLineas(), {importe + u" 0"_s});
    cajas.cmbTipoMoneda->setEditText(moneda);
    // A text left from an earlier total must not stay.
    cajas.txtImporteLetra->setText(u"(VEINTE PESOS 00/100 M.N.)"_s);

    ModEstandar::CalcularTotalesDocumento(cotizacion.gridLineas(), 1, cajas, cajas.cmbTipoMoneda);
    QCOMPARE(cajas.tdbTotal->Valor(), Numero(importe));
    QCOMPARE(cajas.txtImporteLetra->text(), EnLetra(importe, palabra));
    // Catches a routine that returns empty text where a word is expected, in case the
    // ConvertirImporteALetra call in EnLetra also returns empty.
    QCOMPARE(cajas.txtImporteLetra->text().isEmpty(), palabra.isEmpty());
}

void tst_TotalesDocumento::totalesDeImpuestos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("traslados");
    QTest::addColumn<QString>("retenidos");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("palabra");
    const QString mxn = u"MXN - Peso Mexicano"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Rows of one type, tax and rate are summed before rounding: 0.126 + 0.126 = 0.252 gives
        // 0.25, where rounding each row first would give 0.26.
        QTest::newRow(NombreFila(motor, "un grupo"))
            << motor << QStringList{u"Traslado 002 0.16 0.126"_s, u"Traslado 002 0.16 0.126"_s} << FormatoDeSiempre
            << u"0"_s << mxn << u"0.25"_s << u"0"_s << u"0.25"_s << u"PESOS"_s;
        // Different rates form separate groups, each rounded on its own: 0.13 + 0.13 = 0.26.
        QTest::newRow(NombreFila(motor, "dos tasas"))
            << motor << QStringList{u"Traslado 002 0.16 0.126"_s, u"Traslado 002 0.08 0.126"_s} << FormatoDeSiempre
            << u"0"_s << mxn << u"0.26"_s << u"0"_s << u"0.26"_s << u"PESOS"_s;
        // The description IVA and the key 002 count as one tax, so both rows fall into one group
        // and give 0.25.
        QTest::newRow(NombreFila(motor, "clave y descripcion, un impuesto"))
            << motor << QStringList{u"Traslado IVA 0.16 0.126"_s, u"Traslado 002 0.16 0.126"_s} << FormatoDeSiempre
            << u"0"_s << mxn << u"0.25"_s << u"0"_s << u"0.25"_s << u"PESOS"_s;
        // Withholdings are grouped by tax alone, not by rate: 0.252 gives 0.25, and the total is
        // 10 − 0.25 = 9.75.
        QTest::newRow(NombreFila(motor, "retenciones por impuesto"))
            << motor << QStringList{u"Retencion 001 0.1 0.126"_s, u"Retencion 001 0.2 0.126"_s} << FormatoDeSiempre
            << u"10"_s << mxn << u"0"_s << u"0.25"_s << u"9.75"_s << u"PESOS"_s;
        // With a three-decimal currency each group keeps 0.126, so the two rates add up to 0.252.
        QTest::newRow(NombreFila(motor, "tres decimales de la moneda"))
            << motor << QStringList{u"Traslado 002 0.16 0.126"_s, u"Traslado 002 0.08 0.126"_s}
            << u"$##,###,###,##0.000"_s << u"0"_s << mxn << u"0.252"_s << u"0"_s << u"0.252"_s << u"PESOS"_s;
        // 106.666667 rounds to 106.67, so the total is 1000 + 160 − 106.67 = 1053.33. The
        // lower-case key mxn is still spelled as PESOS.
        QTest::newRow(NombreFila(motor, "total con retencion"))
            << motor << QStringList{u"Traslado 002 0.16 160"_s, u"Retencion 002 0.106667 106.666667"_s}
            << FormatoDeSiempre << u"1000"_s << u"mxn"_s << u"160"_s << u"106.67"_s << u"1053.33"_s << u"PESOS"_s;
        // With no rows the subtotal is the total. This currency spelling yields no word, so the
        // text set beforehand must be cleared.
        QTest::newRow(NombreFila(motor, "sin filas, moneda sin palabra"))
            << motor << QStringList() << FormatoDeSiempre << u"100"_s << u"PESO MEXICANO"_s << u"0"_s << u"0"_s
            << u"100"_s << QString();
    }
}

void tst_TotalesDocumento::totalesDeImpuestos()
{
    QFETCH(QStringList, filas);
    QFETCH(QString, formato);
    QFETCH(QString, subtotal);
    QFETCH(QString, moneda);
    QFETCH(QString, total);
    QFETCH(QString, palabra);
    QVERIFY(CrearFilas(3, filas));
    // Another capture's rows take no part.
    QVERIFY(crearImpuestoTemporal(4, Login, ImpuestoPrueba()));
    QVERIFY(crearImpuestoTemporal(3, OtroLogin, ImpuestoPrueba()));
    // Set after init, so this row's currency decimals govern the rounding; cleanup puts the
    // default back.
    Mod_Consulta_Catalogos_33::FormatoMoneda = formato;
    AnfitrionPrueba nota(Origen::NotaCredito);
    const CajasTotales cajas = nota.cajasTotales();
    cajas.tdbSubtotal->setValor(Numero(subtotal));
    // A zero discount makes total = subtotal + traslados − retenidos.
    cajas.tdbDescuento->setValor(Decimal());
    cajas.txtMoneda->setEditText(moneda);
    cajas.txtImporteLetra->setText(u"(VEINTE PESOS 00/100 M.N.)"_s);

    ErrorBD error;
    // On failure the database error's description becomes the test message.
    QVERIFY2(ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, 3, &error),
             qPrintable(error.descripcion()));
    QTEST(cajas.TDBTotalImpuestosTraslados->Valor().Normalizado().Texto(), "traslados");
    QTEST(cajas.TDBTotalImpuestosRetenidos->Valor().Normalizado().Texto(), "retenidos");
    QCOMPARE(cajas.tdbTotal->Valor().Normalizado().Texto(), total);
    QCOMPARE(cajas.txtImporteLetra->text(), EnLetra(total, palabra));
}

void tst_TotalesDocumento::totalesDelMostrador()
{
    // Folio 6 holds two transfers of 0.126, which group to 0.25, and one withholding of 10.
    QVERIFY(CrearFilas(6, {u"Traslado 002 0.16 0.126"_s, u"Traslado 002 0.16 0.126"_s, u"Retencion 001 0.1 10"_s}));
    QVERIFY(crearImpuestoTemporal(6, OtroLogin, ImpuestoPrueba()));
    AnfitrionPrueba mostrador(Origen::Mostrador);
    // The Mostrador host has no standard box set, so its boxes are looked up below by object name.
    QCOMPARE(mostrador.cajasTotales().hay(), false);
    // "-Descto" is column 4, "SubTotal" column 5.
    PonerCelda(mostrador.gridLineas(), 1, 4, u"10"_s);
    PonerCelda(mostrador.gridLineas(), 1, 5, u"100"_s);
    // The recalculation reads the tax rows of FolioTempMostrador, here the folio written above.
    ModEstandar::FolioTempMostrador = 6;

    mostrador.RecalcularTotalesPropios();
    auto *traslados = mostrador.findChild<CajaNumero *>(u"TDBTotalImpuestosTraslados"_s);
    auto *retenidos = mostrador.findChild<CajaNumero *>(u"TDBTotalImpuestosRetenidos"_s);
    auto *total = mostrador.findChild<CajaNumero *>(u"tdbTotal"_s);
    QVERIFY(traslados && retenidos && total);
    QCOMPARE(traslados->Valor(), Numero(u"0.25"_s));
    QCOMPARE(retenidos->Valor(), Decimal(10));
    // 100 − 10 + 0.25 − 10 = 80.25: the grid subtotal less its discount, plus transfers, less
    // withholding. The OtroLogin row at folio 6 adds nothing.
    QCOMPARE(total->Valor(), Numero(u"80.25"_s));
}

#include "tst_TotalesDocumento.moc"
