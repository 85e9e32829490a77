/*
 * Qt Test suite for the ARFACTURA invoice layout. It builds in-memory invoice rows, runs the
 * report and inspects the resulting pages element by element, checking control, row, text and
 * placement. For the output path it reads back the PDF written under opcion 1 through the external
 * pdftotext tool. init gives each test a fresh message recorder and temporary directory, and
 * cleanup closes any viewer left open. The data-driven cases cover the 24-line page split, blank
 * lines, where the total sits depending on retention and IEPS, original strings longer than the
 * footer holds, generic receivers, the end-of-report options and registration by name.
 */
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "output/ARFACTURA.h"
#include "output/Reporte.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

QVariant Importe(const char *texto)
{
    // Amounts go into the rows as Decimal read from text, the same way the layout reads them.
    return QVariant::fromValue(Decimal::Leer(QLatin1String(texto)));
}

// The rows of an invoice of n lines with every column the layout reads; a
// header value given replaces the one below on every row, a line's values
// replace that line's.
FilasInforme Filas(int n, const QVariantMap &cabecera = {}, const QMap<int, QVariantMap> &lineas = {})
{
    // Every row starts from these values. A header override replaces a key for all rows, and a
    // line override replaces it for that row only.
    QVariantMap base = {{u"Folio"_s, 30},
                        {u"SERIE"_s, u"F"_s},
                        {u"FECHA"_s, QDateTime(QDate(2011, 2, 3), QTime(9, 8, 7))},
                        {u"aniono"_s, u"2010/123"_s},
                        {u"certificado"_s, u"00001000000100000001"_s},
                        {u"Nombre"_s, u"FERRETERA DEL NORTE"_s},
                        {u"RFC"_s, u"FNO010101AB1"_s},
                        {u"Direccion"_s, u"MORELOS 12"_s},
                        {u"Colonia"_s, u"CENTRO"_s},
                        {u"Ciudad"_s, u"MONTERREY"_s},
                        {u"Estado"_s, u"NUEVO LEON"_s},
                        {u"CP"_s, u"64000"_s},
                        {u"delegacion"_s, QString()},
                        {u"PAIS"_s, u"MEXICO"_s},
                        {u"cantidad"_s, Importe("2")},
                        {u"Precio"_s, Importe("50")},
                        {u"importe"_s, Importe("100")},
                        {u"IMPUESTO"_s, u"IVA 16%"_s},
                        {u"UNIDAD"_s, u"PZA"_s},
                        {u"subtotal"_s, Importe("1000.43")},
                        {u"descuento"_s, Importe("0")},
                        {u"porcentajeiva"_s, Importe("16")},
                        {u"totalimpuesto"_s, Importe("160.07")},
                        {u"RETISR"_s, Importe("0")},
                        {u"RETENCION1"_s, Importe("0")},
                        {u"RETENCION2"_s, Importe("0")},
                        {u"IEPS"_s, Importe("0")},
                        {u"total"_s, Importe("1160.50")},
                        {u"DESCRIPRET1"_s, u"RET. IVA"_s},
                        {u"DESCRIPRET2"_s, QString()},
                        {u"DESCRIPDESCUENTO"_s, u"DESCUENTO"_s},
                        {u"PORIEPS"_s, u"IEPS 0.00 %"_s},
                        {u"LETRA"_s, u"(MIL CIENTO SESENTA PESOS 50/100 M.N.)"_s},
                        {u"SELLO"_s, u"c2VsbG8gZGlnaXRhbA=="_s},
                        {u"CADENAORIG"_s, u"||2.0|F|30|2011-02-03T09:08:07||"_s},
                        {u"OBSERVACIONES"_s, u"ENTREGA EN ALMACEN"_s},
                        {u"ADDENDA"_s, QString()}};
    // QMap::insert of a map replaces the keys that already exist and adds the new ones.
    base.insert(cabecera);
    FilasInforme filas;
    // A QVariantMap iterates sorted by key, so keys() and values() come out in the same order and
    // each row's values line up with the columns.
    filas.columnas = base.keys();
    for (int i = 0; i < n; ++i) {
        QVariantMap fila = base;
        // Lines are numbered from 1: row 0 gets T-1 and TORNILLO 1.
        fila.insert(u"ARTICULO"_s, u"T-%1"_s.arg(i + 1));
        fila.insert(u"DESCRIPCION"_s, u"TORNILLO %1"_s.arg(i + 1));
        // With no override, value(i) is an empty map and nothing changes.
        fila.insert(lineas.value(i));
        // The columns are taken again from the first row, because ARTICULO, DESCRIPCION and any
        // line override are not among the base keys.
        if (i == 0)
            filas.columnas = fila.keys();
        filas.filas.append(fila.values());
    }
    return filas;
}

