/*
 * Tests the demonstration report end to end: it runs on rows held in memory and again on SQL
 * tables on each test engine, and both runs must give the same laid-out document. The laid-out
 * pages are then checked item by item for texts, colours and positions. The exported PDF is
 * checked by extracting its text against a stored reference, and by rasterising its first page and
 * decoding the barcode. Most tests share CorrerConFilas, so the same rows and the same amounts
 * drive every comparison.
 */
#include "ArbolInforme.h"
#include "BaseDePrueba.h"
#include "DocumentoPrueba.h"
#include "InformeDemostracion.h"
#include "Pruebas.h"
#include "RutasFuentes.h"

#include "core/db/Importes.h"
#include "output/CodigoBarras.h"
#include "output/Exportar.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ArbolInforme;

namespace {

// The demonstration's amounts: no discount, so its row closes up.
void Montos(InformeDemostracion &inf)
{
    // With these taxes and the fixture's subtotal of 2,513.05, the expected total is 2,513.05 +
    // 167.984 + 401.728 = 3,082.762, which prints as $3,082.76.
    inf.ieps = Decimal::Leer(u"167.984"_s);
    inf.iva = Decimal::Leer(u"401.728"_s);
}

// Builds and runs the report on the in-memory demonstration rows, with taxes looked up per line
// through DatosDemostracion::ImpuestosDe.
DocumentoCompartido CorrerConFilas(const QString &folio = {})
{
    InformeDemostracion inf(DatosDemostracion::ImpuestosDe);
    inf.DataSource = std::make_shared<OrigenFilas>(DatosDemostracion::Lineas());
    Montos(inf);
    // An empty folio keeps the report's own folio, so only callers that pass one change the
    // barcode's content.
    if (!folio.isEmpty())
        inf.folio = folio;
    // A failed run returns an empty shared document, which the callers reject with QVERIFY(doc).
    if (!inf.Ejecutar())
        return {};
    return inf.Pages();
}

// The item a control printed for a row, or null.
const ElementoDocumento *DeFila(const Documento &doc, const QString &control, int fila)
{
    // Scans pages in order and returns the first match, so a control repeated on a later page for
    // the same row is not seen.
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == control && e.fila == fila)
                return &e;
    return nullptr;
}

// Returns the index of the first page holding the control, or -1 when no page has it.
int PaginaDe(const Documento &doc, const QString &control)
{
    for (int i = 0; i < doc.paginas.size(); ++i)
        if (Elemento(doc, i, control))
            return i;
    return -1;
}

// Every item of a page as one line: control, text, place, colour.
QStringList Resumen(const Documento &doc)
{
    // Each line starts with the page index, so the same item on another page counts as a
    // difference. This is what lets sqlComoFilas compare two runs as plain string lists.
    QStringList lineas;
    for (int i = 0; i < doc.paginas.size(); ++i)
        for (const ElementoDocumento &e : doc.paginas.at(i).elementos) {
            const QRect &r = e.lugar;
            lineas << u"%1 %2 %3 [%4 %5 %6 %7] %8"_s.arg(i).arg(e.control, e.texto).arg(r.x()).arg(r.y()).arg(r.width())
                          .arg(r.height()).arg(e.color.name());
        }
    return lineas;
}

// The reference text lives in the source tree, not the build tree, so a regenerated reference can
// be committed.
QString Referencia()
{
    return RutasFuentes::Pruebas() + u"/output/referencias/demostracion.txt"_s;
}

} // namespace

// The demonstration layout, fed by rows in memory and by SQL on both
// engines, read as a laid-out document and through the PDF it exports.
class tst_InformeDemostracion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resets the settings before each test so that no setting carries over between tests.
    void init() { UsarAjustesDePrueba(); }

    void documentoConFilas();
    void sqlComoFilas_data() { AgregarMotores(); }
    void sqlComoFilas();
    void pdfComoReferencia();
    void codigoDeBarrasLegible();
    void codigoConEneSeLeeImpreso();
    void vistaPrevia();

private:
    // One temporary folder serves all tests; each test writes under its own file name.
    QTemporaryDir m_carpeta;
};

