/*
 * Exercises the report engine Informe by building small layouts in code, running them and reading
 * the laid-out document: its pages, band names, element texts and element rectangles in twips. The
 * helpers in the anonymous namespace place labels and fields at fixed spots, wrap in-memory rows
 * as a data source, give chosen sections a 300-twip band with a label, run a report and count
 * elements on a page. Most tests check the engine's defaults through their expected numbers. Those
 * numbers assume a page of 12240 by 15840 twips with 360-twip margins. init loads the test
 * settings before every test. For the three database tests, it also opens a fresh database of the
 * engine named by the row's motor column, and cleanup clears that database afterwards.
 */
#include "ArbolInforme.h"
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "VentanaErrores.h"

#include "core/base/MensajesGrabadora.h"

#include "core/base/Decimal.h"
#include "output/Informe.h"

#include <QBuffer>
#include <QSet>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ArbolInforme;

namespace {

// Adds a 3000 by 300 label at the left edge of the band and the given top. When no text is passed,
// the control's name becomes its caption, which is how Rotular's labels print their own names.
EtiquetaInforme *Etiqueta(SeccionInforme &s, const QString &nombre, int top, const QString &texto = {})
{
    return s.Agregar<EtiquetaInforme>(nombre, QRect(0, top, 3000, 300), texto.isNull() ? nombre : texto);
}

// Adds a 3000 by 300 field bound to a column at left 3000, beside the labels Etiqueta places at
// left 0. The optional pattern is the field's format string.
CampoInforme *Campo(SeccionInforme &s, const QString &nombre, int top, const QString &columna,
                    const QString &patron = {})
{
    return s.Agregar<CampoInforme>(nombre, QRect(3000, top, 3000, 300), columna, patron);
}

// Returns the rows as a shared source, so one source can be handed to several layouts, as
// errorDeBaseTerminaLaCorrida does with its sub-report.
std::shared_ptr<OrigenFilas> Origen(const QStringList &columnas, const QList<QVariantList> &filas)
{
    return std::make_shared<OrigenFilas>(Filas(columnas, filas));
}

// A layout with a labelled band of 300 twips in every section the test
// names, and one group.
void Rotular(Informe &inf, const QStringList &secciones)
{
    for (const QString &nombre : secciones) {
        SeccionInforme *s = inf.Seccion(nombre);
        // A missing section fails the test and leaves this helper early. The caller then goes on
        // to the remaining steps of the test.
        QVERIFY2(s, qPrintable(nombre));
        // Every labelled band is 300 twips tall, which is the step between the expected tops in
        // the tests.
        s->Height = 300;
        // The label is named "lbl" followed by the section's name, so tests can look up
        // "lblDetail", "lblPageFooter" and so on.
        Etiqueta(*s, u"lbl"_s + nombre, 0);
    }
}

// Gives a null document when the run fails, so QVERIFY(doc) in the tests reports a failed run
// rather than reading a missing document.
DocumentoCompartido Correr(Informe &inf)
{
    if (!inf.Ejecutar())
        return {};
    return inf.Pages();
}

// Counts the elements on one page that came from the named control. QList::value yields an empty
// page for an index past the end, so a missing page counts 0.
int Contar(const Documento &doc, int pagina, const QString &control)
{
    int n = 0;
    for (const ElementoDocumento &e : doc.paginas.value(pagina).elementos)
        n += e.control == control;
    return n;
}

} // namespace

// The engine on small layouts: what prints where, in which order, with
// which text, read from the laid-out document.
class tst_Informe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and before each data row, so the QFETCH inside it sees the current
    // row.
    void init();
    void cleanup();

    void ordenDeSecciones();
    void paginaApaisadaYMargenes();
    void rupturasDeGrupo_data();
    void rupturasDeGrupo();
    void paginasConSuNumeroYTotal();
    void cambiosAlcanzanLoQueSeFormateaDespues();
    void bandaQueNoCabe();
    void saltoDePagina_data();
    void saltoDePagina();
    void eventosDeSeccionesOcultas();
    void lugarVacioEnBandaPosterior();
    void subInformesAnidados();
    void sinFilas();
    void sinOrigenUnDetalle();
    void sumaYCuentaExactas();
    // AgregarMotores supplies the rows whose motor column init fetches for the database tests.
    void sumaDesdeSql_data() { AgregarMotores(); }
    void sumaDesdeSql();
    void formatoDeCampos_data();
    void formatoDeCampos();
    void textoQueCreceEmpujaLoDeAbajo();
    void ajusteEnCualquierParte();
    void cajaCreceConLoQueGuarda();
    void empujaSoloLoQueTieneDebajo_data();
    void empujaSoloLoQueTieneDebajo();
    void marcoMueveYOcultaLoQueContiene();
    void imagenSegunSuAjuste_data();
    void imagenSegunSuAjuste();
    void colorDeFondoDeSeccion();
    void lineaSeMuevePorSuLugar();
    void columnasPorNombre();
    void errorDeBaseTerminaLaCorrida_data() { AgregarMotores(); }
    void errorDeBaseTerminaLaCorrida();
    void eventoCancelaLaCorrida_data() { AgregarMotores(); }
    void eventoCancelaLaCorrida();
    void eventosDelInforme();
    void vistaPreviaSobreviveAlInforme();
    void mostrarModalEsperaAlCierre();

private:
    // Tells init and cleanup whether the current test needs a database.
    static bool UsaBase();
    // The database of the current test's engine. It is opened in init and cleared in cleanup, and
    // only for the tests UsaBase names.
    BaseDePrueba m_base;
};

// The tests with a "motor" column run on a fresh database of that engine.
bool tst_Informe::UsaBase()
{
    // The set is keyed by test function name. A new database test must be added here, or init will
    // not open its database. A name listed here whose test lacks a motor column would make the
    // QFETCH in init fail.
    static const QSet<QByteArray> conBase{"sumaDesdeSql", "errorDeBaseTerminaLaCorrida", "eventoCancelaLaCorrida"};
    return conBase.contains(QTest::currentTestFunction());
}

void tst_Informe::init()
{
    // Applied to every test, database or not, before anything else is built.
    UsarAjustesDePrueba();
    if (!UsaBase())
        return;
    QFETCH(QString, motor);
    // USAR_BASE prepares m_base for the fetched engine; the QVERIFY below then requires that the
    // database opens.
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_Informe::cleanup()
{
    // Mirrors the check in init, so only databases that init opened are cleared.
    if (UsaBase())
        m_base.Limpiar();
}

void tst_Informe::ordenDeSecciones()
{
    Informe inf;
    // Two rows, so the band list shows the detail twice: Detail#0 and Detail#1.
    inf.DataSource = Origen({u"N"_s}, {{1}, {2}});
    // The group has no column, so it never breaks. Its header and footer wrap all rows once.
    inf.AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    Rotular(inf, {u"ReportHeader"_s, u"PageHeader"_s, u"GroupHeader1"_s, u"Detail"_s, u"GroupFooter1"_s,
                  u"PageFooter"_s, u"ReportFooter"_s});
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->paginas.size(), 1);
    // A "#n" suffix gives the row each band was formatted on. The group and report footers come on
    // row 1, before the page footer. The page footer is formatted last, once the page is done.
    QCOMPARE(Bandas(*doc), (QStringList{u"ReportHeader#0"_s, u"PageHeader#0"_s, u"GroupHeader1#0"_s, u"Detail#0"_s,
                                        u"Detail#1"_s, u"GroupFooter1#1"_s, u"ReportFooter#1"_s, u"PageFooter#1"_s}));
    // The report header sits above the page header; the page footer at the
    // bottom of the paper, inside the margin.
    QCOMPARE(Elemento(*doc, 0, u"lblReportHeader"_s)->lugar.top(), 360);
    // 360 top margin plus the 300-twip report header gives 660.
    QCOMPARE(Elemento(*doc, 0, u"lblPageHeader"_s)->lugar.top(), 660);
    // 15840 page height minus the 360 bottom margin minus the 300 footer band gives 15180.
    QCOMPARE(Elemento(*doc, 0, u"lblPageFooter"_s)->lugar.top(), 15840 - 360 - 300);
    // Bands start at the 360-twip left margin, and the label's own left is 0.
    QCOMPARE(Elemento(*doc, 0, u"lblDetail"_s)->lugar.left(), 360);
}