std::shared_ptr<ARFACTURA> Formato(const FilasInforme &filas)
{
    auto informe = std::make_shared<ARFACTURA>();
    informe->DataSource = std::make_shared<OrigenFilas>(filas);
    // These values match the rows' SERIE and Folio; finDelInforme expects the file F30.PDF from
    // them.
    informe->registros = double(filas.filas.size());
    informe->sSerie = u"F"_s;
    informe->lFolio = 30;
    return informe;
}

// The pages (from 1) on which the control printed.
QList<int> PaginasCon(const Documento &documento, const QString &control)
{
    QList<int> paginas;
    // Each page is counted once, at the control's first item on it.
    for (int p = 0; p < documento.paginas.size(); ++p)
        for (const ElementoDocumento &e : documento.paginas.at(p).elementos)
            if (e.control == control) {
                paginas << p + 1;
                break;
            }
    return paginas;
}

// The first item the control printed on the page (for the row, when one is
// given); null when there is none.
const ElementoDocumento *Elemento(const PaginaDocumento &pagina, const QString &control, int fila = -2)
{
    // fila defaults to -2, which matches an item of any row.
    for (const ElementoDocumento &e : pagina.elementos)
        if (e.control == control && (fila == -2 || e.fila == fila))
            return &e;
    return nullptr;
}

// Its text; a control that printed nothing reads empty.
QString TextoEn(const PaginaDocumento &pagina, const QString &control, int fila = -2)
{
    const ElementoDocumento *e = Elemento(pagina, control, fila);
    return e ? e->texto : QString();
}

// pdftotext's text of each page of the file.
QStringList PaginasPdf(const QString &ruta)
{
    QProcess p;
    // pdftotext must be found on PATH. With -layout it keeps the columns in place, and "-" sends
    // the text to standard output.
    p.start(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
    // A timeout or a failing exit gives a single marker page, so the later size and content checks
    // fail with readable text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {u"<pdftotext falló>"_s};
    // Pages are split at form feeds; the empty piece after the final one is dropped.
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

} // namespace

class tst_ARFACTURA : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void paginas_data();
    void paginas();
    void lineasEnBlanco();
    void lugarDelTotal_data();
    void lugarDelTotal();
    void cadenaOriginal_data();
    void cadenaOriginal();
    void rfcGenerico_data();
    void rfcGenerico();
    void finDelInforme_data();
    void finDelInforme();
    void registro();

private:
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_ARFACTURA)

void tst_ARFACTURA::init()
{
    // A fresh recorder per test keeps one test's messages out of the next test's check.
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_salida = std::make_unique<QTemporaryDir>();
    QVERIFY(m_salida->isValid());
}

void tst_ARFACTURA::cleanup()
{
    // Viewers left open, as finDelInforme leaves them for every option except 1, are closed before
    // the next test.
    CerrarVisores();
    m_mensajes.reset();
    m_salida.reset();
}

// 24 lines to a page on every page: the estimate names the page that
// prints the totals, and it is the last page of lines.
void tst_ARFACTURA::paginas_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<double>("estimadas");
    QTest::addColumn<QList<int>>("porPagina");
    // At 24 lines a page, one line more than a multiple of 24 adds a page holding only that line.
    QTest::newRow("23 lineas") << 23 << 1.0 << QList<int>{23};
    QTest::newRow("24 lineas") << 24 << 1.0 << QList<int>{24};
    QTest::newRow("25 lineas") << 25 << 2.0 << QList<int>{24, 1};
    QTest::newRow("48 lineas") << 48 << 2.0 << QList<int>{24, 24};
    QTest::newRow("49 lineas") << 49 << 3.0 << QList<int>{24, 24, 1};
}

