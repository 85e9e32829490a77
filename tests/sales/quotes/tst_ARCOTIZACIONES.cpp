/*
 * Checks the ARCOTIZACIONES quote layout by composing print rows in memory from a capture, running
 * the layout, and reading back either control texts or the text extracted from its exported PDF.
 * Filas builds the header and detail tables with serie CT, a folio and fixed times, then composes
 * them as the preview does. Correr assigns them to a fresh report, sets serie, folio, record count
 * and breakdown flag, hides the footer's lower controls and sets the footer height before running.
 * Most cases start from DatosCotizaciones::Cotizacion and change one field. No database is
 * prepared; only session globals are set.
 */
#include "DatosCotizaciones.h"
#include "Pruebas.h"
#include "RutasFuentes.h"

#include "sales/quotes/ARCOTIZACIONES.h"
#include "sales/quotes/FilasCotizacion.h"
#include "sales/quotes/GeneracionCotizacion.h"

#include "core/db/Conexion.h"
#include "output/Exportar.h"
#include "output/MarcoDocumento.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ModCotizaciones;

using Cambio = std::function<void(DocumentoCapturado &)>;

namespace {

// One fixed instant for every row, so printed dates and the reference text do not follow the
// clock; the header's other time is 240 seconds earlier.
const QDateTime Cuando(QDate(2026, 3, 10), QTime(18, 30, 0));

// The reference sits under the test sources, so regeneration writes it back into the source tree.
QString Referencia()
{
    return RutasFuentes::Pruebas() + u"/sales/quotes/referencias/cotizacion.txt"_s;
}

// The print rows of a capture, composed as the preview composes them.
FilasDocumento Filas(const DocumentoCapturado &doc, int folio = 27)
{
    // The default folio 27 is the same folio Correr gives the report through lFolio.
    FilasDocumento filas;
    FilasInforme &encabezado = filas.Tabla(TablaCotizaciones);
    encabezado.columnas = ColumnasEncabezado();
    encabezado.filas = {Encabezado(doc, u"CT"_s, folio, Cuando.addSecs(-240), Cuando)};
    FilasInforme &lineas = filas.Tabla(TablaDetalleCotizaciones);
    lineas.columnas = ColumnasLinea();
    lineas.filas = Lineas(doc, u"CT"_s, folio, Cuando);
    ComponerImpresion(filas, {});
    return filas;
}

// Builds n lines of A1, each 1 × 10 = 10, described MONITOR 1 to MONITOR n with controls 1 to n.
// The header totals from Cotizacion are kept, so the total printed stays $1,450.58 for any n; n =
// 0 leaves no lines.
DocumentoCapturado ConLineas(int n)
{
    DocumentoCapturado d = DatosCotizaciones::Cotizacion();
    d.lineas.clear();
    for (int i = 1; i <= n; ++i)
        d.lineas << DatosCotizaciones::Linea(u"A1"_s, u"MONITOR "_s + QString::number(i), u"1"_s, u"10"_s,
                                             u"10"_s, i);
    d.PartidasFactura = n;
    return d;
}

// Runs the layout over the rows, as its driver would after filling it.
std::shared_ptr<ARCOTIZACIONES> Correr(const FilasDocumento &filas, bool vistaPrevia = false,
                                       qint16 desglose = 0)
{
    auto informe = std::make_shared<ARCOTIZACIONES>(vistaPrevia);
    informe->Asignar(filas);
    informe->sSerie = u"CT"_s;
    informe->lFolio = 27;
    // The record count is the number of detail rows, converted to double.
    informe->registros = double(filas.Buscar(TablaDetalleCotizaciones)->filas.size());
    informe->DESGLOCE = desglose;
    informe->MustStateOpen = true;
    informe->Watermark = QImage();
    // As the driver leaves a quote of a company without promissory note or
    // extra items.
    for (const auto &control : informe->ReportFooter.Controles)
        if (control->Top >= 4950)
            control->Visible = false;
    informe->ReportFooter.Height = 3570;
    // A failed run gives null, which every caller turns into a failed QVERIFY.
    if (!informe->Ejecutar())
        return nullptr;
    return informe;
}

// Exports the pages to ruta and runs pdftotext with -layout, writing to standard output ("-") so
// the columns keep their places; it waits at most 30000 ms. An export or extraction failure
// returns a marker string that no expected text matches.
QString TextoPdf(const ARCOTIZACIONES &informe, const QString &ruta)
{
    if (!Exportar::Pdf(*informe.Pages(), ruta))
        return u"<no se exportó>"_s;
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return u"<pdftotext falló>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoDe(const ARCOTIZACIONES &informe, const QString &control)
{
    // Reads the Text the run left in a named field control, that is the value as formatted for
    // printing.
    return informe.Control<CampoInforme>(control)->Text;
}

} // namespace

// The printed quote's layout over rows in memory: the text pdftotext reads
// from its PDF, the totals block once whatever the pages, the total's
// place, the generic RFC, the currency and the preview's label.
class tst_ARCOTIZACIONES : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void referencia();
    void totalesUnaVez_data();
    void totalesUnaVez();
    void lineasEnCero();
    void lugarDelTotal_data();
    void lugarDelTotal();
    void rfcGenerico_data();
    void rfcGenerico();
    void moneda_data();
    void moneda();
    void vistaPrevia();
    void extrasCompletos_data();
    void extrasCompletos();

private:
    // Holds every exported PDF; a file name reused by later cases is overwritten, and the folder
    // goes with the object.
    QTemporaryDir m_carpeta;
};
KANTELO_PRUEBA(tst_ARCOTIZACIONES)

