/*
 * Checks the ArNotas32 note layout on stamped credit notes built by FabricaCfdi33, and the title
 * lookup Impreso33::TituloNota. The shared Impreso33Prueba::Caso is started once per run, prepared
 * before each data row and cleaned after it, so each row with a database starts from its own data.
 * impreso inserts and stamps a note, has the case create and run the layout by name, and reads the
 * texts page by page. For a one-page note it also compares the PDF's text with a stored reference.
 */
#include "ArchivosSat.h"
#include "FabricaCfdi33.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"

#include "printouts/cfdi33/ArNotas32.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_ArNotas32 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void impreso_data();
    void impreso();
    void titulo();

private:
    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_ArNotas32)

void tst_ArNotas32::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
}

void tst_ArNotas32::cleanupTestCase()
{
    m_caso.Terminar();
}

void tst_ArNotas32::init()
{
    // The engine comes from the case, not from the row; any engine other than sqlite or pg returns
    // before Preparar, so such rows run with no database.
    const QString motor = Impreso33Prueba::Caso::Motor();
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    // A pg row with no reachable server is skipped, with the reason BaseDePrueba gives, instead of
    // failing.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
}

void tst_ArNotas32::cleanup()
{
    m_caso.Limpiar();
}

void tst_ArNotas32::impreso_data()
{
    QTest::addColumn<int>("lineas");
    // Each engine gets two rows: 1 line stays on one page, and 60 lines spill onto more, which the
    // page check depends on.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "una página")) << 1;
        QTest::newRow(NombreFila(motor, "varias páginas")) << 60;
    }
}

// The 3.2 note created by name on a stamped credit note's rows: titled as
// its note, every page's footer whole with its amounts and stamp, the
// legend on the first page only; one page as the reference's text.
void tst_ArNotas32::impreso()
{
    QFETCH(int, lineas);
    FabricaCfdi33::Documento d = FabricaCfdi33::NotaCredito();
    // The factory's first line is kept as a template; each copy gets its own partida and control,
    // numbered 1 to lineas, so no two rows collide.
    const FabricaCfdi33::Linea base = d.lineas.first();
    d.lineas.clear();
    for (int i = 1; i <= lineas; ++i) {
        FabricaCfdi33::Linea l = base;
        l.partida = i;
        l.control = i;
        d.lineas << l;
    }
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    const std::shared_ptr<InformeDocumento> informe = m_caso.Impreso(d, u"ArNotas32"_s);
    // The case must have created exactly this type; any other layout registered under the name
    // fails here.
    QVERIFY(dynamic_cast<ArNotas32 *>(informe.get()));
    QVERIFY(informe->Ejecutar());
    QVERIFY(informe->Descargado());
    const Documento &doc = *informe->Pages();
    // One line must give one page and 60 lines more than one; this is a boolean match, not an
    // exact page count.
    QCOMPARE(doc.paginas.size() > 1, lineas > 1);
    for (int i = 0; i < doc.paginas.size(); ++i) {
        QStringList textos;
        for (const ElementoDocumento &e : doc.paginas.at(i).elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
        // The title and the legend are expected on page 1 only, while the totals, the stamp
        // caption, the written amount and $100.00 must appear on every page, and each failure
        // names its page.
        QVERIFY(textos.contains(u"NOTA CREDITO"_s) == (i == 0));
        QCOMPARE(textos.contains(u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s), i == 0);
        for (const QString &visto : {u"Subtotal:"_s, u"IVA:"_s, u"Total:"_s, u"SELLO DIGITAL DEL EMISOR"_s,
                                     u" IMPORTE CON LETRA"_s, u"$100.00"_s})
            QVERIFY2(textos.contains(visto), qPrintable(u"página %1: "_s.arg(i + 1) + visto));
    }
    if (lineas == 1) {
        // Only the one-page note has a reference text; the third argument is true only when the
        // engine is sqlite.
        const QString diferencia = Impreso33Prueba::DiferenciaConReferencia(
            m_caso.Pdf(d), u"arnotas32.txt"_s, Impreso33Prueba::Caso::Motor() == u"sqlite"_s);
        QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    }
}

void tst_ArNotas32::titulo()
{
    // Each note table maps to its title; a table that is not a note, such as FACTURAS, gives an
    // empty string.
    QCOMPARE(Impreso33::TituloNota(u"NOTASCRED"_s), u"NOTA CREDITO"_s);
    QCOMPARE(Impreso33::TituloNota(u"NOTASCARGO"_s), u"NOTA CARGO"_s);
    QCOMPARE(Impreso33::TituloNota(u"NOTASDESC"_s), u"NOTA DESCTO"_s);
    QCOMPARE(Impreso33::TituloNota(u"FACTURAS"_s), QString());
}

#include "tst_ArNotas32.moc"