void tst_Informe::paginaApaisadaYMargenes()
{
    Informe inf;
    // Landscape swaps the page's sides: the document reports 15840 wide by 12240 tall, as checked
    // below.
    inf.Orientation = QPageLayout::Landscape;
    inf.LeftMargin = 720;
    inf.BottomMargin = 1000;
    Rotular(inf, {u"Detail"_s, u"PageFooter"_s});
    // The watermark image is carried into the document, where its 10 by 10 size is checked.
    inf.Watermark = QImage(10, 10, QImage::Format_RGB32);
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->tamano, QSize(15840, 12240));
    QCOMPARE(doc->orientacion, QPageLayout::Landscape);
    QCOMPARE(doc->margenIzquierdo, 720);
    QCOMPARE(doc->margenInferior, 1000);
    QCOMPARE(doc->marcaDeAgua.size(), QSize(10, 10));
    // The new left margin of 720 moves the band right; the top margin stays at its 360 default.
    QCOMPARE(Elemento(*doc, 0, u"lblDetail"_s)->lugar.topLeft(), QPoint(720, 360));
    // 12240 page height minus the 1000 bottom margin minus the 300 footer gives 10940.
    QCOMPARE(Elemento(*doc, 0, u"lblPageFooter"_s)->lugar.top(), 12240 - 1000 - 300);
}

void tst_Informe::rupturasDeGrupo_data()
{
    // Each row gives the outer and inner group columns, the data rows as "A B" pairs split by ';',
    // and the expected band sequence.
    QTest::addColumn<QString>("exterior");
    QTest::addColumn<QString>("interior");
    QTest::addColumn<QString>("filas");
    QTest::addColumn<QString>("bandas");
    // Only column B changes, from x to y, so only the inner group closes and reopens between the
    // rows.
    QTest::newRow("rompe el interior") << u"A"_s << u"B"_s << u"a x;a y"_s
                                       << u"H1#0 H2#0 D#0 F2#0 H2#1 D#1 F2#1 F1#1"_s;
    // A change in the outer column closes the inner group as well, even though B stays x.
    QTest::newRow("el exterior rompe al interior") << u"A"_s << u"B"_s << u"a x;b x"_s
                                                   << u"H1#0 H2#0 D#0 F2#0 F1#0 H1#1 H2#1 D#1 F2#1 F1#1"_s;
    // An empty outer column never breaks, so the outer header and footer appear once around
    // everything.
    QTest::newRow("sin columna abarca todo") << QString() << u"B"_s << u"a x;b x"_s
                                             << u"H1#0 H2#0 D#0 D#1 F2#1 F1#1"_s;
    // A group column that the rows lack never breaks.
    QTest::newRow("columna que las filas no tienen") << u"ZZZ"_s << QString() << u"a x;b y"_s
                                                     << u"H1#0 H2#0 D#0 D#1 F2#1 F1#1"_s;
    // Rows are not sorted or merged: a group breaks at each change from the previous row, so the
    // return to "a" opens a third group.
    QTest::newRow("sin ordenar rompe en cada cambio") << u"A"_s << QString() << u"a x;b x;a x"_s
                                                      << u"H1#0 H2#0 D#0 F2#0 F1#0 H1#1 H2#1 D#1 F2#1 F1#1 "
                                                         u"H1#2 H2#2 D#2 F2#2 F1#2"_s;
    // The column is found as "a" even though the source names it "A", yet the values "a" and "A"
    // count as different and break the group.
    QTest::newRow("mayusculas cuentan") << u"a"_s << QString() << u"a x;A x"_s
                                        << u"H1#0 H2#0 D#0 F2#0 F1#0 H1#1 H2#1 D#1 F2#1 F1#1"_s;
}

void tst_Informe::rupturasDeGrupo()
{
    QFETCH(QString, exterior);
    QFETCH(QString, interior);
    QFETCH(QString, filas);
    QFETCH(QString, bandas);
    QList<QVariantList> datos;
    // Splits "a x;a y" into rows, then each row on the blank into the A and B values.
    for (const QString &fila : filas.split(u';')) {
        const QStringList valores = fila.split(u' ');
        datos << QVariantList{valores.at(0), valores.at(1)};
    }
    Informe inf;
    inf.DataSource = Origen({u"A"_s, u"B"_s}, datos);
    // Groups are added outside in: the first added is the outer group, the second nests inside it.
    inf.AgregarGrupo(u"H1"_s, u"F1"_s, exterior);
    inf.AgregarGrupo(u"H2"_s, u"F2"_s, interior);
    // Renames the detail section to "D" so its bands match the short names in the data rows.
    inf.Detail.Name = u"D"_s;
    Rotular(inf, {u"H1"_s, u"H2"_s, u"D"_s, u"F2"_s, u"F1"_s});
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(Bandas(*doc).join(u' '), bandas);
}

void tst_Informe::paginasConSuNumeroYTotal()
{
    // Body: from 360 + 500 to 15840 - 360 - 400, 14220 twips: 14 details of
    // 1000 a page.
    QList<QVariantList> filas;
    for (int i = 1; i <= 30; ++i)
        filas << QVariantList{i};
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, filas);
    inf.PageHeader.Height = 500;
    // A page total in the page header is known only after the last page is laid out; the test
    // expects 3 on every header.
    auto *totalArriba = Campo(inf.PageHeader, u"fldTotalArriba"_s, 0, {});
    totalArriba->SummaryType = CampoInforme::Resumen::TotalPaginas;
    inf.Detail.Height = 1000;
    Campo(inf.Detail, u"fldN"_s, 0, u"N"_s);
    inf.PageFooter.Height = 400;
    Etiqueta(inf.PageFooter, u"lblPagina"_s, 0, u"Página"_s);
    auto *n = Campo(inf.PageFooter, u"fldPagina"_s, 0, {});
    n->SummaryType = CampoInforme::Resumen::NumeroPagina;
    // The quoted part of the pattern is printed as is, so the total reads "de 3".
    auto *total = Campo(inf.PageFooter, u"fldTotal"_s, 0, {}, u"\"de \"0"_s);
    total->SummaryType = CampoInforme::Resumen::TotalPaginas;

    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->paginas.size(), 3);
    // 30 rows at 14 a page split as 14, 14 and 2.
    QCOMPARE(QList<int>({Contar(*doc, 0, u"fldN"_s), Contar(*doc, 1, u"fldN"_s), Contar(*doc, 2, u"fldN"_s)}),
             QList<int>({14, 14, 2}));
    QCOMPARE(TextosDe(*doc, u"fldN"_s).first(), u"1"_s);
    QCOMPARE(TextosDe(*doc, u"fldN"_s).last(), u"30"_s);
    QCOMPARE(TextosDe(*doc, u"fldPagina"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(TextosDe(*doc, u"fldTotal"_s), (QStringList{u"de 3"_s, u"de 3"_s, u"de 3"_s}));
    QCOMPARE(TextosDe(*doc, u"fldTotalArriba"_s), (QStringList{u"3"_s, u"3"_s, u"3"_s}));
    for (int p = 0; p < 3; ++p) {
        // Page headers sit at the top margin, 360.
        QCOMPARE(Elemento(*doc, p, u"fldTotalArriba"_s)->lugar.top(), 360);
        QCOMPARE(Elemento(*doc, p, u"fldPagina"_s)->lugar.top(), 15840 - 360 - 400);
        // The first detail on each page starts under the 500-twip header: 360 plus 500 gives 860.
        QCOMPARE(Elemento(*doc, p, u"fldN"_s)->lugar.top(), 860);
        // No detail may reach past the footer's top, which is at 15840 - 360 - 400 = 15080.
        for (const ElementoDocumento &e : doc->paginas.at(p).elementos)
            if (e.control == u"fldN"_s)
                QVERIFY2(e.lugar.top() + e.lugar.height() <= 15840 - 360 - 400, qPrintable(e.texto));
    }
}

void tst_Informe::cambiosAlcanzanLoQueSeFormateaDespues()
{
    // 14 details of 1000 a page, as above; 30 rows make 3 pages.
    QList<QVariantList> filas;
    for (int i = 0; i < 30; ++i)
        filas << QVariantList{i};
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, filas);
    Rotular(inf, {u"PageHeader"_s, u"PageFooter"_s});
    inf.PageHeader.Height = 500;
    inf.PageFooter.Height = 400;
    inf.Detail.Height = 1000;
    Campo(inf.Detail, u"fldN"_s, 0, u"N"_s);
    // Control finds a control by name across the layout's sections, here the label Rotular put in
    // the page footer.
    auto *pie = inf.Control<EtiquetaInforme>(u"lblPageFooter"_s);
    inf.Detail.Format = [&] {
        // Row 3 is on page 1, whose footer is formatted once the page is
        // full; row 20 is on page 2, whose header is already placed.
        if (inf.FilaActual() == 3)
            pie->Caption = u"cambiado"_s;
        if (inf.FilaActual() == 20)
            inf.PageHeader.Visible = false;
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->paginas.size(), 3);
    // The changed caption stays, so every footer, including the first, prints it.
    QCOMPARE(TextosDe(*doc, u"lblPageFooter"_s), (QStringList{u"cambiado"_s, u"cambiado"_s, u"cambiado"_s}));
    // Only the first two pages carry the header. The third page began after row 20 hid it.
    QCOMPARE(TextosDe(*doc, u"lblPageHeader"_s).size(), 2);
    QVERIFY(!Elemento(*doc, 2, u"lblPageHeader"_s));
    // Without its header, the last page's rows start at the top margin.
    QCOMPARE(Elemento(*doc, 2, u"fldN"_s)->lugar.top(), 360);
}