void tst_ARFACTURA::paginas()
{
    QFETCH(int, lineas);
    QFETCH(double, estimadas);
    QFETCH(QList<int>, porPagina);
    const auto informe = Formato(Filas(lineas));
    QVERIFY(informe->Ejecutar());
    // informe->paginas is the layout's own estimate, compared before the printed pages are
    // counted.
    QCOMPARE(informe->paginas, estimadas);
    const Documento &documento = *informe->Pages();
    QList<int> impresas;
    for (const PaginaDocumento &pagina : documento.paginas) {
        int n = 0;
        // Field15, the description, marks a printed line. Pages without lines are skipped from the
        // count.
        for (const ElementoDocumento &e : pagina.elementos)
            n += e.control == u"Field15";
        if (n > 0)
            impresas << n;
    }
    QCOMPARE(impresas, porPagina);
    // The totals, the amount in words, the seal and the original string print only on the
    // estimated page, which must be the last page of lines. Label34 prints on every page.
    const QList<int> ultima = {int(estimadas)};
    for (const QString &total : {u"Label18"_s, u"Field18"_s, u"Field28"_s, u"lblLetra"_s, u"Field9"_s, u"Field16"_s})
        QCOMPARE(PaginasCon(documento, total), ultima);
    QCOMPARE(PaginasCon(documento, u"Label34"_s).size(), documento.paginas.size());
}

// A line of description alone prints no figures; one without quantity nor
// amount keeps its price.
void tst_ARFACTURA::lineasEnBlanco()
{
    // soloTexto zeroes all three figures; conPrecio keeps a price of 5 with zero quantity and
    // amount.
    const QVariantMap soloTexto = {{u"cantidad"_s, Importe("0")}, {u"Precio"_s, Importe("0")}, {u"importe"_s, Importe("0")}};
    const QVariantMap conPrecio = {{u"cantidad"_s, Importe("0")}, {u"Precio"_s, Importe("5")}, {u"importe"_s, Importe("0")}};
    const auto informe = Formato(Filas(3, {}, {{1, soloTexto}, {2, conPrecio}}));
    QVERIFY(informe->Ejecutar());
    const PaginaDocumento &pagina = informe->Pages()->paginas.first();
    const QStringList campos = {u"Field27"_s, u"txtPrecio"_s, u"FLDIMPUESTO"_s, u"Field25"_s, u"Field15"_s};
    // Row 0 keeps the base values: quantity 2, price 50 and amount 100 taxed at "IVA 16%". Row 1
    // prints only its description; row 2 also keeps "5.00".
    const QList<QStringList> esperados = {{u"2"_s, u"50.00"_s, u"IVA 16%"_s, u"100.00"_s, u"TORNILLO 1"_s},
                                          {QString(), QString(), QString(), QString(), u"TORNILLO 2"_s},
                                          {QString(), u"5.00"_s, QString(), QString(), u"TORNILLO 3"_s}};
    for (int fila = 0; fila < 3; ++fila) {
        QStringList impresos;
        for (const QString &campo : campos)
            impresos << TextoEn(pagina, campo, fila);
        QCOMPARE(impresos, esperados.at(fila));
    }
}

// The total moves up when no second retention prints: below the IEPS when
// there is one, in the retention's place when neither, and then the rows it
// took the place of stay hidden on the page of the totals.
void tst_ARFACTURA::lugarDelTotal_data()
{
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("retencion");
    QTest::addColumn<QString>("ieps");
    QTest::addColumn<int>("top");
    // The total sits at 1270 when neither a second retention amount nor IEPS is present, at 1620
    // with IEPS alone, and at 1440 whenever the second retention has an amount. A description with
    // a zero amount does not count as a retention.
    QTest::newRow("ni retencion ni ieps") << QString() << u"0"_s << u"0"_s << 1270;
    QTest::newRow("otras retenciones en cero") << u"Otras Retenciones"_s << u"0"_s << u"0"_s << 1270;
    QTest::newRow("solo ieps") << QString() << u"0"_s << u"8"_s << 1620;
    QTest::newRow("otras retenciones con ieps") << u"Otras Retenciones"_s << u"0"_s << u"8"_s << 1620;
    QTest::newRow("segunda retencion") << u"RET. CEDULAR"_s << u"10"_s << u"0"_s << 1440;
    QTest::newRow("segunda retencion e ieps") << u"RET. CEDULAR"_s << u"10"_s << u"8"_s << 1440;
}

