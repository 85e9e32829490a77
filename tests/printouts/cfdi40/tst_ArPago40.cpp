/*
 * Tests for the ArPago40 payment receipt printout and the ArDocRelPagos list it uses. Most tests
 * build a Recibo from FabricaPagos defaults and insert it into a database prepared for one engine.
 * They read its rows back through FilasPago40Prueba, hand them to an ArPago40, run it, and inspect
 * the Documento pages it produces. The helpers in the anonymous namespace pick printed elements by
 * control name, count exact texts, and measure distances between a payment's title and its taxes.
 * init builds a fresh database and temporary output folder for the engine named in each row's tag,
 * and cleanup discards them, so every row starts from the same data. Some tests also write a PDF
 * or PNG and check it with pdftotext, pdftoppm or zbarimg through FabricaTimbres::Herramienta.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FabricaPagos.h"
#include "FabricaTimbres.h"
#include "FilasPago40Prueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "output/MedidaTexto.h"
#include "output/Reporte.h"
#include "pac/ModTimbre.h"
#include "pac/CodigoQR.h"
#include "printouts/cfdi40/ArDocRelPagos.h"
#include "printouts/cfdi40/ArPago40.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>
#include <memory>

using namespace Qt::StringLiterals;
using FabricaPagos::ImpuestoDR;
using FabricaPagos::ImpuestoP;
using FabricaPagos::Pago;
using FabricaPagos::Recibo;
using FabricaPagos::Relacionado;

namespace {

// Builds the receipt's totals row as 11 slots, null unless listed. Totales({{10, "1160"}}) leaves
// slots 0–9 null and sets slot 10 to "1160". Keys must stay in 0–10. The "once" case in
// totales_data shows the slot order: 0 is TotalRetencionesIVA, 3 and 4 are the 16% base and tax,
// and 10 is MontoTotalPagos.
QVariantList Totales(std::initializer_list<std::pair<int, const char *>> importes)
{
    QVariantList t;
    for (int i = 0; i < 11; ++i)
        t << QVariant();
    for (const auto &[k, importe] : importes)
        t[k] = QString::fromLatin1(importe);
    return t;
}

// The elements a control printed, page after page.
QList<ElementoDocumento> Elementos(const Documento &doc, const QString &control)
{
    // Keeps print order: pages in sequence, and elements in their order on each page, so callers
    // can compare lists positionally.
    QList<ElementoDocumento> r;
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == control)
                r << e;
    return r;
}

// Gives an empty list when the control never printed, which the tests use to assert absence.
QStringList Textos(const Documento &doc, const QString &control)
{
    QStringList r;
    for (const ElementoDocumento &e : Elementos(doc, control))
        r << e.texto;
    return r;
}

// The texts printed anywhere, to find a caption whichever control holds it.
int Veces(const Documento &doc, const QString &texto)
{
    // Counts exact, whole-text matches only. Each comparison adds 0 or 1.
    int n = 0;
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            n += e.texto == texto;
    return n;
}

// How far below a payment's title its taxes frame starts, for each payment
// printed (same page in these cases).
QList<int> TopsImpuestos(const Documento &doc)
{
    // Pairs the i-th title with the i-th taxes label. qMin drops any unpaired tail, so a payment
    // without a taxes frame would shift the pairing of the ones after it. "lblmpuestosP" is the
    // control's name as printed.
    const QList<ElementoDocumento> titulos = Elementos(doc, u"lblComplemento"_s);
    const QList<ElementoDocumento> impuestos = Elementos(doc, u"lblmpuestosP"_s);
    QList<int> r;
    for (int i = 0; i < qMin(titulos.size(), impuestos.size()); ++i)
        r << impuestos[i].lugar.top() - titulos[i].lugar.top();
    return r;
}

// A layout standing for the invoice's list of related CFDI.
} // namespace

// Lets Recibo travel as a QTest data column, which clavesNulas_data needs.
Q_DECLARE_METATYPE(Recibo)

class tst_ArPago40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void totales_data();
    void totales();
    void banco_data();
    void banco();
    void nulos_data();
    void nulos();
    void mitades_data();
    void mitades();
    void dosPagos_data();
    void dosPagos();
    void clavesNulas_data();
    void clavesNulas();
    void relacionados_data();
    void relacionados();
    void encabezado_data();
    void encabezado();
    // These data functions add only engine rows through AgregarMotores; init reads the engine from
    // the row tag, so the test body has no columns to fetch.
    void pieCortado_data() { AgregarMotores(); }
    void pieCortado();
    void qr_data();
    void qr();
    void docRelPagos33_data() { AgregarMotores(); }
    void docRelPagos33();
    void muchosDocumentos_data() { AgregarMotores(); }
    void muchosDocumentos();
    void impuestosSoloDeDocumentosObjeto_data() { AgregarMotores(); }
    void impuestosSoloDeDocumentosObjeto();
    void lineaEnCeros_data();
    void lineaEnCeros();
    void pdfYQr_data() { AgregarMotores(); }
    void pdfYQr();
    void marcoDeLosSellos_data() { AgregarMotores(); }
    void marcoDeLosSellos();
    void rotulosDelPago_data() { AgregarMotores(); }
    void rotulosDelPago();

private:
    // The receipt inserted, read and printed without a viewer nor a file.
    std::unique_ptr<ArPago40> Imprimir(const Recibo &r);
    // The same of a receipt already inserted.
    std::unique_ptr<ArPago40> Correr(const Recibo &r);

    // Test database handle. cleanup empties it after every row.
    BaseDePrueba m_base;
    // Test data folder. initTestCase requires it to be valid and to carry an SAT seal before any
    // row runs.
    CarpetaDatosPrueba m_datos;
    // Per-row output folder. FabricaCfdi::PrepararCaso creates it, and cleanup resets it, which
    // deletes whatever PDF or PNG a test wrote there.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Message recorder. pdfYQr expects it to stay empty through a full print.
    MensajesGrabadora m_mensajes;
};

void tst_ArPago40::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_ArPago40::init()
{
    // Row tags are "engine:case", so the text before the first colon picks the engine. "pg" rows
    // are skipped when no Postgres server is reachable, rather than failing.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // PrepararCaso must run first: it fills m_salida, whose path, with a trailing slash, is then
    // given to FabricaPagos::Entorno.
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(FabricaPagos::Entorno(m_salida->path() + u"/"_s));
}

void tst_ArPago40::cleanup()
{
    // The database is emptied before the output folder goes away, and the case is ended last.
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

std::unique_ptr<ArPago40> tst_ArPago40::Imprimir(const Recibo &r)
{
    // Returns null when insertion fails, so a single QVERIFY(informe) in the caller covers both
    // insertion and printing.
    return FabricaPagos::Insertar(r) ? Correr(r) : nullptr;
}

std::unique_ptr<ArPago40> tst_ArPago40::Correr(const Recibo &r)
{
    // Rows are read by the receipt's series and folio. Any read or run failure yields a null
    // pointer instead of a half-run report.
    FilasDocumento filas;
    if (!FilasPago40Prueba::Leer(r.serie, r.folio, filas))
        return {};
    auto informe = std::make_unique<ArPago40>();
    informe->sSerie = r.serie;
    informe->lFolio = r.folio;
    informe->MustStateOpen = true;
    // The rows are moved in, so filas is not used after this call.
    informe->Asignar(std::move(filas));
    if (!informe->Ejecutar())
        return {};
    return informe;
}

void tst_ArPago40::totales_data()
{
    QTest::addColumn<QVariantList>("importes");
    QTest::addColumn<int>("alto");
    // Each shown total: its caption, then its frame's left and top.
    QTest::addColumn<QStringList>("lugares");
    // One table entry per scenario, repeated below for every engine.
    struct Caso {
        const char *nombre;
        QVariantList importes;
        int alto;
        QStringList lugares;
    };
    // Shown totals fill a three-column grid at lefts 0, 3975 and 7890, skipping hidden ones. In
    // "cuatro", three totals take the first row at top 225 and MontoTotalPagos wraps to 0,525. In
    // "negativos ocultos", -10 and -0.01 hide their totals, leaving only MontoTotalPagos. In
    // "ninguno", every slot is null: no total shows, yet the section keeps its 560 height.
    const QList<Caso> casos{
        {"sin fila de totales", {}, 0, {}},
        {"ninguno", Totales({}), 560, {}},
        {"solo MontoTotalPagos", Totales({{10, "1160"}}), 560, {u"MontoTotalPagos@0,225"_s}},
        {"tres", Totales({{3, "1000"}, {4, "160"}, {10, "1160"}}), 860,
         {u"TotalTrasladosBaseIVA16@0,225"_s, u"TotalTrasladosImpuestoIVA16@3975,225"_s,
          u"MontoTotalPagos@7890,225"_s}},
        {"cuatro", Totales({{0, "10"}, {3, "1000"}, {4, "160"}, {10, "1150"}}), 860,
         {u"TotalRetencionesIVA@0,225"_s, u"TotalTrasladosBaseIVA16@3975,225"_s,
          u"TotalTrasladosImpuestoIVA16@7890,225"_s, u"MontoTotalPagos@0,525"_s}},
        {"once", Totales({{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {5, "6"}, {6, "7"}, {7, "8"}, {8, "9"},
                          {9, "10"}, {10, "11"}}),
         1520,
         {u"TotalRetencionesIVA@0,225"_s, u"TotalRetencionesISR@3975,225"_s, u"TotalRetencionesIEPS@7890,225"_s,
          u"TotalTrasladosBaseIVA16@0,525"_s, u"TotalTrasladosImpuestoIVA16@3975,525"_s,
          u"TotalTrasladosBaseIVA8@7890,525"_s, u"TotalTrasladosImpuestoIVA8@0,840"_s,
          u"TotalTrasladosBaseIVA0@3975,840"_s, u"TotalTrasladosImpuestoIVA0@7890,840"_s,
          u"TotalTrasladosBaseIVAExento@0,1185"_s, u"MontoTotalPagos@3975,1185"_s}},
        {"negativos ocultos", Totales({{0, "-10"}, {4, "-0.01"}, {10, "1160"}}), 560, {u"MontoTotalPagos@0,225"_s}},
    };
    // Every case runs once per engine, tagged through NombreFila so init can recover the engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre).constData()) << c.importes << c.alto << c.lugares;
}

void tst_ArPago40::totales()
{
    QFETCH(QVariantList, importes);
    QFETCH(int, alto);
    QFETCH(QStringList, lugares);
    Recibo r;
    r.totales = importes;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    // Without a totals row, no TOTALES caption prints, but the payment's amount still does. The
    // default receipt pays $1,160.00.
    if (importes.isEmpty()) {
        QCOMPARE(Veces(*informe->Pages(), u"TOTALES"_s), 0);
        QCOMPARE(Textos(*informe->Pages(), u"txtMonto"_s), QStringList{u"$1,160.00"_s});
        return;
    }
    // The totals subreport's own layout is checked before the printed pages.
    const ArSubTotalesPagos &totales = informe->SubPagos().Totales();
    QCOMPARE(totales.Detail.Height, alto);

    QStringList vistos;
    // Frames frm1 to frm11 each hold one total. A frame's first control is taken as its caption
    // label, and hidden frames are skipped.
    for (int k = 1; k <= 11; ++k) {
        const auto *marco = totales.Control<MarcoInforme>(u"frm"_s + QString::number(k));
        QVERIFY(marco);
        if (!marco->Visible)
            continue;
        const auto *etiqueta = static_cast<const EtiquetaInforme *>(marco->Controles.front().get());
        vistos << etiqueta->Caption + u"@"_s + QString::number(marco->Left) + u","_s + QString::number(marco->Top);
    }
    // Both lists are sorted, so the check ignores the order of the frames and compares only which
    // captions show and where.
    std::sort(vistos.begin(), vistos.end());
    QStringList esperados = lugares;
    std::sort(esperados.begin(), esperados.end());
    QCOMPARE(vistos, esperados);

    // What prints: the shown captions only, and the section's height under
    // the payments' title.
    const Documento &doc = *informe->Pages();
    QCOMPARE(Veces(doc, u"TOTALES"_s), 1);
    // Three sample captions must print exactly once when listed in lugares, and never otherwise.
    for (const char *nombre : {"TotalRetencionesIVA", "TotalTrasladosImpuestoIVA16", "MontoTotalPagos"}) {
        const QString caption = QString::fromLatin1(nombre);
        const bool visto = std::any_of(lugares.cbegin(), lugares.cend(),
                                       [&](const QString &l) { return l.startsWith(caption + u"@"_s); });
        QCOMPARE(Veces(doc, caption), visto ? 1 : 0);
    }
    const QList<ElementoDocumento> complemento = Elementos(doc, u"lblComplementoPagos"_s);
    const QList<ElementoDocumento> pago = Elementos(doc, u"lblUbicaciones"_s);
    QCOMPARE(complemento.size(), 1);
    QCOMPARE(pago.size(), 1);
    // The next section starts 195 twips plus the totals' height below the complement title. For
    // "tres", 860 gives 1055.
    QCOMPARE(pago.front().lugar.top() - complemento.front().lugar.top(), 195 + alto);
}

void tst_ArPago40::banco_data()
{
    QTest::addColumn<QVariant>("operacion");
    QTest::addColumn<int>("topImpuestos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A null number and an empty one both hide the bank block, so taxes sit 675 below the
        // payment title. "OP-77" shows it and pushes them to 2970, 2295 further down.
        QTest::newRow(NombreFila(motor, "sin numero de operacion").constData()) << QVariant() << 675;
        QTest::newRow(NombreFila(motor, "numero vacio").constData()) << QVariant(u""_s) << 675;
        QTest::newRow(NombreFila(motor, "con numero de operacion").constData()) << QVariant(u"OP-77"_s) << 2970;
    }
}

void tst_ArPago40::banco()
{
    QFETCH(QVariant, operacion);
    QFETCH(int, topImpuestos);
    Recibo r;
    r.pagos[0].numOperacion = operacion;
    r.pagos[0].banco = u"BANCO DEL NORTE"_s;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QCOMPARE(TopsImpuestos(doc), QList<int>{topImpuestos});
    // Whether the bank block printed is read back from the expected offset rather than from the
    // input.
    const bool banco = topImpuestos > 675;
    QCOMPARE(Textos(doc, u"txtNumOperacion"_s), banco ? QStringList{u"OP-77"_s} : QStringList());
    QCOMPARE(Veces(doc, u"BANCO DEL NORTE"_s), banco ? 1 : 0);
    // The documents' frame follows the taxes' 100 twips below their end.
    const QList<ElementoDocumento> docs = Elementos(doc, u"lblDoctosPagadosRel"_s);
    const QList<ElementoDocumento> titulo = Elementos(doc, u"lblComplemento"_s);
    QCOMPARE(docs.size(), 1);
    // For "OP-77", the documents label must sit at least 2970 + 795 + 100 = 3865 below the title.
    QVERIFY(docs.front().lugar.top() - titulo.front().lugar.top() >= topImpuestos + 795 + 100);
}

void tst_ArPago40::nulos_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QStringList>("esperado");
    // Exchange rate, amount, previous balance, equivalence, document base,
    // payment base, in that order.
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A null value prints "$0.000000" and "$0.00" in the first three fields, leaves
        // equivalence and document base blank, and shows the payment base as a bare "0". A zero
        // instead fills all six fields.
        QTest::newRow(NombreFila(motor, "nulos").constData())
            << QVariant() << QStringList{u"$0.000000"_s, u"$0.00"_s, u"$0.00"_s, u""_s, u""_s, u"0"_s};
        QTest::newRow(NombreFila(motor, "ceros").constData())
            << QVariant(u"0"_s)
            << QStringList{u"$0.000000"_s, u"$0.00"_s, u"$0.00"_s, u"0.000000"_s, u"$0.000000"_s, u"$0.000000"_s};
        // One value of 1234.5 shows both precisions: two decimals for the amount and the previous
        // balance, six for the rate, the bases and the equivalence. Equivalence has no currency
        // sign.
        QTest::newRow(NombreFila(motor, "importes").constData())
            << QVariant(u"1234.5"_s)
            << QStringList{u"$1,234.500000"_s, u"$1,234.50"_s, u"$1,234.50"_s, u"1234.500000"_s,
                           u"$1,234.500000"_s, u"$1,234.500000"_s};
    }
}

void tst_ArPago40::nulos()
{
    QFETCH(QVariant, valor);
    QFETCH(QStringList, esperado);
    Recibo r;
    Pago &p = r.pagos[0];
    // The same value goes into all six fields, so each row checks how one input formats in every
    // one of them.
    p.tipoCambio = p.monto = valor;
    Relacionado &d = p.relacionados[0];
    d.saldoAnterior = d.equivalencia = valor;
    d.impuestos[0].base = valor;
    p.impuestos[0].base = valor;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QStringList vistos;
    for (const char *campo : {"txtTipoCambioP", "txtMonto", "txtImpSaldoAnt", "txtEquivalenciaDR", "txtBaseDR",
                              "txtBaseP"}) {
        // Each field may print at most once. A missing field contributes an empty string through
        // value(0).
        const QStringList t = Textos(doc, QString::fromLatin1(campo));
        QVERIFY2(t.size() <= 1, campo);
        vistos << t.value(0);
    }
    QCOMPARE(vistos, esperado);
    // No value anywhere may come out in exponential notation such as "1E-06".
    QCOMPARE(Veces(doc, u"1E-06"_s), 0);
}

void tst_ArPago40::mitades_data()
{
    QTest::addColumn<bool>("trasladoP");
    QTest::addColumn<bool>("retencionP");
    QTest::addColumn<bool>("trasladoDR");
    QTest::addColumn<bool>("retencionDR");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "solo traslados").constData()) << true << false << true << false;
        QTest::newRow(NombreFila(motor, "solo retenciones").constData()) << false << true << false << true;
        QTest::newRow(NombreFila(motor, "ambos").constData()) << true << true << true << true;
        QTest::newRow(NombreFila(motor, "cruzados").constData()) << true << false << false << true;
    }
}

void tst_ArPago40::mitades()
{
    QFETCH(bool, trasladoP);
    QFETCH(bool, retencionP);
    QFETCH(bool, trasladoDR);
    QFETCH(bool, retencionDR);
    Recibo r;
    Pago &p = r.pagos[0];
    // The default taxes are cleared first so each flag alone decides a list. A default ImpuestoP
    // is a transferred tax, which is why adding one fills the transfers list.
    p.impuestos.clear();
    if (trasladoP)
        p.impuestos << ImpuestoP();
    if (retencionP) {
        ImpuestoP ret;
        // A withheld payment tax is built by turning off traslado and giving it tax 001 and an
        // amount.
        ret.traslado = false;
        ret.impuesto = u"001"_s;
        ret.importe = u"100"_s;
        p.impuestos << ret;
    }
    Relacionado &d = p.relacionados[0];
    d.impuestos.clear();
    if (trasladoDR)
        d.impuestos << ImpuestoDR();
    if (retencionDR) {
        ImpuestoDR ret;
        // A document tax is withheld when its tipo is "Retencion". The default ImpuestoDR prints
        // tax 002, as the last check expects.
        ret.tipo = u"Retencion"_s;
        ret.impuesto = u"001"_s;
        ret.tasa = u"0.10"_s;
        ret.importe = u"100"_s;
        d.impuestos << ret;
    }
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    const QList<std::tuple<QString, bool, bool>> listas{
        {u"IMPUESTOS DE TRASLADOS PAGO"_s, trasladoP, false},
        {u"IMPUESTOS DE RETENCION PAGO"_s, retencionP, true},
        {u"IMP. DOC. REL. DE TRASLADOS PAGO"_s, trasladoDR, false},
        {u"IMP. DOC. REL. DE RETENCIONES PAGO"_s, retencionDR, true},
    };
    for (const auto &[titulo, hay, derecha] : listas) {
        QList<ElementoDocumento> vistos;
        // All four list titles print through the same control, lblImpTrasP, so each one is told
        // apart by its text.
        for (const ElementoDocumento &e : Elementos(doc, u"lblImpTrasP"_s))
            if (e.texto == titulo)
                vistos << e;
        QVERIFY2(vistos.size() == (hay ? 1 : 0), qPrintable(titulo));
        // Withheld taxes in the right half, transferred in the left one.
        if (hay)
            QVERIFY2(derecha == (vistos.front().lugar.left() >= informe->LeftMargin + 5700), qPrintable(titulo));
    }
    // Each list shows its own rows: the withheld amount only under its title.
    QCOMPARE(Textos(doc, u"txtImporteP"_s).size(), int(trasladoP) + int(retencionP));
    // Rows are counted per list: one importe line per tax added, so "ambos" expects two on each
    // side.
    QCOMPARE(Textos(doc, u"txtImporteDR"_s).size(), int(trasladoDR) + int(retencionDR));
    // Document taxes print transfers first, then withholdings: "ambos" gives {"002", "001"}.
    QCOMPARE(Textos(doc, u"txtImpuestoDR"_s),
             (trasladoDR ? QStringList{u"002"_s} : QStringList()) + (retencionDR ? QStringList{u"001"_s} : QStringList()));
}

void tst_ArPago40::dosPagos_data()
{
    QTest::addColumn<bool>("bancoPrimero");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "banco e impuestos en el primero").constData()) << true;
        QTest::newRow(NombreFila(motor, "banco e impuestos en el segundo").constData()) << false;
    }
}

void tst_ArPago40::dosPagos()
{
    QFETCH(bool, bancoPrimero);
    Recibo r;
    // The full payment copies the default one, which keeps its taxes and document AAAA…. The
    // simple one is default-constructed with its taxes cleared and its own document id.
    Pago completo = r.pagos[0];
    completo.numOperacion = u"OP-1"_s;
    completo.cuentaOrdenante = u"0123456789"_s;
    Pago simple;
    simple.impuestos.clear();
    simple.monto = u"50"_s;
    simple.relacionados[0].impuestos.clear();
    simple.relacionados[0].idDocumento = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    // References let one flag choose the order without copying the payments twice.
    Pago &primero = bancoPrimero ? completo : simple;
    Pago &segundo = bancoPrimero ? simple : completo;
    // partida and control numbers 1 and 2 tie each document, and each tax through partidaRp, to
    // its own payment. Without them both payments would share rows.
    primero.partida = primero.control = 1;
    segundo.partida = segundo.control = 2;
    primero.relacionados[0].partida = primero.relacionados[0].control = 1;
    segundo.relacionados[0].partida = segundo.relacionados[0].control = 2;
    for (ImpuestoP &i : segundo.impuestos)
        i.partidaRp = 2;
    r.pagos = {primero, segundo};
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();

    QCOMPARE(Elementos(doc, u"lblComplemento"_s).size(), 2);
    // Only the payment with an operation number has the bank block, so its taxes sit at 2970 and
    // the other's at 675, in printed order.
    QCOMPARE(TopsImpuestos(doc), bancoPrimero ? (QList<int>{2970, 675}) : (QList<int>{675, 2970}));
    QCOMPARE(Textos(doc, u"txtNumOperacion"_s), QStringList{u"OP-1"_s});
    QCOMPARE(Veces(doc, u"0123456789"_s), 1);
    // Only the full payment keeps taxes, so each tax list title prints once across the two
    // payments.
    QCOMPARE(Veces(doc, u"IMPUESTOS DE TRASLADOS PAGO"_s), 1);
    QCOMPARE(Veces(doc, u"IMP. DOC. REL. DE TRASLADOS PAGO"_s), 1);
    QCOMPARE(Textos(doc, u"txtMonto"_s),
             bancoPrimero ? (QStringList{u"$1,160.00"_s, u"$50.00"_s}) : (QStringList{u"$50.00"_s, u"$1,160.00"_s}));
    // Each payment lists its own document once.
    QCOMPARE(Textos(doc, u"txtIdDocumento"_s).size(), 2);
    // The first id printed follows the first payment: AAAA… when the full payment leads.
    QCOMPARE(Textos(doc, u"txtIdDocumento"_s).first(),
             bancoPrimero ? u"AAAAAAAA-1111-2222-3333-444444444444"_s : u"BBBBBBBB-1111-2222-3333-444444444444"_s);
}

void tst_ArPago40::clavesNulas_data()
{
    QTest::addColumn<Recibo>("recibo");
    QTest::addColumn<QString>("ausente");
    Recibo documento;
    // A null partida leaves the document without a key, so its taxes cannot be matched and their
    // list must not print.
    documento.pagos[0].relacionados[0].partida = QVariant();
    Recibo impuesto;
    // A null partidaRp detaches the payment's tax from its payment in the same way.
    impuesto.pagos[0].impuestos[0].partidaRp = QVariant();
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "documento sin partida").constData())
            << documento << u"IMP. DOC. REL. DE TRASLADOS PAGO"_s;
        QTest::newRow(NombreFila(motor, "impuesto sin pago").constData())
            << impuesto << u"IMPUESTOS DE TRASLADOS PAGO"_s;
    }
}

void tst_ArPago40::clavesNulas()
{
    QFETCH(Recibo, recibo);
    QFETCH(QString, ausente);
    const std::unique_ptr<ArPago40> informe = Imprimir(recibo);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QCOMPARE(Veces(doc, ausente), 0);
    // The rest of the receipt still prints.
    QCOMPARE(Textos(doc, u"txtIdDocumento"_s), QStringList{u"AAAAAAAA-1111-2222-3333-444444444444"_s});
    QCOMPARE(Textos(doc, u"txtMonto"_s), QStringList{u"$1,160.00"_s});
}

void tst_ArPago40::relacionados_data()
{
    QTest::addColumn<bool>("con");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin CFDI relacionados").constData()) << false;
        QTest::newRow(NombreFila(motor, "con CFDI relacionados").constData()) << true;
    }
}

void tst_ArPago40::relacionados()
{
    QFETCH(bool, con);
    const QString uuid = u"CCCCCCCC-1111-2222-3333-444444444444"_s;
    Recibo r;
    if (con)
        r.relacionados = {{u"04"_s, uuid}};
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    const SeccionInforme *pie = informe->Seccion(u"GroupFooter1"_s);
    // GroupFooter1 takes 495 twips when the list exists and collapses to 0 when it does not.
    QCOMPARE(pie->Height, con ? 495 : 0);
    int enPie = 0;
    // Counts every element printed in that footer, whichever control it belongs to.
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            enPie += e.seccion == u"GroupFooter1"_s;
    QCOMPARE(enPie > 0, con);
    QCOMPARE(Textos(doc, u"fldUUID"_s), con ? QStringList{uuid} : QStringList());
    // The list comes once, after the payments.
    if (con)
        QVERIFY(Elementos(doc, u"fldUUID"_s).front().lugar.top() > Elementos(doc, u"lblDoctosPagadosRel"_s).front().lugar.top());
}

void tst_ArPago40::encabezado_data()
{
    QTest::addColumn<QVariant>("atributo");
    QTest::addColumn<QString>("lugar");
    QTest::addColumn<QString>("expedido");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // When the receipt's place matches a branch's postal code, the city and state are
        // appended. 99999 matches no branch and prints bare. A null or empty attribute both hide
        // the acquirer attribute.
        QTest::newRow(NombreFila(motor, "sucursal del lugar, sin atributo").constData())
            << QVariant() << u"86000"_s << u"86000 - VILLAHERMOSA, TABASCO"_s;
        QTest::newRow(NombreFila(motor, "atributo vacio").constData())
            << QVariant(u""_s) << u"86000"_s << u"86000 - VILLAHERMOSA, TABASCO"_s;
        QTest::newRow(NombreFila(motor, "con atributo, lugar sin sucursal").constData())
            << QVariant(u"ADQ-1"_s) << u"99999"_s << u"99999"_s;
    }
}

void tst_ArPago40::encabezado()
{
    QFETCH(QVariant, atributo);
    QFETCH(QString, lugar);
    QFETCH(QString, expedido);
    // Every branch row gets code 86000, so only the receipt's lugar decides whether a branch is
    // found.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CP = ?, CIUDAD = ?, ESTADO = ?"_s,
                     {u"86000"_s, u"VILLAHERMOSA"_s, u"TABASCO"_s}));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET FACATRADQUIRENTE = ?"_s, {atributo}));
    Recibo r;
    r.lugar = lugar;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QCOMPARE(Textos(doc, u"txtExpedidoEn"_s), QStringList{expedido});
    // Null and empty attributes are both treated as absent, so the label and the field print
    // together or not at all.
    const bool hay = !atributo.toString().isEmpty();
    QCOMPARE(Textos(doc, u"lblFacAtrAdquierente"_s).size(), hay ? 1 : 0);
    QCOMPARE(Textos(doc, u"txtFacAtrAdquierente"_s), hay ? QStringList{u"ADQ-1"_s} : QStringList());
    QCOMPARE(Textos(doc, u"lblFactura"_s), QStringList{u"RECEPCION DE PAGO"_s});
    QCOMPARE(Textos(doc, u"Field11"_s), QStringList{u"2023-01-05T10:20:30"_s});
}

void tst_ArPago40::pieCortado()
{
    // Every control the receipt's driver sets by name is there, and what it
    // prepares below the fiscal footer never prints on a receipt.
    RegistrarArPago40();
    const std::shared_ptr<InformeDocumento> creado = Reporte::CrearInforme(u"ArPago40"_s);
    QVERIFY(dynamic_cast<ArPago40 *>(creado.get()));
    QStringList nombres{u"Image2"_s,    u"Label15"_s,     u"Label16"_s,    u"Label17"_s,     u"Label39"_s,
                        u"Label33"_s,   u"txtExpedidoEn"_s, u"ANIPAGA"_s,  u"FECHAPAGA"_s,   u"DIAPAGARE"_s,
                        u"IMPAGARE"_s,  u"IMPPAGARE"_s,   u"LBLPORINT"_s,  u"LBLPPLAZO"_s,   u"Label72"_s,
                        u"Label73"_s,   u"Shape4"_s,      u"Shape5"_s,     u"Line3"_s,       u"Line4"_s,
                        u"LBLGARANTIA"_s, u"LBLSERVICIO"_s, u"IMGCUPON"_s, u"ImgPromocion"_s, u"imgCBB"_s};
    // Adds Label42 to Label63, 22 labels, to the names that must exist.
    for (int n = 42; n <= 63; ++n)
        nombres << u"Label"_s + QString::number(n);
    for (const QString &nombre : nombres)
        QVERIFY2(creado->Control(nombre), qPrintable(nombre));
    QVERIFY(creado->Control<ImagenInforme>(u"IMGCUPON"_s) && creado->Control<ImagenInforme>(u"ImgPromocion"_s));

    QVERIFY(FabricaPagos::Insertar(Recibo()));
    FilasDocumento filas;
    QVERIFY(FilasPago40Prueba::Leer(u"P"_s, 15, filas));
    ArPago40 &informe = static_cast<ArPago40 &>(*creado);
    informe.sSerie = u"P"_s;
    informe.lFolio = 15;
    informe.MustStateOpen = true;
    // Marker captions are set so the test can tell whether the content below the fiscal footer
    // leaked into the print.
    informe.Control<EtiquetaInforme>(u"LBLGARANTIA"_s)->Caption = u"GARANTIA DE UN AÑO"_s;
    informe.Control<EtiquetaInforme>(u"Label42"_s)->Caption = u"PAGARE"_s;
    // The footer starts tall. After Ejecutar it must be 2620, so the run itself shrinks the footer
    // to the fiscal part.
    informe.ReportFooter.Height = 10895;
    informe.Asignar(std::move(filas));
    QVERIFY(informe.Ejecutar());
    QCOMPARE(informe.ReportFooter.Height, 2620);
    const Documento &doc = *informe.Pages();
    QCOMPARE(Veces(doc, u"GARANTIA DE UN AÑO"_s), 0);
    QCOMPARE(Veces(doc, u"PAGARE"_s), 0);
    QCOMPARE(Textos(doc, u"Label30"_s), QStringList{u"SELLO DIGITAL DEL EMISOR"_s});
    QCOMPARE(Textos(doc, u"Field43"_s), QStringList{u"PPD"_s});
    // The receipt still fits on one page.
    QCOMPARE(informe.Paginas(), 1.0);
}

void tst_ArPago40::qr_data()
{
    QTest::addColumn<bool>("timbrado");
    QTest::addColumn<QString>("guardado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Only a stamped receipt prints a QR. This row stores a PNG of a known text, so the
        // printed image can be traced to the stored one.
        QTest::newRow(NombreFila(motor, "imagen guardada").constData()) << true << u"QR GUARDADO 123"_s;
        QTest::newRow(NombreFila(motor, "sin timbre").constData()) << false << QString();
    }
}

void tst_ArPago40::qr()
{
    QFETCH(bool, timbrado);
    QFETCH(QString, guardado);
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    if (timbrado) {
        // Stamping adds the UUID and seal the printout needs before the QR is drawn.
        QVERIFY(FilasPago40Prueba::Timbrar(r.serie, r.folio, u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s, u"SELLO"_s));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(CodigoQR::Imagen(guardado).save(&buffer, "PNG"));
        // The stored picture goes in IMGCBBPAC of the receipt's row, which the printout should use
        // as is.
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET IMGCBBPAC = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {png, r.serie, r.folio}));
    }
    // Correr rather than Imprimir, because the receipt was already inserted above.
    const std::unique_ptr<ArPago40> informe = Correr(r);
    QVERIFY(informe);
    const QList<ElementoDocumento> qr = Elementos(*informe->Pages(), u"imgCBB"_s);
    QCOMPARE(qr.size(), timbrado ? 1 : 0);
    if (!timbrado)
        return;
    // The stored picture, modules kept sharp: a real reader still reads it.
    const QString archivo = QDir(m_salida->path()).filePath(u"qr.png"_s);
    QVERIFY(qr.front().imagen.save(archivo));
    QByteArray leido;
    QCOMPARE(FabricaTimbres::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, archivo}, &leido), 0);
    QCOMPARE(QString::fromUtf8(leido).trimmed(), guardado);
    const QImage original = CodigoQR::Imagen(guardado);
    // The printed QR must be a whole multiple of the generated image's width, and larger than it:
    // an original N pixels wide prints at 2N, 3N and so on.
    QCOMPARE(qr.front().imagen.width() % original.width(), 0);
    QVERIFY(qr.front().imagen.width() / original.width() > 1);
}

void tst_ArPago40::docRelPagos33()
{
    Recibo r;
    Relacionado segundo;
    // A second document with partida 2, a small balance and a seven-digit payment tests the
    // thousands grouping.
    segundo.partida = 2;
    segundo.idDocumento = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    segundo.saldoAnterior = u"0.5"_s;
    segundo.pagado = u"1234567.5"_s;
    r.pagos[0].relacionados << segundo;
    QVERIFY(FabricaPagos::Insertar(r));
    FilasDocumento filas;
    QVERIFY(FilasPago40Prueba::Leer(r.serie, r.folio, filas));
    ArDocRelPagos lista;
    // The list runs alone on the PAGOS_DETDR rows, outside an ArPago40.
    lista.DataSource = std::make_shared<OrigenFilas>(*filas.Buscar(u"PAGOS_DETDR"_s));
    QVERIFY(lista.Ejecutar());
    const Documento &doc = *lista.Pages();
    QCOMPARE(Textos(doc, u"Label107"_s), QStringList{u"DOCUMENTOS RELACIONADOS"_s});
    QCOMPARE(Textos(doc, u"Field45"_s),
             (QStringList{u"AAAAAAAA-1111-2222-3333-444444444444"_s, u"BBBBBBBB-1111-2222-3333-444444444444"_s}));
    // Previous balances: the default 1160 and "0.5", printed as "$0.50".
    QCOMPARE(Textos(doc, u"Field50"_s), (QStringList{u"$1,160.00"_s, u"$0.50"_s}));
    // Paid amounts: "1234567.5" prints "$1,234,567.50".
    QCOMPARE(Textos(doc, u"Field51"_s), (QStringList{u"$1,160.00"_s, u"$1,234,567.50"_s}));
    QCOMPARE(Textos(doc, u"Field53"_s), (QStringList{u"A"_s, u"A"_s}));
}

// A receipt stored with tax rows under a document not subject to tax
// (01), as receipts were saved before those rows were left out: only the
// document subject to tax (02) prints taxes, as the CFDI sealed them.
void tst_ArPago40::impuestosSoloDeDocumentosObjeto()
{
    Recibo r;
    // Copying the default document brings its tax row along. Marking it "01" then gives a document
    // not subject to tax that still has stored taxes.
    Relacionado noObjeto = r.pagos[0].relacionados[0];
    noObjeto.partida = 2;
    noObjeto.idDocumento = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    noObjeto.objeto = u"01"_s;
    noObjeto.impuestos[0].base = u"43.103448"_s;
    noObjeto.impuestos[0].importe = u"6.896552"_s;
    r.pagos[0].relacionados << noObjeto;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QCOMPARE(Textos(doc, u"txtIdDocumento"_s),
             (QStringList{u"AAAAAAAA-1111-2222-3333-444444444444"_s, noObjeto.idDocumento}));
    QCOMPARE(Veces(doc, u"IMP. DOC. REL. DE TRASLADOS PAGO"_s), 1);
    // Only the first document's 1000 base and 160 tax print. The second's 43.103448 and 6.896552
    // must not.
    QCOMPARE(Textos(doc, u"txtBaseDR"_s), QStringList{u"$1,000.000000"_s});
    QCOMPARE(Textos(doc, u"txtImporteDR"_s), QStringList{u"$160.000000"_s});
}

void tst_ArPago40::muchosDocumentos()
{
    // A payment of twenty documents runs over several pages, none lost nor
    // printed twice, and the pages are numbered n/N.
    Recibo r;
    Relacionado modelo = r.pagos[0].relacionados[0];
    r.pagos[0].relacionados.clear();
    QStringList uuids;
    for (int i = 1; i <= 20; ++i) {
        Relacionado d = modelo;
        d.partida = i;
        // Each id ends in its number zero-padded to 12 digits: i = 7 gives …-000000000007, so ids
        // stay distinct and in order.
        d.idDocumento = u"AAAAAAAA-1111-2222-3333-%1"_s.arg(i, 12, 10, QLatin1Char('0'));
        uuids << d.idDocumento;
        r.pagos[0].relacionados << d;
    }
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QVERIFY(doc.paginas.size() >= 3);
    // All twenty ids, in insertion order, and each exactly once across the pages.
    QCOMPARE(Textos(doc, u"txtIdDocumento"_s), uuids);
    // Each document copied the model's tax, so each shows its own transfers title.
    QCOMPARE(Veces(doc, u"IMP. DOC. REL. DE TRASLADOS PAGO"_s), 20);
    const QString total = QString::number(doc.paginas.size());
    // Field24 prints once per page with the page count, and Field20 on the last page equals it.
    QCOMPARE(Textos(doc, u"Field24"_s), QStringList(doc.paginas.size(), total));
    QCOMPARE(Textos(doc, u"Field20"_s).last(), total);
    // The seal caption still prints exactly once after the page breaks.
    QCOMPARE(Textos(doc, u"Label30"_s), QStringList{u"SELLO DIGITAL DEL EMISOR"_s});
    // Nothing prints below the bottom margin.
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            QVERIFY2(e.lugar.bottom() <= doc.tamano.height() - doc.margenInferior, qPrintable(e.control));
}

void tst_ArPago40::lineaEnCeros_data()
{
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QStringList>("esperado"); // quantity, price, amount
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Zero quantity and price blank the whole line. A price alone still prints, and a quantity
        // of 1 prints zeros with six decimals.
        QTest::newRow(NombreFila(motor, "todo en cero").constData())
            << u"0"_s << u"0"_s << QStringList{u""_s, u""_s, u""_s};
        QTest::newRow(NombreFila(motor, "solo precio").constData())
            << u"0"_s << u"1234.5"_s << QStringList{u""_s, u"1,234.500000"_s, u""_s};
        QTest::newRow(NombreFila(motor, "la linea del pago").constData())
            << u"1"_s << u"0"_s << QStringList{u"1.000000"_s, u"0.000000"_s, u"0.000000"_s};
    }
}

void tst_ArPago40::lineaEnCeros()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QStringList, esperado);
    // The detail line is written straight into DETPAGOS_FAC for series P, folio 15, which is where
    // the default receipt is stored.
    QVERIFY(Ejecutar(u"INSERT INTO DETPAGOS_FAC (SERIE, FOLIO, PARTIDA, CANTIDAD, PRECIO, IMPORTE, DESCRIPCION) "
                     "VALUES ('P', 15, 1, ?, ?, 0, 'Pago')"_s,
                     {cantidad, precio}));
    const std::unique_ptr<ArPago40> informe = Imprimir(Recibo());
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    QStringList vistos;
    for (const char *campo : {"txtCantidad", "txtPrecio", "txtImporte"})
        vistos << Textos(doc, QString::fromLatin1(campo)).value(0);
    QCOMPARE(vistos, esperado);
    // Field86 shows the line's description.
    QCOMPARE(Textos(doc, u"Field86"_s), QStringList{u"Pago"_s});
}

void tst_ArPago40::pdfYQr()
{
    const QString uuid = u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s;
    const QString sello = u"QWxndW5vcyBzZWxsb3MgZGUgcHJ1ZWJhIHBhcmEgZWwgcmVjaWJvWYZ12345"_s;
    Recibo r;
    // Folio 27 makes the printout write P27.PDF into RUTA.
    r.folio = 27;
    QVERIFY(FabricaPagos::Insertar(r));
    QVERIFY(FilasPago40Prueba::Timbrar(r.serie, r.folio, uuid, sello));
    FilasDocumento filas;
    QVERIFY(FilasPago40Prueba::Leer(r.serie, r.folio, filas));
    // The print row has 98 columns, with Addenda at index 62.
    QCOMPARE(filas.impresion.columnas.size(), 98);
    QCOMPARE(filas.impresion.columnas.at(62), u"Addenda"_s);

    ArPago40 informe;
    informe.sSerie = r.serie;
    informe.lFolio = r.folio;
    // Unlike Correr, RUTA is set and MustStateOpen is not, and this run writes a PDF file that
    // Descargado reports.
    informe.RUTA = m_salida->path();
    informe.Asignar(std::move(filas));
    QVERIFY(informe.Ejecutar());
    QVERIFY(informe.Descargado());
    const QString pdf = QDir(m_salida->path()).filePath(u"P27.PDF"_s);
    QVERIFY(QFile::exists(pdf));

    QByteArray texto;
    // pdftotext with -layout writes the text to stdout ("-"), and every expected caption must
    // appear in it.
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &texto), 0);
    const QString t = QString::fromUtf8(texto);
    for (const QString &esperado :
         {u"RECEPCION DE PAGO"_s, u"TOTALES"_s, u"MontoTotalPagos"_s, u"RECEPCIÓN PAGOS"_s, u"$1,160.00"_s, uuid,
          u"DOCUMENTOS RELACIONADOS"_s, u"IMPUESTOS DE TRASLADOS PAGO"_s, u"IMP. DOC. REL. DE TRASLADOS PAGO"_s, u"SELLO DIGITAL DEL EMISOR"_s,
          u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s})
        QVERIFY2(t.contains(esperado), qPrintable(esperado));

    // The QR reads as the verification text of the stored receipt.
    QString verificacion, motivo;
    // The verification text is built from the stored receipt, and motivo explains any failure.
    QVERIFY2(ModTimbre::TextoQRDocumento(r.serie, r.folio, u"PAGOS_FAC"_s, uuid, verificacion, motivo),
             qPrintable(motivo));
    QVERIFY(verificacion.contains(u"id="_s + uuid));
    const QString base = QDir(m_salida->path()).filePath(u"pagina"_s);
    // Renders only page 1 at 300 dpi into pagina*.png so zbarimg can read the QR. Exactly one PNG
    // must result.
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s,
                                                          u"1"_s, pdf, base}),
             0);
    const QStringList pngs = QDir(m_salida->path()).entryList({u"pagina*.png"_s});
    QCOMPARE(pngs.size(), 1);
    QByteArray leido;
    QCOMPARE(FabricaTimbres::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s,
                                                         QDir(m_salida->path()).filePath(pngs.first())},
                                         &leido),
             0);
    QCOMPARE(QString::fromUtf8(leido).trimmed(), verificacion);
    // The QR drawn for the print is kept nowhere.
    QVERIFY(Valor(u"SELECT IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {r.serie, r.folio})
                .isNull());
    // A successful print records no messages.
    QVERIFY(m_mensajes.mensajes().isEmpty());
}

// The seal block's frame holds the stamp string, which takes several lines
// with a seal as long as a real one.
void tst_ArPago40::marcoDeLosSellos()
{
    Recibo r;
    QVERIFY(FabricaPagos::Insertar(r));
    // The seal is repeated 11 times to stretch the stamp string over several lines.
    QVERIFY(FilasPago40Prueba::Timbrar(r.serie, r.folio, u"5FB2822E-396D-4725-8521-CDC4BDD20CCF"_s,
                                       u"QWxndW5vcyBzZWxsb3MgZGUgcHJ1ZWJh"_s.repeated(11)));
    const std::unique_ptr<ArPago40> informe = Correr(r);
    QVERIFY(informe);
    const Documento &doc = *informe->Pages();
    // The frame is Shape6. The string is Field16, taken only on the frame's page; since it follows
    // the frame in that page's elements, pagina is already set when it is found.
    int pagina = -1;
    QRect marco, cadena;
    for (int i = 0; i < doc.paginas.size(); ++i)
        for (const ElementoDocumento &e : doc.paginas.at(i).elementos) {
            if (e.control == u"Shape6"_s) {
                marco = e.lugar;
                pagina = i;
            } else if (e.control == u"Field16"_s && i == pagina) {
                cadena = e.lugar;
            }
        }
    QVERIFY(pagina >= 0);
    // Above 3 * 60 = 180 twips tall, the string clearly spans several lines.
    QVERIFY2(cadena.height() > 3 * 60, qPrintable(QString::number(cadena.height())));
    // The frame's bottom must reach the string's bottom, so the frame grows with the text.
    QVERIFY2(marco.bottom() >= cadena.bottom(),
             qPrintable(u"marco hasta %1, cadena hasta %2"_s.arg(marco.bottom()).arg(cadena.bottom())));
}

// Each caption of a payment's data prints whole in its place: a caption
// wider than its box is cut at its edge.
void tst_ArPago40::rotulosDelPago()
{
    Recibo r;
    Pago &p = r.pagos[0];
    // Every bank field is filled so the optional captions print alongside the fixed ones.
    p.numOperacion = u"0012345"_s;
    p.rfcOrdenante = u"BSM970519DU8"_s;
    p.banco = u"BANCO SANTANDER"_s;
    p.cuentaOrdenante = u"1234567890"_s;
    p.rfcBeneficiario = u"BBA830831LJ2"_s;
    p.cuentaBeneficiario = u"0987654321"_s;
    const std::unique_ptr<ArPago40> informe = Imprimir(r);
    QVERIFY(informe);
    QStringList vistos, cortados;
    for (const char *nombre : {"FechaPago", "FormaDePagoP", "MonedaP", "TipoCambioP", "Monto", "NumOperacion",
                               "RfcEmisorCtaOrd", "NomBancoOrdExt", "CtaOrdenante", "RfcEmisorCtaBen",
                               "CtaBeneficiario", "TipoCadPago", "CertPago", "CadPago", "SelloPago"})
        for (const ElementoDocumento &e : Elementos(*informe->Pages(), u"lbl"_s + QLatin1String(nombre))) {
            vistos << e.texto;
            // A caption is cut when its measured width in its own font exceeds its box's width.
            if (MedidaTexto::Ancho(e.texto, e.letra) > e.lugar.width())
                cortados << e.texto;
        }
    // Fifteen names, each expected exactly once.
    QCOMPARE(vistos.size(), 15);
    // Joining the cut captions into one string makes a failure name every caption that did not
    // fit.
    QCOMPARE(cortados.join(u", "_s), QString());
}

KANTELO_PRUEBA(tst_ArPago40)
#include "tst_ArPago40.moc"