void tst_Informe::bandaQueNoCabe()
{
    // Page body: 360 to 15480. Details of 8000 with controls at their top
    // and 7000 twips down: the second is cut between its controls; the
    // third, grown to 14500 by its event, moves on whole, because every
    // line inside it would cut the control spanning it.
    Informe inf;
    // Three rows of 8000 twips each, on a page body of 15120.
    inf.DataSource = Origen({u"N"_s}, {{1}, {2}, {3}});
    inf.Detail.Height = 8000;
    Campo(inf.Detail, u"fldArriba"_s, 0, u"N"_s);
    Campo(inf.Detail, u"fldAbajo"_s, 7000, u"N"_s);
    int eventos = 0;
    // Counts every Format call and grows the third row's band and its upper control, making the
    // control span almost the whole band.
    inf.Detail.Format = [&inf, &eventos] {
        ++eventos;
        if (inf.FilaActual() == 2) {
            inf.Detail.Height = 14500;
            inf.Detail.Control(u"fldArriba"_s)->Height = 14400;
        }
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->paginas.size(), 3);
    // Page 0 holds both fields of row 1 and the upper field of row 2. Row 2 starts at 8360, and
    // its lower field at 15360 would end at 15660, past 15480.
    QCOMPARE(Textos(*doc, 0), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
    // Only row 2's lower field continues on the second page.
    QCOMPARE(Textos(*doc, 1), (QStringList{u"2"_s}));
    // The cut part starts at the top of the next page.
    QCOMPARE(Elemento(*doc, 1, u"fldAbajo"_s)->lugar.top(), 360);
    QCOMPARE(Textos(*doc, 2), (QStringList{u"3"_s, u"3"_s}));
    QCOMPARE(Elemento(*doc, 2, u"fldArriba"_s)->lugar.top(), 360);
    // A band cut or moved is not formatted again.
    QCOMPARE(eventos, 3);

    // A control taller than a page is cut at the page's end.
    Informe alto;
    alto.Detail.Height = 20000;
    // The 20000-twip label is taller than the 15120-twip page body.
    auto *campo = alto.Detail.Agregar<EtiquetaInforme>(u"lblAlto"_s, QRect(0, 0, 3000, 20000), u"x"_s);
    // The pointer is not read again; only the document is checked.
    Q_UNUSED(campo)
    const DocumentoCompartido cortado = Correr(alto);
    QVERIFY(cortado);
    QCOMPARE(cortado->paginas.size(), 1);
    // The label is cut to the full page body: 15840 minus the two 360 margins gives 15120.
    QCOMPARE(Elemento(*cortado, 0, u"lblAlto"_s)->lugar.height(), 15840 - 720);
}

void tst_Informe::saltoDePagina_data()
{
    QTest::addColumn<bool>("activo");
    QTest::addColumn<int>("paginas");
    QTest::newRow("activo") << true << 2;
    QTest::newRow("desactivado por el evento") << false << 1;
}

void tst_Informe::saltoDePagina()
{
    QFETCH(bool, activo);
    QFETCH(int, paginas);
    Informe inf;
    inf.ReportFooter.Height = 1000;
    Etiqueta(inf.ReportFooter, u"lblAntes"_s, 0);
    // A page break at 400 twips down the 1000-twip report footer, between the two labels.
    inf.ReportFooter.Agregar<SaltoPagina>(u"PageBreak1"_s, 400);
    Etiqueta(inf.ReportFooter, u"lblDespues"_s, 500);
    // The footer's event decides on each run whether the break acts, using the row's activo value.
    inf.ReportFooter.Format = [&] { inf.Control<SaltoPagina>(u"PageBreak1"_s)->Enabled = activo; };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(doc->paginas.size(), paginas);
    QVERIFY(Elemento(*doc, 0, u"lblAntes"_s));
    const ElementoDocumento *despues = Elemento(*doc, paginas - 1, u"lblDespues"_s);
    QVERIFY(despues);
    // With the break active, the lower label starts on a new page 100 below the top margin,
    // because 500 minus the break at 400 is 100. Without it, the label stays on the first page at
    // 360 plus 500.
    QCOMPARE(despues->lugar.top(), activo ? 360 + 100 : 360 + 500);
}

void tst_Informe::eventosDeSeccionesOcultas()
{
    Informe inf;
    inf.DataSource = Origen({u"CLIENTE"_s, u"IMPORTE"_s}, {{u"A"_s, 1}, {u"A"_s, 2}, {u"B"_s, 3}});
    GrupoInforme &g = inf.AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"CLIENTE"_s);
    Rotular(inf, {u"Detail"_s, u"GroupFooter1"_s});
    // The hidden footer is still formatted: its event runs and its sum accumulates, but nothing of
    // it prints.
    g.Pie.Visible = false;
    auto *suma = Campo(g.Pie, u"fldSuma"_s, 0, u"IMPORTE"_s);
    suma->SummaryType = CampoInforme::Resumen::Suma;
    QStringList vistos;
    // The column is read as "cliente" against the source's CLIENTE. The sum field's Text, read in
    // the event, already holds the group's total.
    g.Pie.Format = [&] { vistos << u"pie "_s + inf.Campo(u"cliente"_s).toString() + u' ' + suma->Text; };
    inf.Detail.Format = [&] {
        vistos << u"detalle "_s + inf.Campo(u"IMPORTE"_s).toString();
        // Hides the band of the second row only: the change stays until
        // the event undoes it.
        inf.Detail.Visible = inf.FilaActual() != 1;
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    // Group A's footer runs after its two details and still reads the last row of A, with the sum
    // 1 + 2 = 3. Group B's footer follows its only detail, with 3.
    QCOMPARE(vistos, (QStringList{u"detalle 1"_s, u"detalle 2"_s, u"pie A 3"_s, u"detalle 3"_s, u"pie B 3"_s}));
    // Row 1's band is missing. The event makes the band visible again on row 2, so the hiding
    // lasts for that one row.
    QCOMPARE(Bandas(*doc), (QStringList{u"Detail#0"_s, u"Detail#2"_s}));
}

namespace {

// A sub-report that counts the rows it formatted over all its runs.
class HijoContador : public Informe {
public:
    HijoContador()
    {
        // Each row of the sub-report is 250 twips tall, and its field shows column X.
        Detail.Height = 250;
        Detail.Agregar<CampoInforme>(u"fldHijo"_s, QRect(0, 0, 2000, 250), u"X"_s);
        // The count survives between runs because the object is reused as a sub-report.
        Detail.Format = [this] { ++formateadas; };
        // The sub-report also has a page header and footer. The tests expect neither to print
        // inside the parent's band.
        PageHeader.Height = 200;
        PageHeader.Agregar<EtiquetaInforme>(u"lblHijoPagina"_s, QRect(0, 0, 2000, 200), u"no"_s);
        PageFooter.Height = 200;
        PageFooter.Agregar<EtiquetaInforme>(u"lblHijoPie"_s, QRect(0, 0, 2000, 200), u"no"_s);
    }
    int formateadas = 0;
};

} // namespace

void tst_Informe::lugarVacioEnBandaPosterior()
{
    HijoContador hijo;
    hijo.DataSource = Origen({u"X"_s}, {{u"h1"_s}, {u"h2"_s}, {u"h3"_s}});
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, {{0}, {1}, {2}});
    inf.Detail.Height = 700;
    // A 2000 by 300 place at left 500 in a 700-twip detail, with a label 400 twips down.
    auto *lugar = inf.Detail.Agregar<SubInforme>(u"SubHijo"_s, QRect(500, 0, 2000, 300));
    Etiqueta(inf.Detail, u"lblDebajo"_s, 400);
    // Only rows whose N is not 1 get the sub-report, so row 1's place has no report.
    inf.Detail.Format = [&] {
        if (inf.Campo(u"N"_s).toInt() != 1)
            lugar->Report = &hijo;
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(TextosDe(*doc, u"fldHijo"_s),
             (QStringList{u"h1"_s, u"h2"_s, u"h3"_s, u"h1"_s, u"h2"_s, u"h3"_s}));
    // The sub-report runs for rows 0 and 2, three rows each time, giving 6 formatted rows.
    QCOMPARE(hijo.formateadas, 6);
    QVERIFY(TextosDe(*doc, u"lblHijoPagina"_s).isEmpty());
    QVERIFY(TextosDe(*doc, u"lblHijoPie"_s).isEmpty());
    // After the run the place holds no report again. Each row's event must set it, and row 1
    // prints nothing because it did not.
    QVERIFY(lugar->Report == nullptr);
    QList<int> tops;
    for (const QRect &r : Lugares(*doc, 0, u"lblDebajo"_s))
        tops << r.top();
    // 3 rows of 250 fill the place of 300: what lies below moves 450 down,
    // and the detail grows as much. The second row's place stays empty.
    QCOMPARE(tops, (QList<int>{360 + 400 + 450, 360 + 1150 + 400, 360 + 1150 + 700 + 400 + 450}));
    const ElementoDocumento *fila = Elemento(*doc, 0, u"fldHijo"_s);
    // The sub-report's first row sits at the place's corner: left margin plus 500, top of the
    // band. No page header of the sub-report comes before it.
    QCOMPARE(fila->lugar.topLeft(), QPoint(360 + 500, 360));
}

void tst_Informe::subInformesAnidados()
{
    // A payment, its documents, each document's taxes: places inside
    // places, each formatted with its own rows.
    Informe impuestos;
    // The tax layout gets no data source here. The document layout's event gives it new rows for
    // each document.
    impuestos.Detail.Height = 200;
    Campo(impuestos.Detail, u"fldImpuesto"_s, 0, u"I"_s)->Height = 200;
    Informe documentos;
    documentos.DataSource = Origen({u"D"_s}, {{u"A"_s}, {u"B"_s}});
    documentos.Detail.Height = 300;
    Campo(documentos.Detail, u"fldDocumento"_s, 0, u"D"_s)->Height = 200;
    auto *lugarImpuestos = documentos.Detail.Agregar<SubInforme>(u"SubImpuestos"_s, QRect(500, 200, 3000, 100));
    documentos.Detail.Format = [&] {
        const QString d = documentos.Campo(u"D"_s).toString();
        // Builds two tax rows named after the current document, so each document shows its own
        // taxes.
        impuestos.DataSource = Origen({u"I"_s}, {{QString(d + u"-iva"_s)}, {QString(d + u"-ieps"_s)}});
        // The place must be filled again on every row, since a place is empty again after its run.
        lugarImpuestos->Report = &impuestos;
    };
    Informe pago;
    pago.Detail.Height = 300;
    auto *lugarDocumentos = pago.Detail.Agregar<SubInforme>(u"SubDocumentos"_s, QRect(0, 0, 5000, 300));
    auto *lugarPropio = pago.Detail.Agregar<SubInforme>(u"SubPropio"_s, QRect(6000, 0, 1000, 300));
    pago.Detail.Format = [&] {
        lugarDocumentos->Report = &documentos;
        lugarPropio->Report = &pago; // itself: prints nothing, loops never
    };
    const DocumentoCompartido doc = Correr(pago);
    QVERIFY(doc);
    QCOMPARE(TextosDe(*doc, u"fldDocumento"_s), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(TextosDe(*doc, u"fldImpuesto"_s), (QStringList{u"A-iva"_s, u"A-ieps"_s, u"B-iva"_s, u"B-ieps"_s}));
    // Each document's taxes under it, the second document under those.
    QList<int> tops;
    for (const QRect &r : Lugares(*doc, 0, u"fldImpuesto"_s))
        tops << r.top();
    // Document A's band starts at 360, and its tax place starts 200 down. Two taxes of 200 fill
    // the 100-twip place and grow the band by 300, to 600. Document B then starts at 360 + 600,
    // and its taxes follow the same way.
    QCOMPARE(tops, (QList<int>{360 + 200, 360 + 400, 360 + 600 + 200, 360 + 600 + 400}));
    // Left margin 360, plus the tax place's left of 500, plus the field's left of 3000 from the
    // Campo helper.
    QCOMPARE(Lugares(*doc, 0, u"fldImpuesto"_s).first().left(), 360 + 500 + 3000);
}

namespace {

class SinFilas : public Informe {
public:
    SinFilas()
    {
        // A source with a column N and no rows.
        DataSource = std::make_shared<OrigenFilas>(Filas({u"N"_s}, {}));
        AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"N"_s);
        // Records, on each detail event, whether the data has ended, the current row and the row
        // count. QString::arg prints the bool as 1.
        Detail.Format = [this] { detalle << QStringLiteral("fin=%1 fila=%2 registros=%3").arg(FinDeDatos()).arg(FilaActual()).arg(Registros()); };
    }
    QStringList detalle;
};

} // namespace

void tst_Informe::sinFilas()
{
    SinFilas inf;
    Rotular(inf, {u"ReportHeader"_s, u"PageHeader"_s, u"GroupHeader1"_s, u"Detail"_s, u"GroupFooter1"_s,
                  u"PageFooter"_s, u"ReportFooter"_s});
    // Gives the bound field a design-time text, which the run must replace.
    Campo(*inf.Seccion(u"GroupFooter1"_s), u"fldN"_s, 0, u"N"_s)->Text = u"diseño"_s;
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    // With no rows, band names carry no row suffix. The detail band is not printed, although
    // Rotular gave it a label.
    QCOMPARE(Bandas(*doc), (QStringList{u"ReportHeader"_s, u"PageHeader"_s, u"GroupHeader1"_s, u"GroupFooter1"_s,
                                        u"ReportFooter"_s, u"PageFooter"_s}));
    // The detail event still runs once, at end of data, on row -1 with zero records.
    QCOMPARE(inf.detalle, QStringList{u"fin=1 fila=-1 registros=0"_s});
    // A bound field shows nothing without a row.
    QCOMPARE(TextosDe(*doc, u"fldN"_s), QStringList{QString()});
}

void tst_Informe::sinOrigenUnDetalle()
{
    Informe inf;
    Rotular(inf, {u"Detail"_s});
    int veces = 0;
    // Counts detail events in a report with no data source.
    inf.Detail.Format = [&] { ++veces; };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(veces, 1);
    // Without a source, the detail is formatted and printed exactly once, with no row suffix.
    QCOMPARE(Bandas(*doc), QStringList{u"Detail"_s});
}

void tst_Informe::sumaYCuentaExactas()
{
    // 0.075 three times is 0.225, shown with two decimals as 0.23; added
    // as doubles it is 0.22499999999999998 and would show 0.22.
    Informe inf;
    inf.DataSource = Origen({u"IMPORTE"_s, u"G"_s}, {{0.075, 1}, {0.075, 1}, {0.075, 1}, {1.5, 2}});
    // Groups by G: three rows of group 1, then one row of group 2.
    GrupoInforme &g = inf.AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s, u"G"_s);
    g.Pie.Height = 300;
    auto *suma = Campo(g.Pie, u"fldSuma"_s, 0, u"IMPORTE"_s, u"0.00"_s);
    suma->SummaryType = CampoInforme::Resumen::Suma;
    // A Cuenta summary counts the group's rows: 3 and then 1.
    auto *cuenta = g.Pie.Agregar<CampoInforme>(u"fldCuenta"_s, QRect(6000, 0, 1000, 300), u"IMPORTE"_s);
    cuenta->SummaryType = CampoInforme::Resumen::Cuenta;
    inf.ReportFooter.Height = 300;
    auto *total = Campo(inf.ReportFooter, u"fldTotal"_s, 0, u"IMPORTE"_s, u"$#,##0.00"_s);
    total->SummaryType = CampoInforme::Resumen::Suma;
    // With report scope the sum runs over all rows: 0.225 + 1.5 = 1.725, printed "$1.73" with the
    // pattern and "1.725" without one.
    total->SummaryRunning = CampoInforme::Alcance::Informe;
    auto *sinPatron = inf.ReportFooter.Agregar<CampoInforme>(u"fldSinPatron"_s, QRect(6000, 0, 2000, 300), u"IMPORTE"_s);
    sinPatron->SummaryType = CampoInforme::Resumen::Suma;
    sinPatron->SummaryRunning = CampoInforme::Alcance::Informe;
    // A group summary placed outside its group, by the group's name.
    auto *ultimoGrupo = inf.ReportFooter.Agregar<CampoInforme>(u"fldUltimoGrupo"_s, QRect(8000, 0, 2000, 300),
                                                               u"IMPORTE"_s, u"0.00"_s);
    ultimoGrupo->SummaryType = CampoInforme::Resumen::Suma;
    // The group is named by its header in lower case. In the report footer the field shows the
    // last group's sum, 1.50.
    ultimoGrupo->SummaryGroup = u"groupheader1"_s;
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(TextosDe(*doc, u"fldSuma"_s), (QStringList{u"0.23"_s, u"1.50"_s}));
    QCOMPARE(TextosDe(*doc, u"fldCuenta"_s), (QStringList{u"3"_s, u"1"_s}));
    QCOMPARE(TextosDe(*doc, u"fldTotal"_s), QStringList{u"$1.73"_s});
    QCOMPARE(TextosDe(*doc, u"fldSinPatron"_s), QStringList{u"1.725"_s});
    QCOMPARE(TextosDe(*doc, u"fldUltimoGrupo"_s), QStringList{u"1.50"_s});
}