void tst_InformeDemostracion::documentoConFilas()
{
    const DocumentoCompartido doc = CorrerConFilas();
    QVERIFY(doc);
    QCOMPARE(doc->titulo, u"Ventas por cliente"_s);
    QVERIFY(!doc->marcaDeAgua.isNull());
    // The pages are numbered "1" and "2" on each page, and the total page count prints as "2" on
    // both.
    QCOMPARE(doc->paginas.size(), 2);
    QCOMPARE(TextosDe(*doc, u"fldPagina"_s), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(TextosDe(*doc, u"fldPaginas"_s), (QStringList{u"2"_s, u"2"_s}));

    // Logo and barcode print as pictures, the code's text under its bars.
    QCOMPARE(Elemento(*doc, 0, u"imgLogo"_s)->tipo, ElementoDocumento::Tipo::Imagen);
    QCOMPARE(Elemento(*doc, 0, u"bcFolio"_s)->tipo, ElementoDocumento::Tipo::Imagen);
    // The barcode's image item has an empty text, and a second item carries the printed code.
    QCOMPARE(TextosDe(*doc, u"bcFolio"_s), (QStringList{QString(), u"VTA-2024-0001"_s}));

    // The group: one header, a count and an exact sum per customer.
    QCOMPARE(TextosDe(*doc, u"fldCliente"_s), (QStringList{u"ABARROTES LA ESPERANZA"_s, u"CAFETERÍA ÑUÑOA"_s}));
    QCOMPARE(TextosDe(*doc, u"fldPartidas"_s), (QStringList{u"3"_s, u"2"_s}));
    // Per customer these sum to the subtotal: 2,321.80 + 191.25 = 2,513.05.
    QCOMPARE(TextosDe(*doc, u"fldTotalCliente"_s), (QStringList{u"$2,321.80"_s, u"$191.25"_s}));

    // The detail event: a zero quantity prints no quantity nor amount, a
    // cancelled line prints red, and the next line is black again.
    QCOMPARE(DeFila(*doc, u"fldCantidad"_s, 2)->texto, QString());
    QCOMPARE(DeFila(*doc, u"fldImporte"_s, 2)->texto, QString());
    QCOMPARE(DeFila(*doc, u"fldDescripcion"_s, 2)->texto, u"Nota: entregar por la tarde"_s);
    QCOMPARE(DeFila(*doc, u"fldCantidad"_s, 0)->texto, u"12.00"_s);
    QCOMPARE(DeFila(*doc, u"fldDescripcion"_s, 3)->color, InformeDemostracion::Cancelada);
    QCOMPARE(DeFila(*doc, u"fldImporte"_s, 3)->color, InformeDemostracion::Cancelada);
    QCOMPARE(DeFila(*doc, u"fldDescripcion"_s, 4)->color, QColor(Qt::black));

    // The long description grows and pushes its taxes and the next line.
    const ElementoDocumento *largo = DeFila(*doc, u"fldDescripcion"_s, 1);
    // The check is at least two of the compared heights, so any growth past one line passes. On
    // failure the real height is printed.
    QVERIFY2(largo->lugar.height() >= 2 * 180, qPrintable(QString::number(largo->lugar.height())));

    // Each line's taxes right under it; none for the lines without.
    QCOMPARE(TextosDe(*doc, u"fldImpuesto"_s), (QStringList{u"IVA"_s, u"IEPS"_s, u"IVA"_s, u"IVA"_s}));
    // Tax names follow each line's own order. The second line has two taxes, IEPS then IVA, as the
    // SQL source's ORDER BY IMPUESTO also gives.
    QCOMPARE(TextosDe(*doc, u"fldTasa"_s).first(), u"0.160000"_s);
    // The stored IEPS of 167.984 prints rounded to two places.
    QCOMPARE(TextosDe(*doc, u"fldImporteImpuesto"_s).at(1), u"$167.98"_s);
    const ElementoDocumento *impuesto = DeFila(*doc, u"fldImpuesto"_s, 0);
    QVERIFY(impuesto);
    QCOMPARE(impuesto->lugar.top(), DeFila(*doc, u"fldCantidad"_s, 0)->lugar.top() + 300);
    const ElementoDocumento *segunda = DeFila(*doc, u"fldCantidad"_s, 1);
    QCOMPARE(segunda->lugar.top(), impuesto->lugar.top() + 240);
    QList<int> impuestosLinea2;
    // Collects the tax rows lying between the grown description and the third line's quantity,
    // which are the second line's taxes.
    for (const ElementoDocumento &e : doc->paginas.at(0).elementos)
        if (e.control == u"fldImpuesto"_s && e.lugar.top() > largo->lugar.top() &&
            e.lugar.top() < DeFila(*doc, u"fldCantidad"_s, 2)->lugar.top())
            impuestosLinea2 << e.lugar.top();
    // Under the grown description, which pushed the place down.
    QCOMPARE(impuestosLinea2, (QList<int>{largo->lugar.bottom() + 1 + 50, largo->lugar.bottom() + 1 + 50 + 240}));

    // The totals close up over the empty discount row.
    QCOMPARE(TextosDe(*doc, u"fldDescuento"_s), QStringList());
    // Neither the discount value nor its label prints, because Montos leaves the discount empty.
    QCOMPARE(TextosDe(*doc, u"lblDescuento"_s), QStringList());
    QCOMPARE(TextosDe(*doc, u"fldSubtotal"_s), QStringList{u"$2,513.05"_s});
    QCOMPARE(TextosDe(*doc, u"fldTotal"_s), QStringList{u"$3,082.76"_s});
    // The offsets below the subtotal check that the rows after the empty discount row moved up.
    QCOMPARE(Elemento(*doc, 0, u"fldIeps"_s)->lugar.top(), Elemento(*doc, 0, u"fldSubtotal"_s)->lugar.top() + 300);
    QCOMPARE(Elemento(*doc, 0, u"fldTotal"_s)->lugar.top(), Elemento(*doc, 0, u"fldSubtotal"_s)->lugar.top() + 900);

    // The page break puts the terms on a page of their own.
    QCOMPARE(PaginaDe(*doc, u"lblCondiciones"_s), 1);
    QCOMPARE(Elemento(*doc, 1, u"lblCondiciones"_s)->lugar.top(), 360 + 350 + 100);
}

void tst_InformeDemostracion::sqlComoFilas()
{
    QFETCH(QString, motor);
    BaseDePrueba base;
    // The last argument and the macro's handling of the engine are defined in the test support
    // code.
    USAR_BASE(base, motor, true);
    QVERIFY(base.Abrir());
    QVERIFY(Ejecutar(u"CREATE TABLE DEMO_LINEAS (ID INTEGER, CLIENTE VARCHAR(60), DESCRIPCION VARCHAR(200), "
                     u"CANTIDAD NUMERIC(18,6), PRECIO NUMERIC(18,6), IMPORTE NUMERIC(18,6), ESTADO VARCHAR(20))"_s));
    QVERIFY(Ejecutar(u"CREATE TABLE DEMO_IMPUESTOS (LINEA INTEGER, IMPUESTO VARCHAR(10), TASA NUMERIC(18,6), "
                     u"IMPORTE NUMERIC(18,6))"_s));
    // Decimal values are bound through ModEstandar::ValorSql for the driver. Every other value is
    // bound as it is.
    const auto valores = [](const QVariantList &fila) {
        QVariantList ligados;
        for (const QVariant &v : fila)
            ligados << (v.metaType() == QMetaType::fromType<Decimal>() ? ModEstandar::ValorSql(v.value<Decimal>()) : v);
        return ligados;
    };
    // Stored in another order than printed: the query orders them.
    QList<QVariantList> lineas = DatosDemostracion::Lineas().filas;
    // Reversed insertion means only the query's ORDER BY CLIENTE, ID can restore the printed
    // order.
    std::reverse(lineas.begin(), lineas.end());
    for (const QVariantList &fila : lineas)
        QVERIFY(Ejecutar(u"INSERT INTO DEMO_LINEAS (ID, CLIENTE, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, ESTADO) "
                         u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                         valores(fila)));
    for (const QVariantList &fila : DatosDemostracion::Impuestos().filas)
        QVERIFY(Ejecutar(u"INSERT INTO DEMO_IMPUESTOS (LINEA, IMPUESTO, TASA, IMPORTE) VALUES (?, ?, ?, ?)"_s,
                         valores(fila)));

    // Each detail line opens its own tax query, bound to that line's ID.
    InformeDemostracion inf([](int linea) -> std::shared_ptr<OrigenDatos> {
        return std::make_shared<OrigenSql>(
            u"SELECT IMPUESTO, TASA, IMPORTE FROM DEMO_IMPUESTOS WHERE LINEA = ? ORDER BY IMPUESTO"_s,
            QVariantList{linea});
    });
    // The WHERE ID >= ? clause with 1 exercises parameter binding on the main source without
    // filtering out any demonstration row.
    inf.DataSource = std::make_shared<OrigenSql>(
        u"SELECT ID, CLIENTE, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, ESTADO FROM DEMO_LINEAS "
        u"WHERE ID >= ? ORDER BY CLIENTE, ID"_s,
        QVariantList{1});
    Montos(inf);
    QVERIFY(inf.Ejecutar());
    const DocumentoCompartido conFilas = CorrerConFilas();
    QVERIFY(conFilas);
    // The SQL run must match the in-memory run item for item: page, control, text, rectangle and
    // colour.
    QCOMPARE(Resumen(*inf.Pages()), Resumen(*conFilas));
    base.Limpiar();
}

void tst_InformeDemostracion::pdfComoReferencia()
{
    const DocumentoCompartido doc = CorrerConFilas();
    QVERIFY(doc);
    const QString pdf = m_carpeta.filePath(u"demostracion.pdf"_s);
    Exportar::Fallo fallo;
    // On failure the exporter's description is printed.
    QVERIFY2(Exportar::Pdf(*doc, pdf, {}, &fallo), qPrintable(fallo.descripcion));
    // -layout keeps the page's columns in the extracted text, so the reference also checks
    // positions roughly.
    const auto texto = DocumentoPrueba::Salida(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(texto);
    QFile referencia(Referencia());
    // With the environment variable set, the extracted text overwrites the reference before the
    // comparison, so that run compares the file with itself.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QDir().mkpath(QFileInfo(referencia).absolutePath());
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(*texto);
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(Referencia()));
    const QString esperado = QString::fromUtf8(referencia.readAll());
    const QString obtenido = QString::fromUtf8(*texto);
    // Comparing line lists makes a failure report the first differing line instead of one long
    // string.
    QCOMPARE(obtenido.split(u'\n'), esperado.split(u'\n'));
}

void tst_InformeDemostracion::codigoDeBarrasLegible()
{
    const DocumentoCompartido doc = CorrerConFilas();
    QVERIFY(doc);
    const QString pdf = m_carpeta.filePath(u"codigo.pdf"_s);
    QVERIFY(Exportar::Pdf(*doc, pdf));
    const QString prefijo = m_carpeta.filePath(u"codigo"_s);
    // Renders only page 1 at 300 dpi into a single PNG named after the prefix, which zbarimg then
    // scans.
    QVERIFY(DocumentoPrueba::Salida(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                                                    u"-singlefile"_s, pdf, prefijo}));
    const auto leido = DocumentoPrueba::Salida(u"zbarimg"_s, {u"-q"_s, u"--raw"_s, prefijo + u".png"_s});
    QVERIFY(leido);
    // Raw output ends with a newline, which trimmed() removes.
    QCOMPARE(QString::fromUtf8(*leido).trimmed(), u"VTA-2024-0001"_s);
}

