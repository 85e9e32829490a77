/*
 * Tests the ArFactura32 printout three ways. PosicionTotal's placement rule is checked alone, two
 * layouts created by name on a stamped invoice are compared against reference texts, and the
 * amount in words must print whole. Each data row's tag starts with its engine; init prepares a
 * fresh database only for sqlite and pg rows, skipping pg rows when no Postgres server is
 * available, and cleanup undoes it. Only sqlite rows may regenerate the references, so pg rows
 * compare against what sqlite wrote.
 */
#include "ArchivosSat.h"
#include "FabricaCfdi33.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"
#include "TextoImpreso.h"

#include "printouts/cfdi33/ArFactura32.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_ArFactura32 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void posicionTotal_data();
    void posicionTotal();
    void impresoComoReferencia_data();
    void impresoComoReferencia();
    void letraEntera_data() { AgregarMotores(); }
    void letraEntera();

private:
    // A single fixture for the class: Iniciar and Terminar wrap the whole class, and Preparar and
    // Limpiar wrap each row.
    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_ArFactura32)

void tst_ArFactura32::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
}

void tst_ArFactura32::cleanupTestCase()
{
    m_caso.Terminar();
}

void tst_ArFactura32::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    // posicionTotal rows have tags such as "IEPS nulo" with no colon, so Motor() returns the whole
    // tag, which matches neither engine, and no database is prepared.
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
}

void tst_ArFactura32::cleanup()
{
    m_caso.Limpiar();
}

void tst_ArFactura32::posicionTotal_data()
{
    // These are QVariant columns so that a null value and an empty string stay distinct cases of
    // the rule.
    QTest::addColumn<QVariant>("descripcion");
    QTest::addColumn<QVariant>("retencion");
    QTest::addColumn<QVariant>("ieps");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("oculta");
    const QVariant otras(u"Otras Retenciones"_s);
    QTest::newRow("sin segunda retención ni IEPS")
        << otras << QVariant(u"0"_s) << QVariant(u"0"_s) << 1270 << true;
    // A null IEPS counts as no IEPS, and in the row below a null legend counts as none; both close
    // TOTAL up to 1270.
    QTest::newRow("IEPS nulo") << otras << QVariant(u"0"_s) << QVariant() << 1270 << true;
    QTest::newRow("leyenda nula") << QVariant() << QVariant(u"0"_s) << QVariant(u"0"_s) << 1270 << true;
    QTest::newRow("con IEPS") << otras << QVariant(u"0"_s) << QVariant(u"3.5"_s) << 1620 << false;
    QTest::newRow("leyenda vacía con IEPS")
        << QVariant(u""_s) << QVariant(u"0"_s) << QVariant(u"3.5"_s) << 1620 << false;
    // A null legend with IEPS gives 0, while an empty legend with IEPS gives 1620, so null and
    // empty differ only when IEPS is present.
    QTest::newRow("leyenda nula con IEPS")
        << QVariant() << QVariant(u"0"_s) << QVariant(u"3.5"_s) << 0 << false;
    QTest::newRow("segunda retención")
        << QVariant(u"ISR honorarios"_s) << QVariant(u"0"_s) << QVariant(u"0"_s) << 0 << false;
    QTest::newRow("retención con importe") << otras << QVariant(u"2"_s) << QVariant(u"0"_s) << 0 << false;
    // A null retention, unlike a null IEPS, leaves TOTAL at 0.
    QTest::newRow("retención nula") << otras << QVariant() << QVariant(u"0"_s) << 0 << false;
}

// The TOTAL row closes up to 1270 twips without a second retention nor
// IEPS, to 1620 with IEPS, and stays where designed otherwise.
void tst_ArFactura32::posicionTotal()
{
    QFETCH(QVariant, descripcion);
    QFETCH(QVariant, retencion);
    QFETCH(QVariant, ieps);
    QFETCH(int, top);
    QFETCH(bool, oculta);
    const Impreso32::Total t = Impreso32::PosicionTotal(descripcion, retencion, ieps);
    QCOMPARE(t.top, top);
    QCOMPARE(t.ocultarRetencionIeps, oculta);
}

void tst_ArFactura32::impresoComoReferencia_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("ieps");
    QTest::addColumn<int>("top");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Both layouts run for each engine, and their ieps and top match the posicionTotal rows
        // "sin segunda retención ni IEPS" (0, 1270) and "con IEPS" (3.5, 1620).
        QTest::newRow(NombreFila(motor, "ArFactura32")) << u"ArFactura32"_s << u"0"_s << 1270;
        QTest::newRow(NombreFila(motor, "ARFACTURAMODBDR")) << u"ARFACTURAMODBDR"_s << u"3.5"_s << 1620;
    }
}

// The layouts no action opens, created by name on a stamped invoice's
// rows: their PDF's text is the reference's, the TOTAL row where its rule
// puts it.
void tst_ArFactura32::impresoComoReferencia()
{
    QFETCH(QString, formato);
    QFETCH(QString, ieps);
    QFETCH(int, top);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.relacionados = {{u"Sustitución de los CFDI previos"_s, u"0A1B2C3D-0000-4000-8000-00000000ABCD"_s}};
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    // The UPDATE has no WHERE and sets these columns on every FACTURAS row, putting the invoice
    // into the rule case that ieps selects.
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET DESCRIPRET2 = 'Otras Retenciones', RETENCION2 = 0, IEPS = ?"_s,
                     {ieps}));
    const std::shared_ptr<InformeDocumento> informe = m_caso.Impreso(d, formato);
    // Both names, including ARFACTURAMODBDR, must create an ArFactura32.
    QVERIFY(dynamic_cast<ArFactura32 *>(informe.get()));
    QVERIFY(informe->Ejecutar());
    QVERIFY(informe->Descargado());
    // Field28's Top is read after the run, so it reflects the placement that the run itself
    // applied.
    QCOMPARE(informe->Control(u"Field28"_s)->Top, top);
    QVERIFY(QFileInfo::exists(m_caso.Pdf(d)));
    const QString diferencia = Impreso33Prueba::DiferenciaConReferencia(
        m_caso.Pdf(d), formato.toLower() + u".txt"_s, Impreso33Prueba::Caso::Motor() == u"sqlite"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// The words of a total of hundreds of millions, as the driver gives them,
// print whole on their two lines.
void tst_ArFactura32::letraEntera()
{
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    const std::shared_ptr<InformeDocumento> informe = m_caso.Impreso(d, u"ArFactura32"_s);
    QVERIFY(informe);
    // The caption is replaced after Impreso and before Ejecutar, so the label prints this fixed
    // long text rather than the stored invoice's amount.
    informe->Control<EtiquetaInforme>(u"lblLetra"_s)->Caption =
        u"( CUATROCIENTOS CINCUENTA Y CUATRO MILLONES CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS "
        u"CINCUENTA Y CUATRO PESOS 44/100 M.N.)"_s;
    QVERIFY(informe->Ejecutar() && informe->Pages());
    const Documento &doc = *informe->Pages();
    QCOMPARE(TextoImpreso::Entero(doc, TextoImpreso::Palabras(doc), u"lblLetra"_s), QString());
}

#include "tst_ArFactura32.moc"