void tst_Informe::sumaDesdeSql()
{
    // IMPORTE holds six decimals. The three tested rows store 0.075; a fourth, tiny row is kept
    // out by the WHERE clause.
    QVERIFY(Ejecutar(u"CREATE TABLE PRUEBA_SUMA (ID INTEGER, IMPORTE NUMERIC(18,6), NOTA VARCHAR(20))"_s));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(Ejecutar(u"INSERT INTO PRUEBA_SUMA (ID, IMPORTE, NOTA) VALUES (?, ?, ?)"_s,
                         {i, u"0.075"_s, u"Ñ"_s}));
    QVERIFY(Ejecutar(u"INSERT INTO PRUEBA_SUMA (ID, IMPORTE, NOTA) VALUES (?, ?, ?)"_s, {4, u"0.000001"_s, u"z"_s}));
    Informe inf;
    // The column comes back aliased as "Importe", and the parameter keeps only IDs up to 3.
    inf.DataSource = std::make_shared<OrigenSql>(u"SELECT ID, IMPORTE AS Importe, NOTA FROM PRUEBA_SUMA WHERE ID <= ? ORDER BY ID"_s,
                                                 QVariantList{3});
    QStringList leidos;
    inf.Detail.Format = [&] {
        // Reads the same amount by three spellings of its name: as a variant's text, as a double,
        // and through CampoNumero's text. It also reads the non-ASCII note.
        leidos << inf.Campo(u"importe"_s).toString() + u' ' + QString::number(inf.Campo(u"IMPORTE"_s).toDouble()) +
                      u' ' + inf.CampoNumero(u"Importe"_s).Texto() + u' ' + inf.Campo(u"nota"_s).toString();
    };
    Campo(inf.Detail, u"fldImporte"_s, 0, u"IMPORTE"_s);
    inf.ReportFooter.Height = 300;
    // The total field is bound with a lower-case name; 3 × 0.075 = 0.225, shown as 0.23.
    auto *total = Campo(inf.ReportFooter, u"fldTotal"_s, 0, u"importe"_s, u"0.00"_s);
    total->SummaryType = CampoInforme::Resumen::Suma;
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(TextosDe(*doc, u"fldTotal"_s), QStringList{u"0.23"_s});
    // The events read amounts alike on both engines, as text and as numbers.
    QCOMPARE(leidos, QStringList(3, u"0.075 0.075 0.075 Ñ"_s));

    // A tiny amount without a pattern in the default number form.
    Informe diminuto;
    // Reads only the tiny row 4.
    diminuto.DataSource = std::make_shared<OrigenSql>(u"SELECT IMPORTE FROM PRUEBA_SUMA WHERE ID = ?"_s, QVariantList{4});
    diminuto.Detail.Height = 300;
    Campo(diminuto.Detail, u"fldImporte"_s, 0, u"IMPORTE"_s);
    const DocumentoCompartido chico = Correr(diminuto);
    QVERIFY(chico);
    // Without a pattern, a number this small is shown in exponent form.
    QCOMPARE(TextosDe(*chico, u"fldImporte"_s), QStringList{u"1E-06"_s});
}

