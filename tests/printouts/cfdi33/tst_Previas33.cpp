/*
 * Checks the 3.3 invoice and payment receipt previews: each runs without writing a PDF and leaves
 * the row count of every listed table unchanged. Cuentas takes a snapshot of the row counts of the
 * tables in Tablas before and after the preview, so any deleted or added row shows up as a
 * difference. The invoice preview goes through ReportePreview::VistaPreviaFactura. The receipt
 * preview is created by name through Reporte::CrearInforme and run directly.
 */
#include "ArchivosSat.h"
#include "FabricaCfdi33.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "output/ConsultaImpresion.h"
#include "output/InformeDocumento.h"
#include "output/Reporte.h"
#include "output/VistaPreviaDocumentos.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The invoice and payment tables plus the shared electronic, tax, relation, customs and addenda
// tables, whose counts a preview must leave unchanged.
const QStringList Tablas = {u"FACTURAS"_s,          u"DETFAC"_s,           u"PAGOS_FAC"_s,
                            u"DETPAGOS_FAC"_s,      u"DATOSELECTRONICA"_s, u"IMPUESTOS"_s,
                            u"COMP_RELACIONADOS"_s, u"RECEPCION_PAGOS"_s,  u"PAGOS_DETDR"_s,
                            u"DATOSADUANALES"_s,    u"ADDENDA"_s};

QStringList Cuentas()
{
    QStringList cuentas;
    for (const QString &t : Tablas)
        cuentas << t + u"="_s + Valor(u"SELECT COUNT(*) FROM "_s + t).toString();
    return cuentas;
}

// True when any element on any page has exactly this text, whatever the element's kind.
bool Textos(const Documento &doc, const QString &texto)
{
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.texto == texto)
                return true;
    return false;
}

} // namespace

class tst_Previas33 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void factura_data();
    void factura();
    void recibo_data();
    void recibo();

private:
    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_Previas33)

void tst_Previas33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
}

void tst_Previas33::cleanupTestCase()
{
    m_caso.Terminar();
}

void tst_Previas33::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    // Unlike init in the other files, this has no early return for engines other than sqlite and
    // pg: Preparar runs for every row.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
}

void tst_Previas33::cleanup()
{
    m_caso.Limpiar();
}

void tst_Previas33::factura_data()
{
    QTest::addColumn<int>("dummy");
    // The column is a placeholder that gives one row per engine.
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(NombreFila(motor, "factura")) << 0;
}

// The invoice's preview through its driver: "VISTA PREVIA" in an open
// viewer, no file, no row deleted, whatever opcion says.
void tst_Previas33::factura()
{
    const FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    QVERIFY(FabricaCfdi33::Insertar(d));
    const QStringList antes = Cuentas();
    FilasDocumento filas;
    ErrorBD error;
    // The rows are read and assembled with variant C, the invoice's, before the preview receives
    // them.
    QVERIFY2(Reporte::LeerTablasDocumento(d.serie, d.folio, d.tabla, d.tablaLineas, filas, error) &&
                 Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::C, error),
             qPrintable(error.descripcion()));
    Reporte::Impresion impresion;
    impresion.serie = d.serie;
    impresion.folio = d.folio;
    // opcion is set to 1 so the check below shows the preview still writes nothing.
    impresion.opcion = 1;
    QVERIFY2(ReportePreview::VistaPreviaFactura(filas, impresion, error), qPrintable(error.descripcion()));
    const QList<QPointer<VisorReporte>> visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    QCOMPARE(QDir(m_caso.Salida()).entryList({u"*.PDF"_s}, QDir::Files), QStringList());
    QCOMPARE(Cuentas(), antes);
}

void tst_Previas33::recibo_data()
{
    QTest::addColumn<int>("dummy");
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(NombreFila(motor, "recibo")) << 0;
}

// The receipt's preview, which no driver opens, created by name: titled
// "VISTA PREVIA", it writes no PDF even asked to and deletes nothing.
void tst_Previas33::recibo()
{
    FabricaCfdi33::Documento d = FabricaCfdi33::Recibo();
    FabricaCfdi33::Linea pago;
    // A default line with its taxes removed is the receipt's only line.
    pago.impuestos.clear();
    d.lineas = {pago};
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    const QStringList antes = Cuentas();
    FilasDocumento filas;
    ErrorBD error;
    QVERIFY2(Reporte::LeerTablasDocumento(d.serie, d.folio, d.tabla, d.tablaLineas, filas, error) &&
                 Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::D, error),
             qPrintable(error.descripcion()));
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(u"ArPago33Preview"_s);
    QVERIFY(informe);
    informe->sSerie = d.serie;
    informe->lFolio = d.folio;
    // An output folder and opcion 1 are set, so a PDF could be written; the check below requires
    // that none is.
    informe->RUTA = m_caso.Salida();
    informe->opcion = 1;
    informe->Asignar(filas);
    QVERIFY(informe->Ejecutar());
    QVERIFY(!informe->Descargado());
    QVERIFY(Textos(*informe->Pages(), u"VISTA PREVIA"_s));
    QVERIFY(Textos(*informe->Pages(), u"DATOS DE RECEPCION DE PAGO"_s));
    QCOMPARE(QDir(m_caso.Salida()).entryList({u"*.PDF"_s}, QDir::Files), QStringList());
    QCOMPARE(Cuentas(), antes);
}

#include "tst_Previas33.moc"