void tst_ARCOTIZACIONES::initTestCase()
{
    // Decimal's conversions are registered once for the whole class.
    RegistrarConversionesDecimal();
    ModEstandar::UsuarioSesion = DatosCotizaciones::Login;
    ModEstandar::NombreEquipo = u"CAJA-1"_s;
}

void tst_ARCOTIZACIONES::referencia()
{
    const auto informe = Correr(Filas(DatosCotizaciones::Cotizacion()));
    QVERIFY(informe);
    const QString texto = TextoPdf(*informe, m_carpeta.filePath(u"referencia.pdf"_s));
    QFile referencia(Referencia());
    // With KANTELO_REGENERAR set, the reference is rewritten from this run before the comparison,
    // which then matches what was just written.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QDir().mkpath(QFileInfo(referencia).absolutePath());
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(texto.toUtf8());
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(Referencia()));
    // Comparing lists of lines makes a failure show the first differing line.
    QCOMPARE(texto.split(u'\n'), QString::fromUtf8(referencia.readAll()).split(u'\n'));
}

void tst_ARCOTIZACIONES::totalesUnaVez_data()
{
    // 16 and 17 lines, and 16 lines whose long description wraps onto more rows, put the page
    // breaks in different places.
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("16 líneas") << 16 << QString();
    QTest::newRow("17 líneas") << 17 << QString();
    QTest::newRow("16 líneas que se parten")
        << 16 << u"UNA DESCRIPCION MUY LARGA QUE NO CABE EN SU COLUMNA Y SIGUE EN OTRO RENGLON MAS ABAJO"_s;
}

void tst_ARCOTIZACIONES::totalesUnaVez()
{
    QFETCH(int, lineas);
    QFETCH(QString, descripcion);
    DocumentoCapturado d = ConLineas(lineas);
    if (!descripcion.isEmpty())
        for (QStringList &l : d.lineas)
            l[1] = descripcion;
    const auto informe = Correr(Filas(d));
    QVERIFY(informe);
    const QString texto = TextoPdf(*informe, m_carpeta.filePath(u"paginas.pdf"_s));
    // Whatever the page count, the totals block, the amount in words and the total appear once,
    // while the CFDI disclaimer appears once on each page.
    QCOMPARE(texto.count(u"SUBTOTAL:"_s), 1);
    QCOMPARE(texto.count(u"IMPORTE CON LETRA"_s), 1);
    QCOMPARE(texto.count(u"$1,450.58"_s), 1);
    QCOMPARE(texto.count(u"ESTE DOCUMENTO \"NO\" ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s),
             int(informe->Pages()->paginas.size()));
}

void tst_ARCOTIZACIONES::lineasEnCero()
{
    // Lines of quantity 0: one with no price, one with a price but no amount.
    DocumentoCapturado d = ConLineas(2);
    d.lineas[0] = DatosCotizaciones::Linea(u"T1"_s, u"SOLO TEXTO"_s, u"0"_s, u"0"_s, u"0"_s, 1);
    d.lineas[1] = DatosCotizaciones::Linea(u"T2"_s, u"PRECIO SIN CANTIDAD"_s, u"0"_s, u"75.5"_s, u"0"_s, 2);
    const auto informe = Correr(Filas(d));
    QVERIFY(informe);
    const QStringList renglones = TextoPdf(*informe, m_carpeta.filePath(u"ceros.pdf"_s)).split(u'\n');
    // Finds the first extracted row containing the text and collapses its whitespace; an absent
    // text gives an empty string.
    const auto renglon = [&renglones](const QString &que) {
        for (const QString &r : renglones)
            if (r.contains(que))
                return r.simplified();
        return QString();
    };
    // A line with all figures at zero prints only unit, code and description; a priced line with
    // no quantity prints only its price, at two decimals.
    QCOMPARE(renglon(u"SOLO TEXTO"_s), u"PZA T1 SOLO TEXTO"_s);
    QCOMPARE(renglon(u"PRECIO SIN CANTIDAD"_s), u"PZA T2 PRECIO SIN CANTIDAD 75.50"_s);
}

void tst_ARCOTIZACIONES::lugarDelTotal_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<int>("top");
    // Each case gives the Top the total's label and field should share once the capture has or
    // lacks IEPS and other retentions.
    QTest::newRow("sin otras retenciones ni IEPS")
        << Cambio([](DocumentoCapturado &d) { d.txtDescripRet2 = u"Otras Retenciones"_s; }) << 1270;
    QTest::newRow("con IEPS") << Cambio([](DocumentoCapturado &d) {
        d.txtDescripRet2 = u"Otras Retenciones"_s;
        d.tdbIeps = Decimal::Leer(u"10.50"_s);
    }) << 1620;
    QTest::newRow("otra retención") << Cambio([](DocumentoCapturado &d) { d.tdbOtrasRetenciones = 3; })
                                    << 1230;
}