void tst_Informe::formatoDeCampos_data()
{
    // Each row gives one value, a pattern that may be empty, and the text the field must print.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("texto");
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    // A double expected to round up to 2.68 under a two-decimal pattern.
    QTest::newRow("doble redondeado hacia arriba") << QVariant(2.675) << u"#,##0.00"_s << u"2.68"_s;
    QTest::newRow("decimal exacto") << QVariant::fromValue(Decimal::DesdeMantisa(2675, 3)) << u"0.00"_s << u"2.68"_s;
    // Numeric text is read as a number, then formatted with a thousands separator and the literal
    // prefix.
    QTest::newRow("texto numerico") << QVariant(u"1234.5"_s) << u"$#,##0.00"_s << u"$1,234.50"_s;
    // The six zeros always print, and the two optional places drop when unused.
    QTest::newRow("decimales opcionales") << QVariant(12.5) << u"#,##0.000000##"_s << u"12.500000"_s;
    QTest::newRow("euros") << QVariant(1234567.891) << u"€###,###,##0.00"_s << u"€1,234,567.89"_s;
    QTest::newRow("entero") << QVariant(16) << u"##0"_s << u"16"_s;
    // "mm" reads as month after the year and as minutes after "hh", so one pattern gives both.
    QTest::newRow("fecha y hora") << QVariant(momento) << u"yyyy-mm-ddThh:mm:ss"_s << u"2024-03-05T14:07:09"_s;
    // Date and time text in the database's text form is read as a date before formatting.
    QTest::newRow("fecha de sqlite en texto") << QVariant(u"2024-03-05 14:07:09"_s) << u"yyyy-mm-ddThh:mm:ss"_s
                                              << u"2024-03-05T14:07:09"_s;
    // "mmm" gives the month's short name in Spanish and in lower case.
    QTest::newRow("mes en espanol") << QVariant(momento) << u"dd/mmm/yyyy"_s << u"05/mar/2024"_s;
    QTest::newRow("fecha americana") << QVariant(QDate(2024, 3, 5)) << u"mm/dd/yyyy"_s << u"03/05/2024"_s;
    // Without a pattern, very small and very large numbers take exponent form. 0.00001 still
    // prints plainly, while 0.000001 and 1e15 do not.
    QTest::newRow("sin patron diminuto") << QVariant(0.000001) << QString() << u"1E-06"_s;
    QTest::newRow("sin patron") << QVariant(1234.5) << QString() << u"1234.5"_s;
    QTest::newRow("sin patron negativo") << QVariant(-0.5) << QString() << u"-0.5"_s;
    QTest::newRow("sin patron cinco ceros") << QVariant(0.00001) << QString() << u"0.00001"_s;
    QTest::newRow("sin patron enorme") << QVariant(1e15) << QString() << u"1E+15"_s;
    QTest::newRow("sin patron quince cifras")
        << QVariant::fromValue(Decimal::Leer(u"123456789.123456789"_s)) << QString() << u"123456789.123457"_s;
    // Without a pattern, a date and time print in the year-month-day form with a blank before the
    // time.
    QTest::newRow("sin patron fecha") << QVariant(momento) << QString() << u"2024-03-05 14:07:09"_s;
    // A null value prints an empty text whatever the pattern.
    QTest::newRow("nulo") << QVariant() << u"#,##0.00"_s << QString();
    // Text that is not a number passes through a number pattern unchanged.
    QTest::newRow("texto que no es numero") << QVariant(u"N/A"_s) << u"#,##0.00"_s << u"N/A"_s;
    // A date pattern does not apply to a number; the number prints in its default form.
    QTest::newRow("numero con patron de fecha") << QVariant::fromValue(Decimal::Leer(u"0.000001"_s))
                                                << u"yyyy-mm-dd"_s << u"1E-06"_s;
}

void tst_Informe::formatoDeCampos()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, patron);
    QFETCH(QString, texto);
    Informe inf;
    // One row with one column, so the field prints exactly once.
    inf.DataSource = Origen({u"V"_s}, {{valor}});
    inf.Detail.Height = 300;
    Campo(inf.Detail, u"fldV"_s, 0, u"V"_s, patron);
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QCOMPARE(TextosDe(*doc, u"fldV"_s), QStringList{texto});
}

void tst_Informe::textoQueCreceEmpujaLoDeAbajo()
{
    const QString largo = u"Papel bond tamaño carta de 75 gramos, caja con diez paquetes de quinientas hojas"_s;
    Informe inf;
    inf.DataSource = Origen({u"D"_s}, {{largo}, {u"corto"_s}});
    inf.Detail.Height = 600;
    // The growing field and the fixed one beside it hold the same long text. Only the first may
    // grow past 250.
    auto *crece = inf.Detail.Agregar<CampoInforme>(u"fldCrece"_s, QRect(0, 0, 1500, 250), u"D"_s);
    crece->CanGrow = true;
    inf.Detail.Agregar<CampoInforme>(u"fldFijo"_s, QRect(2000, 0, 1500, 250), u"D"_s);
    // The label below the growing field, designed 300 twips down.
    Etiqueta(inf.Detail, u"lblDebajo"_s, 300);
    // Past the section's height: cut, or not printed at all, even where
    // nothing pushes it and the band grew beside it.
    inf.Detail.Agregar<EtiquetaInforme>(u"lblCruza"_s, QRect(1000, 450, 1000, 300), u"cruza"_s);
    inf.Detail.Agregar<EtiquetaInforme>(u"lblFuera"_s, QRect(6000, 650, 1000, 300), u"fuera"_s);
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const QList<QRect> crecido = Lugares(*doc, 0, u"fldCrece"_s);
    const QList<QRect> fijo = Lugares(*doc, 0, u"fldFijo"_s);
    const QList<QRect> debajo = Lugares(*doc, 0, u"lblDebajo"_s);
    QCOMPARE(crecido.size(), 2);
    const int crecimiento = crecido.at(0).height() - 250;
    // The growth is at least three times 180 twips, so the text took several lines.
    QVERIFY2(crecimiento >= 3 * 180, qPrintable(QString::number(crecido.at(0).height()))); // several lines
    // Without CanGrow the field keeps its designed height.
    QCOMPARE(fijo.at(0).height(), 250);
    // The label below moves down by the growth.
    QCOMPARE(debajo.at(0).top(), 360 + 300 + crecimiento);
    // The band grew as much: the next row starts lower.
    QCOMPARE(crecido.at(1).top(), 360 + 600 + crecimiento);
    // The short text fits in one line, so the second row's field does not grow.
    QCOMPARE(crecido.at(1).height(), 250);
    QCOMPARE(debajo.at(1).top(), 360 + 600 + crecimiento + 300);
    // A control starting below the band's 600-twip height never prints.
    QVERIFY(TextosDe(*doc, u"lblFuera"_s).isEmpty());
    const QList<QRect> cruza = Lugares(*doc, 0, u"lblCruza"_s);
    QCOMPARE(cruza.size(), 2);
    // Pushed down with the rest, and cut where the grown band ends.
    QCOMPARE(cruza.at(0), QRect(360 + 1000, 360 + 450 + crecimiento, 1000, 150));
    QCOMPARE(cruza.at(1), QRect(360 + 1000, 360 + 600 + crecimiento + 450, 1000, 150));
}