void tst_ARFACTURA::lugarDelTotal()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, retencion);
    QFETCH(QString, ieps);
    QFETCH(int, top);
    const auto informe = Formato(
        Filas(2, {{u"DESCRIPRET2"_s, descripcion},
                  {u"RETENCION2"_s, QVariant::fromValue(Decimal::Leer(retencion))},
                  {u"IEPS"_s, QVariant::fromValue(Decimal::Leer(ieps))}}));
    QVERIFY(informe->Ejecutar());
    // Label20 moves with Field28, and the same Top is checked on the layout's controls after the
    // run.
    QCOMPARE(informe->Control(u"Field28"_s)->Top, top);
    QCOMPARE(informe->Control(u"Label20"_s)->Top, top);
    const PaginaDocumento &pagina = informe->Pages()->paginas.first();
    const ElementoDocumento *total = Elemento(pagina, u"Field28"_s);
    const ElementoDocumento *subtotal = Elemento(pagina, u"Field18"_s);
    QVERIFY(total && subtotal);
    // The printed gap to the subtotal is top − 100, for example 1170 in the 1270 case, which
    // places the subtotal's row at 100.
    QCOMPARE(total->lugar.top() - subtotal->lugar.top(), top - 100);
    QCOMPARE(total->texto, u"$1,160.50"_s);
    // Only in the 1270 case does the total take the rows' place, and then Label69, Field31,
    // Label70 and Field32 must not print. In every other case they print, and Label69 shows the
    // description.
    const bool enSuLugar = top == 1270;
    for (const QString &fila : {u"Label69"_s, u"Field31"_s, u"Label70"_s, u"Field32"_s})
        QVERIFY2(bool(Elemento(pagina, fila)) != enSuLugar, qPrintable(fila));
    if (!enSuLugar)
        QCOMPARE(TextoEn(pagina, u"Label69"_s), descripcion);
}

// The page footer holds 800 characters of the original string; the rest
// goes on a page of its own after the totals.
void tst_ARFACTURA::cadenaOriginal_data()
{
    QTest::addColumn<int>("largo");
    QTest::addColumn<int>("paginas");
    QTest::newRow("800 caracteres") << 800 << 1;
    QTest::newRow("801 caracteres") << 801 << 2;
}

void tst_ARFACTURA::cadenaOriginal()
{
    QFETCH(int, largo);
    QFETCH(int, paginas);
    // 799 'A's and a 'B' fill exactly the 800 characters the footer holds, followed by largo − 800
    // 'C's. At 801, a single 'C' spills over.
    const QString cadena = QString(u'A').repeated(799) + u"B"_s + QString(u'C').repeated(largo - 800);
    const auto informe = Formato(Filas(1, {{u"CADENAORIG"_s, cadena}}));
    QVERIFY(informe->Ejecutar());
    const Documento &documento = *informe->Pages();
    QCOMPARE(documento.paginas.size(), paginas);
    const PaginaDocumento &primera = documento.paginas.first();
    QCOMPARE(TextoEn(primera, u"Field16"_s), cadena.left(800));
    const PaginaDocumento &ultima = documento.paginas.last();
    // At 800, mid(800) is empty and the only page is also the last, so Field34 must read empty,
    // either printed blank or not printed at all.
    QCOMPARE(TextoEn(ultima, u"Field34"_s), cadena.mid(800));
    // The report footer's page has no column captions.
    QCOMPARE(PaginasCon(documento, u"Label24"_s), QList<int>{1});
    QCOMPARE(PaginasCon(documento, u"Label44"_s), QList<int>{paginas});
}

// A generic receiver without the breakdown prints zeros for the subtotal,
// discount and tax; the total always prints.
void tst_ARFACTURA::rfcGenerico_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<int>("desglose");
    QTest::addColumn<QStringList>("impresos"); // subtotal, discount, tax, total
    // The expected texts are exactly as printed: the zeros carry no currency sign, and the
    // discount shows as "$ 0.00".
    const QStringList ceros = {u"0.00"_s, u"0.00"_s, u"0.00"_s, u"$1,160.50"_s};
    const QStringList importes = {u"$1,000.43"_s, u"$ 0.00"_s, u"$160.07"_s, u"$1,160.50"_s};
    QTest::newRow("publico en general") << u"XAXX010101000"_s << 0 << ceros;
    QTest::newRow("extranjero") << u"XEXX010101000"_s << 0 << ceros;
    QTest::newRow("publico en general con desglose") << u"XAXX010101000"_s << 1 << importes;
    QTest::newRow("rfc de un cliente") << u"FNO010101AB1"_s << 0 << importes;
}