void tst_ARCOTIZACIONES::lugarDelTotal()
{
    QFETCH(Cambio, cambio);
    QFETCH(int, top);
    DocumentoCapturado d = DatosCotizaciones::Cotizacion();
    cambio(d);
    const auto informe = Correr(Filas(d));
    QVERIFY(informe);
    // Label20 and Field28, the field holding the total, must move together.
    QCOMPARE(informe->Control(u"Label20"_s)->Top, top);
    QCOMPARE(informe->Control(u"Field28"_s)->Top, top);
}

void tst_ARCOTIZACIONES::rfcGenerico_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<qint16>("desglose");
    QTest::addColumn<QString>("subtotal");
    // The generic RFCs print a subtotal of 0.00, with no currency sign, unless desglose is 1; an
    // ordinary RFC prints the subtotal either way. The total field is checked to stay the same in
    // every case.
    QTest::newRow("público en general sin desglose") << u"XAXX010101000"_s << qint16(0) << u"0.00"_s;
    QTest::newRow("público en general con desglose") << u"XAXX010101000"_s << qint16(1) << u"$1,250.50"_s;
    QTest::newRow("extranjero sin desglose") << u"XEXX010101000"_s << qint16(0) << u"0.00"_s;
    QTest::newRow("un contribuyente") << u"AES020202CD2"_s << qint16(0) << u"$1,250.50"_s;
}

void tst_ARCOTIZACIONES::rfcGenerico()
{
    QFETCH(QString, rfc);
    QFETCH(qint16, desglose);
    QFETCH(QString, subtotal);
    DocumentoCapturado d = DatosCotizaciones::Cotizacion();
    d.txtRFC = rfc;
    const auto informe = Correr(Filas(d), false, desglose);
    QVERIFY(informe);
    QCOMPARE(TextoDe(*informe, u"Field18"_s), subtotal);
    QCOMPARE(TextoDe(*informe, u"Field28"_s), u"$1,450.58"_s);
}

void tst_ARCOTIZACIONES::moneda_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("tipoCambio");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("campoMoneda");
    // The currency key before " - " picks the symbol and the text of Field36; the single letter E
    // still prints the euro sign and EUROS. The capture's rate 21.12341 prints at four decimals as
    // 21.1234, except for MXN and XXX, which print 1.0000.
    QTest::newRow("euros por su clave") << u"EUR - Euro"_s << u"21.1234"_s << u"€1,450.58"_s << u"EUR"_s;
    QTest::newRow("pesos por su clave")
        << u"MXN - Peso Mexicano"_s << u"1.0000"_s << u"$1,450.58"_s << u"MXN"_s;
    QTest::newRow("sin moneda") << u"XXX - Ninguna"_s << u"1.0000"_s << u"$1,450.58"_s << u"XXX"_s;
    QTest::newRow("dólares") << u"USD - Dolar americano"_s << u"21.1234"_s << u"$1,450.58"_s << u"USD"_s;
    QTest::newRow("la letra de antes") << u"E"_s << u"21.1234"_s << u"€1,450.58"_s << u"EUROS"_s;
}

void tst_ARCOTIZACIONES::moneda()
{
    QFETCH(QString, moneda);
    QFETCH(QString, tipoCambio);
    QFETCH(QString, total);
    QFETCH(QString, campoMoneda);
    DocumentoCapturado d = DatosCotizaciones::Cotizacion();
    d.txtMoneda = moneda;
    d.tdbTipoCambio = Decimal::Leer(u"21.12341"_s);
    const auto informe = Correr(Filas(d));
    QVERIFY(informe);
    QCOMPARE(TextoDe(*informe, u"Field35"_s), tipoCambio);
    QCOMPARE(TextoDe(*informe, u"Field28"_s), total);
    QCOMPARE(TextoDe(*informe, u"Field36"_s), campoMoneda);
}