void tst_Informe::ajusteEnCualquierParte()
{
    // A seal has no blanks: only wrapping anywhere breaks it into lines.
    const QString sello = QString(u"Qm9yZGVyU2VsbG9EaWdpdGFs"_s).repeated(8);
    Informe inf;
    inf.Detail.Height = 300;
    auto *palabras = inf.Detail.Agregar<EtiquetaInforme>(u"lblPalabras"_s, QRect(0, 0, 3000, 250), sello);
    auto *cualquiera = inf.Detail.Agregar<EtiquetaInforme>(u"lblCualquiera"_s, QRect(4000, 0, 3000, 250), sello);
    // Both labels may grow, but only one may break lines inside a word.
    palabras->CanGrow = cualquiera->CanGrow = true;
    cualquiera->WrapAnywhere = true;
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const ElementoDocumento *una = Elemento(*doc, 0, u"lblPalabras"_s);
    const ElementoDocumento *varias = Elemento(*doc, 0, u"lblCualquiera"_s);
    // Breaking only at blanks finds no place to break, so that label stays one line of 250.
    QCOMPARE(una->lugar.height(), 250);
    QVERIFY2(varias->lugar.height() >= 4 * 180, qPrintable(QString::number(varias->lugar.height())));
    // The wrapping choice reaches the document element, so the drawing side can repeat it.
    QVERIFY(varias->ajustarEnCualquierParte);
    // Checks the font family the element carries when none was set on the label.
    QCOMPARE(varias->letra.family(), u"Liberation Sans"_s);
}

// A box drawn around a text that grew, or around what it pushed down,
// still holds it; a box beside the text keeps its height and one below it
// moves down whole.
void tst_Informe::cajaCreceConLoQueGuarda()
{
    Informe inf;
    inf.Detail.Height = 2000;
    auto *crece = inf.Detail.Agregar<EtiquetaInforme>(
        u"lblCrece"_s, QRect(200, 200, 1500, 250),
        u"NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL 99/100 P"_s);
    // The long caption in a 1500-wide label wraps to several lines and grows the label.
    crece->CanGrow = true;
    inf.Detail.Agregar<EtiquetaInforme>(u"lblDebajo"_s, QRect(200, 600, 3000, 300), u"debajo"_s);
    // Surrounds both the growing label and the label below it.
    inf.Detail.Agregar<FiguraInforme>(u"shpTodo"_s, QRect(100, 100, 4000, 900));
    // Surrounds only the growing label.
    inf.Detail.Agregar<FiguraInforme>(u"shpTexto"_s, QRect(150, 150, 1600, 350));
    // Stands to the right of the growing label, sharing its top part.
    inf.Detail.Agregar<FiguraInforme>(u"shpAlLado"_s, QRect(5000, 100, 1000, 900));
    // Starts at 1100, below everything that grows or moves.
    inf.Detail.Agregar<FiguraInforme>(u"shpAbajo"_s, QRect(100, 1100, 4000, 500));
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const int crecimiento = Elemento(*doc, 0, u"lblCrece"_s)->lugar.height() - 250;
    QVERIFY2(crecimiento >= 2 * 180, qPrintable(QString::number(crecimiento)));
    QCOMPARE(Elemento(*doc, 0, u"lblDebajo"_s)->lugar.top(), 360 + 600 + crecimiento);
    QCOMPARE(Elemento(*doc, 0, u"shpTexto"_s)->lugar, QRect(360 + 150, 360 + 150, 1600, 350 + crecimiento));
    QCOMPARE(Elemento(*doc, 0, u"shpTodo"_s)->lugar, QRect(360 + 100, 360 + 100, 4000, 900 + crecimiento));
    // The box beside the text keeps both its place and its height.
    QCOMPARE(Elemento(*doc, 0, u"shpAlLado"_s)->lugar, QRect(360 + 5000, 360 + 100, 1000, 900));
    // The lower box moves down whole and keeps its 500 height.
    QCOMPARE(Elemento(*doc, 0, u"shpAbajo"_s)->lugar, QRect(360 + 100, 360 + 1100 + crecimiento, 4000, 500));
}

void tst_Informe::empujaSoloLoQueTieneDebajo_data()
{
    // Each row names one label and whether it must move down by the growth.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("baja");
    QTest::newRow("debajo de lo que creció") << u"lblDebajo"_s << true;
    QTest::newRow("debajo de lo empujado") << u"lblEnCadena"_s << true;
    QTest::newRow("debajo de la caja que lo guarda") << u"lblBajoCaja"_s << true;
    QTest::newRow("dentro de una caja empujada") << u"lblEnCaja"_s << true;
    QTest::newRow("al lado de lo que creció") << u"lblAlLado"_s << false;
    QTest::newRow("debajo de lo que no se movió") << u"lblDerecha"_s << false;
}

// Text that grows pushes down what lies below it within its own width, and
// what that pushed pushes on; a box pushes as far as it stretched, and
// carries what it holds. What stands beside the text stays where it was
// designed.
void tst_Informe::empujaSoloLoQueTieneDebajo()
{
    QFETCH(QString, control);
    QFETCH(bool, baja);
    Informe inf;
    inf.Detail.Height = 2200;
    // The growing label covers x 2000 to 3500 and y 200 to 450.
    inf.Detail
        .Agregar<EtiquetaInforme>(
            u"lblCrece"_s, QRect(2000, 200, 1500, 250),
            u"NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL 99/100 P"_s)
        ->CanGrow = true;
    // This box, x 1000 to 3600 and y 100 to 550, holds the growing label and stretches with it.
    inf.Detail.Agregar<FiguraInforme>(u"shpCaja"_s, QRect(1000, 100, 2600, 450));
    // A lower box, x 1000 to 7000 and y 1300 to 1800, lying under the stretched box.
    inf.Detail.Agregar<FiguraInforme>(u"shpAbajo"_s, QRect(1000, 1300, 6000, 500));
    // Each label's expected move follows from its place. lblBajoCaja, at x 1000 to 1900, lies
    // under the box but not the text. lblDebajo overlaps the text's width. lblEnCadena lies under
    // lblDebajo. lblAlLado starts right of the box. lblEnCaja sits inside the lower box.
    // lblDerecha lies right of the lower box.
    const QList<std::pair<QString, QRect>> etiquetas = {
        {u"lblBajoCaja"_s, QRect(1000, 700, 900, 200)},   {u"lblDebajo"_s, QRect(3000, 700, 1500, 200)},
        {u"lblEnCadena"_s, QRect(4000, 1000, 1000, 200)}, {u"lblAlLado"_s, QRect(5500, 700, 1500, 200)},
        {u"lblEnCaja"_s, QRect(6000, 1400, 800, 200)},    {u"lblDerecha"_s, QRect(7500, 1900, 800, 200)}};
    for (const auto &[nombre, lugar] : etiquetas)
        inf.Detail.Agregar<EtiquetaInforme>(nombre, lugar, nombre);
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const int crecimiento = Elemento(*doc, 0, u"lblCrece"_s)->lugar.height() - 250;
    QVERIFY2(crecimiento >= 2 * 180, qPrintable(QString::number(crecimiento)));
    // Reads the label's designed place from the layout, after the run.
    const ControlInforme *c = inf.Control(control);
    QCOMPARE(Elemento(*doc, 0, control)->lugar.topLeft(),
             QPoint(360 + c->Left, 360 + c->Top + (baja ? crecimiento : 0)));
}

