/*
 * Prints the three kinds of 3.3 note through Reporte's print and preview entry points and checks
 * what the ArNotas33 and ArNotas33Preview layouts produce. initTestCase registers both layout
 * names with factories that also store each new layout in g_creado, so after a print call the test
 * can inspect the very object the print path ran. init and cleanup reset g_creado and
 * Reporte::Detallado so nothing carries over from one data row to the next. Results are read page
 * by page through TextosPorPagina and compared with reference texts, the QR text and the row
 * counts of the note's tables.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "printouts/cfdi33/ArNotas33.h"

#include "core/base/MensajesGrabadora.h"
#include "output/ConsultaImpresion.h"
#include "output/ImpresionDocumentos.h"
#include "output/Reporte.h"
#include "output/VistaPreviaDocumentos.h"
#include "pac/ModTimbre.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The last layout created by either registered factory; null until a print or preview creates one,
// and again after init and cleanup.
std::shared_ptr<InformeDocumento> g_creado;

FabricaCfdi33::Documento DeTipo(int tipo)
{
    // 1 gives a credit note, 2 a charge note, and any other value a discount note, matching the
    // tipoNota values the data rows pass.
    return tipo == 1   ? FabricaCfdi33::NotaCredito()
           : tipo == 2 ? FabricaCfdi33::NotaCargo()
                       : FabricaCfdi33::NotaDescuento();
}

// The texts printed on each page, page after page.
QList<QStringList> TextosPorPagina(const Documento &doc)
{
    // One list per page, in page order, holding only Texto elements; elements of other kinds are
    // skipped.
    QList<QStringList> paginas;
    for (const PaginaDocumento &p : doc.paginas) {
        QStringList textos;
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
        paginas << textos;
    }
    return paginas;
}

} // namespace

class tst_ArNotas33 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void porTipo_data();
    void porTipo();
    void notaLarga_data();
    void notaLarga();
    void vistaPrevia_data();
    void vistaPrevia();

private:
    bool Imprimir(const FabricaCfdi33::Documento &d, int tipo, ErrorBD &error);

    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_ArNotas33)

void tst_ArNotas33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
    // Each call of the factory replaces g_creado, so only the latest layout stays reachable from
    // the test.
    Reporte::RegistrarInforme(u"ArNotas33"_s, [] {
        g_creado = std::make_shared<ArNotas33>();
        return g_creado;
    });
    Reporte::RegistrarInforme(u"ArNotas33Preview"_s, [] {
        g_creado = std::make_shared<ArNotas33Preview>();
        return g_creado;
    });
}

void tst_ArNotas33::cleanupTestCase()
{
    m_caso.Terminar();
    g_creado.reset();
}

void tst_ArNotas33::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
    // Detallado is static state of Reporte; it is zeroed here and in cleanup so every row prints
    // with the same detail setting.
    Reporte::Detallado = 0;
    g_creado.reset();
}

void tst_ArNotas33::cleanup()
{
    Reporte::Detallado = 0;
    g_creado.reset();
    m_caso.Limpiar();
}

bool tst_ArNotas33::Imprimir(const FabricaCfdi33::Documento &d, int tipo, ErrorBD &error)
{
    // Builds the request the note print path receives: series, folio, opcion 1, the note kind and
    // the document's version as text; the result of ImprimirNotaCredito is returned unchanged,
    // with the details in error.
    Reporte::Impresion impresion;
    impresion.serie = d.serie;
    impresion.folio = d.folio;
    impresion.opcion = 1;
    impresion.tipoNota = qint16(tipo);
    impresion.version = d.version.toString();
    return Reporte::ImprimirNotaCredito({}, impresion, error);
}

void tst_ArNotas33::porTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("referencia");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "crédito")) << 1 << u"notacredito33.txt"_s;
        QTest::newRow(NombreFila(motor, "cargo")) << 2 << u"notacargo33.txt"_s;
        QTest::newRow(NombreFila(motor, "descuento")) << 3 << u"notadescuento33.txt"_s;
    }
}

// Each kind of stamped 3.3 note prints with its title into the branch
// folder, as its reference, with the QR the verification page reads.
void tst_ArNotas33::porTipo()
{
    QFETCH(int, tipo);
    QFETCH(QString, referencia);
    const FabricaCfdi33::Documento d = DeTipo(tipo);
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    MensajesGrabadora mensajes;
    ErrorBD error;
    QVERIFY2(Imprimir(d, tipo, error), qPrintable(error.descripcion()));
    // The recorder must have captured no messages at all: any message text shown during printing
    // fails the row.
    QCOMPARE(mensajes.textos(), QStringList());
    // Descargado on the stored layout shows that the print path wrote its output, not only that it
    // built pages.
    QVERIFY(g_creado && g_creado->Descargado());
    // The rows handed to the layout must carry exactly the column set of variant C.
    QCOMPARE(g_creado->Filas().impresion.columnas, Reporte::ColumnasImpresion(Reporte::VarianteImpresion::C));
    const QString diferencia = Impreso33Prueba::DiferenciaConReferencia(
        m_caso.Pdf(d), referencia, Impreso33Prueba::Caso::Motor() == u"sqlite"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    QString esperado, motivo;
    // The expected QR text is built from the stored document and the factory's UUID; the text read
    // from the PDF's code must equal it.
    QVERIFY2(ModTimbre::TextoQRDocumento(d.serie, d.folio, d.tabla, FabricaTimbres::Opciones().uuid, esperado,
                                         motivo),
             qPrintable(motivo));
    QCOMPARE(Impreso33Prueba::TextoQR(m_caso.Pdf(d), m_caso.Salida()), esperado);
}

void tst_ArNotas33::notaLarga_data()
{
    QTest::addColumn<int>("lineas");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "una página")) << 1;
        // 80 lines push the totals onto a third page; 1 line keeps everything on the first.
        QTest::newRow(NombreFila(motor, "tres páginas")) << 80;
    }
}

// A note whose totals fall on its third page prints them whole there; the
// legend prints on the first page only.
void tst_ArNotas33::notaLarga()
{
    QFETCH(int, lineas);
    FabricaCfdi33::Documento d = FabricaCfdi33::NotaCredito();
    const FabricaCfdi33::Linea base = d.lineas.first();
    d.lineas.clear();
    for (int i = 1; i <= lineas; ++i) {
        FabricaCfdi33::Linea l = base;
        l.partida = i;
        l.control = i;
        // Numbered descriptions make each line distinct, so the page texts in a failure message
        // can be told apart.
        l.descripcion = u"DEVOLUCION "_s + QString::number(i);
        d.lineas << l;
    }
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    QVERIFY(g_creado);
    const QList<QStringList> paginas = TextosPorPagina(*g_creado->Pages());
    // With 80 lines at least three pages are required; with one line there must be fewer than
    // three.
    QCOMPARE(paginas.size() >= 3, lineas > 1);
    const QString leyenda = u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s;
    for (int i = 0; i < paginas.size(); ++i)
        QCOMPARE(paginas.at(i).contains(leyenda), i == 0);
    // The captions are looked for on the last page only, where the totals land; the failure
    // message lists all of that page's texts.
    for (const QString &visto :
         {u"SELLO DIGITAL DEL EMISOR"_s, u"SUBTOTAL:"_s, u"IVA:"_s, u"TOTAL:"_s, u" IMPORTE CON LETRA"_s})
        QVERIFY2(paginas.last().contains(visto), qPrintable(visto + u"\n"_s + paginas.last().join(u'\n')));
}

void tst_ArNotas33::vistaPrevia_data()
{
    QTest::addColumn<int>("tipo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "crédito")) << 1;
        QTest::newRow(NombreFila(motor, "descuento")) << 3;
    }
}

// The preview shows the note titled "VISTA PREVIA" in a viewer, writes no
// file and deletes nothing, whatever opcion says.
void tst_ArNotas33::vistaPrevia()
{
    QFETCH(int, tipo);
    const FabricaCfdi33::Documento d = DeTipo(tipo);
    QVERIFY(FabricaCfdi33::Insertar(d));
    // The note's own tables plus the shared detail tables; the row counts taken before the preview
    // must match those taken after, so the preview deletes nothing.
    const QStringList tablas = {
        d.tabla,      d.tablaLineas,      u"DATOSELECTRONICA"_s, u"IMPUESTOS"_s, u"COMP_RELACIONADOS"_s,
        u"ADDENDA"_s, u"DATOSADUANALES"_s};
    QStringList antes;
    for (const QString &t : tablas)
        antes << t + u"="_s + Valor(u"SELECT COUNT(*) FROM "_s + t).toString();
    FilasDocumento filas;
    ErrorBD error;
    // The rows are read and assembled with variant C first, because the preview call takes them
    // ready-made; a failure in either step reports its error text.
    QVERIFY2(Reporte::LeerTablasDocumento(d.serie, d.folio, d.tabla, d.tablaLineas, filas, error) &&
                 Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::C, error),
             qPrintable(error.descripcion()));
    Reporte::Impresion impresion;
    impresion.serie = d.serie;
    impresion.folio = d.folio;
    impresion.opcion = 1;
    impresion.tipoNota = qint16(tipo);
    QVERIFY2(ReportePreview::VistaPreviaNotaCredito(filas, impresion, error),
             qPrintable(error.descripcion()));
    // The preview factory also writes g_creado, so here it holds the preview layout.
    auto *preview = dynamic_cast<ArNotas33Preview *>(g_creado.get());
    QVERIFY(preview);
    // Tabla takes the note kind and TABLANOTA the note's table, as the preview call set them.
    QCOMPARE(preview->Tabla, qint16(tipo));
    QCOMPARE(preview->TABLANOTA, d.tabla);
    // The preview is not descargado, exactly one viewer is open, and no PDF appears in the output
    // folder even though opcion is 1.
    QVERIFY(!preview->Descargado());
    QCOMPARE(VisoresPrueba::Visores().size(), 1);
    const QList<QStringList> paginas = TextosPorPagina(*preview->Pages());
    QVERIFY(paginas.first().contains(u"VISTA PREVIA"_s));
    QVERIFY(!paginas.first().contains(u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s));
    QCOMPARE(QDir(m_caso.Salida()).entryList({u"*.PDF"_s}, QDir::Files), QStringList());
    QStringList despues;
    for (const QString &t : tablas)
        despues << t + u"="_s + Valor(u"SELECT COUNT(*) FROM "_s + t).toString();
    QCOMPARE(despues, antes);
}

#include "tst_ArNotas33.moc"