void tst_InformeDemostracion::codigoConEneSeLeeImpreso()
{
    // Code 128 carries "Ñ" through FNC4, which zbar does not decode: the
    // code is made, and its text is read where it is printed.
    QVERIFY(!CodigoBarras::Generar(CodigoBarras::Code128(), u"AÑO-2024-7"_s).isNull());
    // The same folio goes through the whole report, so the barcode control must still print an
    // image and its text.
    const DocumentoCompartido doc = CorrerConFilas(u"AÑO-2024-7"_s);
    QVERIFY(doc);
    const QString pdf = m_carpeta.filePath(u"ene.pdf"_s);
    QVERIFY(Exportar::Pdf(*doc, pdf));
    // Reading the text back from the PDF stands in for decoding the bars.
    QVERIFY(DocumentoPrueba::TextoPdf(pdf).contains(u"AÑO-2024-7"_s));
    QCOMPARE(Elemento(*doc, 0, u"bcFolio"_s)->tipo, ElementoDocumento::Tipo::Imagen);
}

void tst_InformeDemostracion::vistaPrevia()
{
    InformeDemostracion inf(DatosDemostracion::ImpuestosDe);
    inf.DataSource = std::make_shared<OrigenFilas>(DatosDemostracion::Lineas());
    // Sets a leftover page range; showing the preview must reset both ends to -1.
    inf.Printer = {2, 3}; // what an earlier run left
    inf.RulerVisible = true;
    // Held in a QPointer so that closing the viewer by Esc is seen as the pointer turning null.
    QPointer<VisorReporte> visor = inf.Mostrar();
    QVERIFY(visor);
    QCOMPARE(inf.Printer.FromPage, -1);
    QCOMPARE(inf.Printer.ToPage, -1);
    QCOMPARE(visor->CantidadPaginas(), 2);
    QCOMPARE(visor->windowTitle(), u"Ventas por cliente"_s);
    QVERIFY(visor->RulerVisible());
    QStringList herramientas;
    // The Exportar tool must be among the toolbar captions. On failure all captions are printed.
    for (int i = 0; i < visor->Ajustes().Toolbar.Tools.Count(); ++i)
        herramientas << visor->Ajustes().Toolbar.Tools.Item(i).Caption;
    QVERIFY2(herramientas.contains(u"Exportar"_s), qPrintable(herramientas.join(u',')));
    // The layout's key handling reaches the preview: Esc closes it.
    QTest::keyClick(visor, Qt::Key_Escape);
    // QTRY_ keeps polling because the viewer is destroyed later, not inside the key click.
    QTRY_VERIFY(visor.isNull());
}

KANTELO_PRUEBA(tst_InformeDemostracion)
#include "tst_InformeDemostracion.moc"