void tst_Informe::marcoMueveYOcultaLoQueContiene()
{
    Informe inf;
    inf.DataSource = Origen({u"T"_s}, {{u"uno"_s}, {u"una nota bastante larga que ocupa varias líneas del marco"_s}});
    inf.Detail.Height = 900;
    // A frame at (1000, 100), 1500 by 300, with a growing field inside it.
    auto *marco = inf.Detail.Agregar<MarcoInforme>(u"frmDatos"_s, QRect(1000, 100, 1500, 300));
    marco->LineWeight = 15;
    // Controls added to a frame are placed relative to the frame: the field lands at frame left
    // plus 100 and frame top plus 50.
    auto *dentro = marco->Agregar<CampoInforme>(u"fldDentro"_s, QRect(100, 50, 1200, 250), u"T"_s);
    dentro->CanGrow = true;
    Etiqueta(inf.Detail, u"lblDebajo"_s, 500);
    inf.Detail.Format = [&] {
        // The second row moves the frame; a third would hide it.
        marco->Left = inf.FilaActual() == 1 ? 2000 : 1000;
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const QList<QRect> marcos = Lugares(*doc, 0, u"frmDatos"_s);
    const QList<QRect> dentros = Lugares(*doc, 0, u"fldDentro"_s);
    const QList<QRect> debajo = Lugares(*doc, 0, u"lblDebajo"_s);
    // Row 0: margin 360, plus the frame's left of 1000, plus the field's 100; the frame's top of
    // 100, plus the field's 50.
    QCOMPARE(dentros.at(0).topLeft(), QPoint(360 + 1000 + 100, 360 + 100 + 50));
    // Row 1 moved the frame to 2000, and its band starts 900 lower.
    QCOMPARE(dentros.at(1).topLeft(), QPoint(360 + 2000 + 100, 360 + 900 + 100 + 50));
    // The grown text grows its frame, and the frame pushes what is below.
    const int crecimiento = dentros.at(1).height() - 250;
    QVERIFY(crecimiento > 0);
    QCOMPARE(marcos.at(1).height(), 300 + crecimiento);
    QCOMPARE(debajo.at(1).top(), 360 + 900 + 500 + crecimiento);

    // A hidden frame hides everything inside it, but the label beside it still prints on both
    // rows.
    marco->Visible = false;
    // Removes the event, so nothing changes the frame during the second run.
    inf.Detail.Format = {};
    const DocumentoCompartido oculto = Correr(inf);
    QVERIFY(TextosDe(*oculto, u"fldDentro"_s).isEmpty());
    QVERIFY(TextosDe(*oculto, u"frmDatos"_s).isEmpty());
    QCOMPARE(TextosDe(*oculto, u"lblDebajo"_s).size(), 2);
}

void tst_Informe::imagenSegunSuAjuste_data()
{
    QTest::addColumn<int>("ajuste");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QSize>("pixeles");
    // A 100 x 50 picture at 96 dpi is 1500 x 750 twips; the box is 1000 x 1000.
    QTest::newRow("recortar") << int(ImagenInforme::Ajuste::Recortar) << QRect(360, 360, 990, 750) << QSize(66, 50);
    // The picture is stretched to the whole box and keeps all its pixels.
    QTest::newRow("estirar") << int(ImagenInforme::Ajuste::Estirar) << QRect(360, 360, 1000, 1000) << QSize(100, 50);
    // Scaled to the box's width, the 2:1 picture is 1000 by 500. It is centred in the 1000-twip
    // height, 250 down.
    QTest::newRow("zoom") << int(ImagenInforme::Ajuste::Zoom) << QRect(360, 360 + 250, 1000, 500) << QSize(100, 50);
}

void tst_Informe::imagenSegunSuAjuste()
{
    QFETCH(int, ajuste);
    QFETCH(QRect, lugar);
    QFETCH(QSize, pixeles);
    // A 100 by 50 red picture saved as PNG bytes into a byte array.
    QImage imagen(100, 50, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QByteArray png;
    QBuffer bufer(&png);
    QVERIFY(bufer.open(QIODevice::WriteOnly));
    QVERIFY(imagen.save(&bufer, "PNG"));
    // From a binary column, as a logo stored in the database.
    Informe inf;
    // The PNG bytes are the value of the LOGO column.
    inf.DataSource = Origen({u"LOGO"_s}, {{png}});
    inf.Detail.Height = 1000;
    auto *foto = inf.Detail.Agregar<ImagenInforme>(u"imgFoto"_s, QRect(0, 0, 1000, 1000));
    // The image is bound to the column by a lower-case name.
    foto->DataField = u"logo"_s;
    // The data column holds the size mode as an int, and it is cast back here.
    foto->SizeMode = static_cast<ImagenInforme::Ajuste>(ajuste);
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const ElementoDocumento *e = Elemento(*doc, 0, u"imgFoto"_s);
    QVERIFY(e);
    QCOMPARE(e->tipo, ElementoDocumento::Tipo::Imagen);
    QCOMPARE(e->lugar, lugar);
    QCOMPARE(e->imagen.size(), pixeles);
}

void tst_Informe::colorDeFondoDeSeccion()
{
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, {{1}, {2}});
    Rotular(inf, {u"Detail"_s});
    // The band starts grey; its event clears the colour for row 1 and restores it for any other
    // row.
    inf.Detail.BackColor = QColor(230, 230, 230);
    inf.Detail.Format = [&] { inf.Detail.BackColor = inf.FilaActual() == 1 ? QColor() : QColor(230, 230, 230); };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    QList<QRect> fondos;
    // A band's background is a rectangle with no control name, told apart from drawn shapes by
    // that.
    for (const ElementoDocumento &e : doc->paginas.at(0).elementos)
        if (e.tipo == ElementoDocumento::Tipo::Rectangulo && e.control.isEmpty() && e.fondo == QColor(230, 230, 230))
            fondos << e.lugar;
    // Across the printable width, behind the band's items.
    QCOMPARE(fondos, QList<QRect>{QRect(360, 360, 12240 - 720, 300)});
    // The background is the page's first element, so it is drawn before the band's items.
    QCOMPARE(doc->paginas.at(0).elementos.first().tipo, ElementoDocumento::Tipo::Rectangulo);
}

void tst_Informe::lineaSeMuevePorSuLugar()
{
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, {{1}, {2}});
    inf.Detail.Height = 600;
    // A horizontal line from (100, 500) to (3100, 500), given by its two end points.
    auto *raya = inf.Detail.Agregar<LineaInforme>(u"Line1"_s, 100, 500, 3100, 500);
    // A line whose first point lies below its second.
    auto *diagonal = inf.Detail.Agregar<LineaInforme>(u"Line2"_s, 4000, 400, 5000, 100);
    inf.Detail.Format = [&] {
        // Moving the line's Top on row 1 shifts both ends and keeps it horizontal.
        if (inf.FilaActual() == 1)
            raya->Top = 50;
    };
    const DocumentoCompartido doc = Correr(inf);
    QVERIFY(doc);
    const QList<QRect> rayas = Lugares(*doc, 0, u"Line1"_s);
    QCOMPARE(rayas.size(), 2);
    // Row 0: 360 + 100 = 460 across and 360 + 500 = 860 down. Row 1's band starts at 960, and the
    // new top of 50 puts the line at 1010.
    QCOMPARE(std::pair(rayas.at(0).topLeft(), rayas.at(0).bottomRight()), std::pair(QPoint(460, 860), QPoint(3460, 860)));
    QCOMPARE(std::pair(rayas.at(1).topLeft(), rayas.at(1).bottomRight()), std::pair(QPoint(460, 1010), QPoint(3460, 1010)));
    // A line keeps its direction: from its first point to its second.
    const QRect d = Lugares(*doc, 0, u"Line2"_s).first();
    // The rectangle's corners keep the points in order. The top left is the lower first point
    // (4360, 760), and the bottom right is the higher second point (5360, 460).
    QCOMPARE(std::pair(d.topLeft(), d.bottomRight()), std::pair(QPoint(4360, 760), QPoint(5360, 460)));
    // Only the element is checked; the pointer itself is not read.
    Q_UNUSED(diagonal)
}

void tst_Informe::columnasPorNombre()
{
    Informe inf;
    // Two columns differ only in case: the first is empty and the second holds "segunda".
    inf.DataSource = Origen({u"importe"_s, u"ADDENDA"_s, u"Addenda"_s}, {{5, u""_s, u"segunda"_s}});
    QVariant visto;
    // falta starts true, so a passing check also proves the event ran.
    bool hay = false, falta = true;
    inf.Detail.Format = [&] {
        visto = inf.Campo(u"addenda"_s);
        hay = inf.HayColumna(u"IMPORTE"_s);
        // A missing column is reported by HayColumna as absent, and it reads as a null value.
        falta = inf.HayColumna(u"clavepredial"_s) || !inf.Campo(u"clavepredial"_s).isNull();
    };
    QVERIFY(Correr(inf));
    // Column lookup ignores case and takes the first match: the empty ADDENDA, not the later
    // Addenda.
    QCOMPARE(visto, QVariant(u""_s));
    QVERIFY(hay);
    QVERIFY(!falta);
}