void tst_ARCOTIZACIONES::vistaPrevia()
{
    // The same capture runs once printed and once as preview.
    const auto impresa = Correr(Filas(DatosCotizaciones::Cotizacion()));
    const auto previa = Correr(Filas(DatosCotizaciones::Cotizacion()), true);
    QVERIFY(impresa && previa);
    QVERIFY(!TextoPdf(*impresa, m_carpeta.filePath(u"impresa.pdf"_s)).contains(u"VISTA PREVIA"_s));
    QVERIFY(TextoPdf(*previa, m_carpeta.filePath(u"previa.pdf"_s)).contains(u"VISTA PREVIA"_s));
    // Besides its VISTA PREVIA label, the preview moves Label20 and widens txtMetodoPago relative
    // to the printed run.
    QCOMPARE(previa->Control(u"Label20"_s)->Left, 8340);
    QCOMPARE(previa->Control(u"txtMetodoPago"_s)->Width, 5580);
    QCOMPARE(impresa->Control(u"txtMetodoPago"_s)->Width, 5445);
}

#include "tst_ARCOTIZACIONES.moc"

// The driver gives the report footer the height it gives every sales
// printout with those extra items; the quote's items sit lower, and each
// must still print whole: the promissory note down to its signatures, the
// guarantee and service texts.
void tst_ARCOTIZACIONES::extrasCompletos_data()
{
    QTest::addColumn<bool>("pagare");
    QTest::addColumn<bool>("garantia");
    QTest::addColumn<bool>("servicio");
    QTest::addColumn<QStringList>("partes");
    // Each text in partes must be found in the PDF, the promissory note from its top line down to
    // its signature lines.
    const QStringList pagare = {u"BUENO POR"_s, u"TITULO DE CREDITO CAUSARA INTERESES"_s, u"NOMBRE:"_s,
                                u"DOMICILIO:"_s, u"COLONIA:"_s, u"ACEPTO (AMOS)"_s, u"QUIEN FIRMA EN SU RUEGO"_s};
    QTest::newRow("pagaré") << true << false << false << pagare;
    QTest::newRow("garantía") << false << true << false << QStringList{u"GARANTIA DE PRUEBA"_s};
    QTest::newRow("pagaré, garantía y servicio")
        << true << true << true << (pagare + QStringList{u"GARANTIA DE PRUEBA"_s, u"SERVICIO DE PRUEBA"_s});
}

void tst_ARCOTIZACIONES::extrasCompletos()
{
    QFETCH(bool, pagare);
    QFETCH(bool, garantia);
    QFETCH(bool, servicio);
    QFETCH(QStringList, partes);
    // Built by hand rather than through Correr, so the controls from PrimerExtra down stay in the
    // report and the record count and breakdown flag are left as the report sets them.
    auto informe = std::make_shared<ARCOTIZACIONES>(false);
    informe->Asignar(Filas(DatosCotizaciones::Cotizacion()));
    informe->sSerie = u"CT"_s;
    informe->lFolio = 27;
    informe->MustStateOpen = true;
    informe->Watermark = QImage();
    // As the driver leaves it: only the chosen items shown.
    for (const auto &control : informe->ReportFooter.Controles) {
        const int top = control->Top;
        // Among the lower controls, the promissory note's are those above Top 8000, while the
        // guarantee and service labels are chosen by name; all others stay hidden.
        if (top >= ARCOTIZACIONES::PrimerExtra)
            control->Visible = (pagare && top < 8000) || (garantia && control->Name == u"LBLGARANTIA"_s) ||
                               (servicio && control->Name == u"LBLSERVICIO"_s);
    }
    informe->Control<EtiquetaInforme>(u"LBLGARANTIA"_s)->Caption = u"GARANTIA DE PRUEBA"_s;
    informe->Control<EtiquetaInforme>(u"LBLSERVICIO"_s)->Caption = u"SERVICIO DE PRUEBA"_s;
    // The footer height comes from Reporte::AltoPie with the same chosen items, the two false
    // flags being items this test never shows.
    informe->ReportFooter.Height = Reporte::AltoPie(pagare, garantia, false, servicio, false);
    QVERIFY(informe->Ejecutar());
    const QString texto = TextoPdf(*informe, m_carpeta.filePath(u"extras.pdf"_s));
    for (const QString &parte : partes)
        QVERIFY2(texto.contains(parte), qPrintable(parte));
}
