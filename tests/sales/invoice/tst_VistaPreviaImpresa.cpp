/*
 * Checks that previewing an invoice or a payment receipt from the invoice window opens one report
 * viewer holding the laid-out document, on every engine BaseDePrueba::Motores lists. initTestCase
 * requires a valid data folder with the SAT seal and installs the registered printouts for the
 * whole run, and cleanupTestCase removes them. init prepares each row's case and message recorder,
 * and cleanup closes the viewers and ends the case. vistaPrevia takes a row count of fifteen
 * document tables before the preview, compares it after the preview and again after the viewer
 * closes, and checks that no file was written and no message was shown.
 */
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "ImpresionRegistrada.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "output/Reporte.h"
#include "sales/invoice/GuardadoDocumento.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CapturasFactura;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

// The invoice window's preview through the printouts the program registers:
// the real layout in a viewer, and nothing written anywhere.
class tst_VistaPreviaImpresa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void vistaPrevia_data();
    void vistaPrevia();

private:
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};

void tst_VistaPreviaImpresa::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    // One check covers both conditions, so a folder without the seal stops the run just as an
    // invalid folder does, before any row starts.
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
    // Installed once for all rows; cleanupTestCase removes it before releasing the data folder, in
    // the reverse order.
    ImpresionRegistrada::Instalar();
}

void tst_VistaPreviaImpresa::cleanupTestCase()
{
    ImpresionRegistrada::Quitar();
    m_datos.reset();
}

void tst_VistaPreviaImpresa::init()
{
    // Every test function of this class reads the row's engine here, so each _data function must
    // add a "motor" column.
    QFETCH(QString, motor);
    // Postgres rows are skipped, not failed, when no server is available, and the reason is
    // reported.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    // A fresh recorder for each row, so a message from one row never reaches another row's
    // empty-list check.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_VistaPreviaImpresa::cleanup()
{
    // Viewers are closed before the case and the base are torn down, so none of them outlives its
    // data.
    CerrarVisores();
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_VistaPreviaImpresa::vistaPrevia_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("recibo");
    // Two rows per engine: one previews an invoice, the other a payment receipt.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura")) << motor << false;
        QTest::newRow(NombreFila(motor, "recibo")) << motor << true;
    }
}

void tst_VistaPreviaImpresa::vistaPrevia()
{
    QFETCH(bool, recibo);
    ErrorBD error;
    // For a receipt, the related document's taxes are loaded into the temporary table first. The
    // baseline counts are taken afterwards, so these rows are part of what must stay unchanged.
    if (recibo)
        QVERIFY2(Mod_Helper_Pagos20::CargaImpuestosFacturaDR(u"A"_s, 126, FolioTempPagos, 1, 1, &error),
                 qPrintable(error.descripcion()));
    const QStringList tablas = {u"FACTURAS"_s,      u"DETFAC"_s,           u"PAGOS_FAC"_s,
                                u"DETPAGOS_FAC"_s,  u"IMPUESTOS"_s,        u"DATOSELECTRONICA"_s,
                                u"DATOS_RESPONSE"_s, u"COMP_RELACIONADOS"_s, u"INFORMACIONGLOBAL"_s,
                                u"RECEPCION_PAGOS"_s, u"PAGOS_DETDR"_s,     u"TOTALES_PAGOS"_s,
                                u"TICKET"_s,        u"MOVTOS"_s,           u"TEMP_IMPUESTOS"_s};
    // Produces "TABLE=count" entries, so a failed comparison names the table whose row count
    // moved.
    const auto cuentas = [&tablas] {
        QStringList c;
        for (const QString &t : tablas)
            c << t + u"="_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + t));
        return c;
    };
    const QStringList antes = cuentas();
    FilasDocumento filas;
    // The receipt is previewed under series "P" and the invoice under "A"; the window title
    // checked below shows that series.
    QVERIFY2(ModFacturacion::VistaPreviaDocumento(recibo ? Recibo() : Factura(30), recibo ? u"P"_s : u"A"_s, filas,
                                                  error),
             qPrintable(error.descripcion()));
    // The preview must yield exactly one open viewer, not zero and not one per page.
    const QList<QPointer<VisorReporte>> visores = Visores();
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), recibo ? u"P  6"_s : u"A  127"_s);
    // The window's own document in the registered layout.
    QStringList textos;
    for (const PaginaDocumento &p : visores.first()->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            textos << e.texto;
    for (const QString &esperado : {recibo ? u"RECEPCION DE PAGO"_s : u"FACTURA"_s, u"ABARROTES EL SOL"_s})
        QVERIFY2(textos.contains(esperado), qPrintable(esperado));
    // The preview wrote no row to any of the counted tables.
    QCOMPARE(cuentas(), antes);
    // The output folder prepared for the case stays without files, so the preview writes nothing
    // to disk.
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_mensajes->textos(), QStringList());
    // Closing the viewer must not write anything either; the counts are compared once more below.
    CerrarVisores();
    QVERIFY(Visores().isEmpty());
    QCOMPARE(cuentas(), antes);
}

KANTELO_PRUEBA(tst_VistaPreviaImpresa)
#include "tst_VistaPreviaImpresa.moc"