void tst_Informe::errorDeBaseTerminaLaCorrida()
{
    MensajesGrabadora mensajes;
    CierreVentanaErrores usuario;
    Informe inf;
    inf.Caption = u"Ventas"_s;
    // The table does not exist, so reading the rows fails.
    inf.DataSource = std::make_shared<OrigenSql>(u"SELECT * FROM NO_EXISTE WHERE ID = ?"_s, QVariantList{1});
    Rotular(inf, {u"ReportHeader"_s});
    int eventos = 0;
    inf.ReportHeader.Format = [&] { ++eventos; };
    QVERIFY(!inf.Ejecutar());
    QVERIFY(!inf.Pages());
    // The failure comes before any band is formatted.
    QCOMPARE(eventos, 0);
    // QTRY_COMPARE keeps processing events until the error window has been counted.
    QTRY_COMPARE(usuario.veces, 1);
    QVERIFY(usuario.descripcion.contains(u"NO_EXISTE"_s, Qt::CaseInsensitive));
    QVERIFY(inf.ErrorEjecucion().hay());
    // The user sees one generic message.
    QCOMPARE(mensajes.textos(), QStringList{u"Ha ocurrido un error, intentelo nuevamente"_s});

    // A sub-report whose rows cannot be read ends its parent's run too.
    Informe hijo;
    // The sub-report shares the failing source.
    hijo.DataSource = inf.DataSource;
    Informe padre;
    padre.DataSource = Origen({u"N"_s}, {{1}, {2}});
    Rotular(padre, {u"Detail"_s});
    auto *lugar = padre.Detail.Agregar<SubInforme>(u"SubHijo"_s, QRect(0, 0, 2000, 300));
    QList<int> filas;
    padre.Detail.Format = [&] {
        filas << padre.FilaActual();
        lugar->Report = &hijo;
    };
    QVERIFY(!padre.Ejecutar());
    QVERIFY(!padre.Pages());
    // The parent stops on its first row, the one whose sub-report failed.
    QCOMPARE(filas, QList<int>{0});
    QTRY_COMPARE(usuario.veces, 2);
    // The sub-report's own error, not an empty one.
    QCOMPARE(padre.ErrorEjecucion().numero(), inf.ErrorEjecucion().numero());
    QVERIFY(padre.ErrorEjecucion().descripcion().contains(u"no_existe"_s, Qt::CaseInsensitive));
}

void tst_Informe::eventoCancelaLaCorrida()
{
    MensajesGrabadora mensajes;
    CierreVentanaErrores usuario;
    Informe inf;
    inf.DataSource = Origen({u"N"_s}, {{1}, {2}, {3}});
    Rotular(inf, {u"Detail"_s, u"ReportFooter"_s});
    QList<int> filas;
    inf.Detail.Format = [&] {
        filas << inf.FilaActual();
        if (inf.FilaActual() == 1)
            inf.Cancelar(ErrorBD::Rechazo(u"la consulta del detalle falló"_s));
    };
    int pie = 0;
    inf.ReportFooter.Format = [&] { ++pie; };
    QVERIFY(!inf.Ejecutar());
    QVERIFY(!inf.Pages());
    // Row 1's event ran to its end, but row 2 was never formatted.
    QCOMPARE(filas, (QList<int>{0, 1}));
    // The report footer never runs after a cancel.
    QCOMPARE(pie, 0);
    QTRY_COMPARE(usuario.veces, 1);
    QCOMPARE(mensajes.textos(), QStringList{u"Ha ocurrido un error, intentelo nuevamente"_s});
    // The next run starts clean.
    inf.Detail.Format = {};
    QVERIFY(inf.Ejecutar());
    QCOMPARE(TextosDe(*inf.Pages(), u"lblDetail"_s).size(), 3);
}

namespace {

class ConEventos : public Informe {
public:
    ConEventos()
    {
        // One row, and a page footer that shows the page total.
        DataSource = std::make_shared<OrigenFilas>(Filas({u"N"_s}, {{1}}));
        Detail.Height = 300;
        Detail.Format = [this] { orden << u"Detail"_s; };
        PageFooter.Height = 300;
        auto *total = PageFooter.Agregar<CampoInforme>(u"fldTotal"_s, QRect(0, 0, 1000, 300));
        total->SummaryType = CampoInforme::Resumen::TotalPaginas;
    }
    // Runs before any band. The caption set here becomes the document's title.
    void ReportStart() override
    {
        orden << u"ReportStart"_s;
        Caption = u"Mi informe"_s;
    }
    void ReportEnd() override
    {
        // At the end the pages exist and the page total is already filled in, so this records
        // "ReportEnd 1".
        orden << u"ReportEnd "_s + ArbolInforme::TextosDe(*Pages(), u"fldTotal"_s).join(u',');
        if (descargar)
            Descargar();
    }
    // Counts how many times Terminate runs.
    void Terminate() override { ++terminado; }

    QStringList orden;
    bool descargar = false;
    int terminado = 0;
};

} // namespace

void tst_Informe::eventosDelInforme()
{
    ConEventos inf;
    bool dentro = true;
    // Tries to start the same report again from inside its own run.
    inf.ReportHeader.Format = [&] { dentro = inf.Ejecutar(); };
    QVERIFY(inf.Ejecutar());
    QVERIFY2(!dentro, "a run inside its own run");
    // The start event, the single detail and the end event, in that order.
    QCOMPARE(inf.orden, (QStringList{u"ReportStart"_s, u"Detail"_s, u"ReportEnd 1"_s}));
    QCOMPARE(inf.Pages()->titulo, u"Mi informe"_s);

    // A layout that unloads itself at its end opens no preview.
    inf.orden.clear();
    inf.descargar = true;
    // When ReportEnd unloads the layout, Mostrar returns no preview.
    QVERIFY(inf.Mostrar() == nullptr);
    // The run itself still went through all three events.
    QCOMPARE(inf.orden.size(), 3);
    inf.Terminar();
    inf.Terminar();
    // Two calls to Terminar run Terminate only once.
    QCOMPARE(inf.terminado, 1);
}

void tst_Informe::vistaPreviaSobreviveAlInforme()
{
    auto inf = std::make_unique<ConEventos>();
    // QPointer becomes null when the preview window is deleted.
    QPointer<VisorReporte> visor = inf->Mostrar();
    QVERIFY(visor);
    QVERIFY(visor->isVisible());
    // The preview shows the very document the layout produced, and it is titled with the caption
    // set in ReportStart.
    QCOMPARE(visor->Pages(), inf->Pages());
    QCOMPARE(visor->windowTitle(), u"Mi informe"_s);
    const DocumentoCompartido paginas = inf->Pages();
    // Destroys the layout while its preview is still open.
    inf.reset();
    // The preview keeps its pages; closing it reaches no released layout.
    QCOMPARE(visor->CantidadPaginas(), 1);
    visor->close();
    // Closing the preview deletes it.
    QTRY_VERIFY(visor.isNull());

    // Handed over, the layout lives as long as its preview.
    auto propio = std::make_shared<ConEventos>();
    std::weak_ptr<ConEventos> testigo = propio;
    // Given ownership, the preview keeps the layout alive until it is deleted.
    QPointer<VisorReporte> otro = Informe::Mostrar(std::move(propio));
    QVERIFY(otro);
    QVERIFY(!testigo.expired());
    otro->close();
    QTRY_VERIFY(otro.isNull());
    // Deleting the preview released the layout.
    QVERIFY(testigo.expired());
}

void tst_Informe::mostrarModalEsperaAlCierre()
{
    ConEventos inf;
    QPointer<VisorReporte> visto;
    // The zero-delay timer fires inside MostrarModal's event loop. It finds the open preview and
    // closes it. A failed check here leaves only this lambda.
    QTimer::singleShot(0, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *visor = qobject_cast<VisorReporte *>(w); visor && visor->isVisible())
                visto = visor;
        QVERIFY(visto);
        // While the preview is open, Terminate has not yet run.
        QCOMPARE(inf.terminado, 0);
        visto->close();
    });
    // Returns only once the preview has been closed.
    inf.MostrarModal();
    // After closing, the preview has been deleted or is at least hidden.
    QVERIFY(visto.isNull() || !visto->isVisible());
    // Closing the preview let the layout go through its Terminate.
    QCOMPARE(inf.terminado, 1);
    QCOMPARE(inf.orden.size(), 3);
}

KANTELO_PRUEBA(tst_Informe)
#include "tst_Informe.moc"