void tst_ARFACTURA::rfcGenerico()
{
    QFETCH(QString, rfc);
    QFETCH(int, desglose);
    QFETCH(QStringList, impresos);
    // Thirty lines split 24 and 6, so the totals land on the second page, read below.
    const auto informe = Formato(Filas(30, {{u"RFC"_s, rfc}}));
    // A DESGLOCE of 1 brings the breakdown back even for a generic receiver.
    informe->DESGLOCE = qint16(desglose);
    QVERIFY(informe->Ejecutar());
    const PaginaDocumento &ultima = informe->Pages()->paginas.at(1);
    QStringList textos;
    for (const QString &campo : {u"Field18"_s, u"Field21"_s, u"Field17"_s, u"Field28"_s})
        textos << TextoEn(ultima, campo);
    QCOMPARE(textos, impresos);
}

// opcion 1 writes the PDF into RUTA and closes; any other value leaves the
// viewer open and writes nothing. In the PDF the totals, the seal with its
// caption and the amount in words print on the last page of lines only.
void tst_ARFACTURA::finDelInforme_data()
{
    QTest::addColumn<int>("opcion");
    QTest::newRow("opcion 1") << 1;
    QTest::newRow("opcion 0") << 0;
    QTest::newRow("opcion 2") << 2;
}

void tst_ARFACTURA::finDelInforme()
{
    QFETCH(int, opcion);
    const auto informe = Formato(Filas(30));
    informe->opcion = qint16(opcion);
    // RUTA ends with a separator, and the expected file name F30.PDF is built from the series and
    // folio set in Formato.
    informe->RUTA = m_salida->path() + u"/"_s;
    Informe::Mostrar(informe);
    // No message may be recorded for any option.
    QCOMPARE(m_mensajes->textos(), QStringList());
    const QStringList escritos = QDir(m_salida->path()).entryList(QDir::Files);
    if (opcion != 1) {
        QCOMPARE(escritos, QStringList());
        QCOMPARE(Visores().size(), 1);
        // While the viewer stays open, the report must not count as unloaded.
        QVERIFY(!informe->Descargado());
        return;
    }
    QCOMPARE(escritos, QStringList{u"F30.PDF"_s});
    QVERIFY(Visores().isEmpty());
    const QStringList paginas = PaginasPdf(QDir(m_salida->path()).filePath(u"F30.PDF"_s));
    QCOMPARE(paginas.size(), 2);
    // Each text must be absent from page 1 and present on page 2, the last page of lines.
    for (const QString &texto : {u"Subtotal:"_s, u"$1,160.50"_s, u"$1,000.43"_s, u"SELLO DIGITAL"_s,
                                 u"IMPORTE CON LETRA"_s, u"MIL CIENTO SESENTA PESOS"_s, u"CADENA ORIGINAL"_s}) {
        QVERIFY2(!paginas.at(0).contains(texto), qPrintable(texto + u" en la página 1"_s));
        QVERIFY2(paginas.at(1).contains(texto), qPrintable(texto + u" falta en la página 2:\n"_s + paginas.at(1)));
    }
    for (const QString &pagina : paginas) {
        QVERIFY(pagina.contains(u"ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFD"_s));
        // The notice prints on every page, while the customer's name prints on the first page
        // only, checked here by comparing addresses within the list.
        QVERIFY(pagina.contains(u"FERRETERA DEL NORTE"_s) == (&pagina == &paginas.first()));
    }
    QVERIFY(paginas.at(0).contains(u"TORNILLO 24"_s) && !paginas.at(0).contains(u"TORNILLO 25"_s));
    QVERIFY(paginas.at(1).contains(u"TORNILLO 30"_s));
}

void tst_ARFACTURA::registro()
{
    RegistrarARFACTURA();
    // The layout is created by name through the registry, after RegistrarARFACTURA has added it.
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(u"arfactura"_s);
    QVERIFY(dynamic_cast<ARFACTURA *>(informe.get()));
    // No cancelled mark on a layout that knows nothing of cancellation.
    QVERIFY(informe->Watermark.isNull());
}

#include "tst_ARFACTURA.moc"
