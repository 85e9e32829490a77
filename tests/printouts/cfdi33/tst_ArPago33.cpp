/*
 * Checks the 3.3 payment receipt layout ArPago33: the amount format and the payment section
 * heights from Impreso33, and a full print of a stamped receipt with two payments. initTestCase
 * registers a factory that stores the created layout in g_creado, so the test can read its pages
 * after Reporte::ImprimirReciboPago returns; init and cleanup clear it. Impresos collects what one
 * control printed across all pages, which lets the test check the amounts, section heights and
 * bank data of each payment. It then compares the PDF's text with a reference and the PDF's QR
 * with the expected verification text.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"

#include "printouts/cfdi33/ArPago33.h"

#include "core/base/Decimal.h"
#include "core/base/Formato.h"
#include "core/base/MensajesGrabadora.h"
#include "output/ConsultaImpresion.h"
#include "output/ImpresionDocumentos.h"
#include "output/Reporte.h"
#include "pac/ModTimbre.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<InformeDocumento> g_creado;

// Two payments: the first by transfer with its bank's data, paying two
// documents; the second in cash, paying one.
FabricaCfdi33::Documento DosPagos()
{
    // Starts from the factory receipt and replaces its lines with a single zero-priced line with
    // no taxes.
    FabricaCfdi33::Documento d = FabricaCfdi33::Recibo();
    FabricaCfdi33::Linea pago;
    pago.cantidad = u"1"_s;
    pago.descripcion = u"Pago"_s;
    pago.precio = u"0"_s;
    pago.importe = u"0"_s;
    pago.impuestos.clear();
    d.lineas = {pago};
    FabricaCfdi33::Pago transferencia;
    transferencia.monto = u"1234.5"_s;
    transferencia.numOperacion = u"OP-771"_s;
    transferencia.rfcOrdenante = u"BSM970519DU8"_s;
    transferencia.cuentaOrdenante = u"1234567890"_s;
    transferencia.rfcBeneficiario = u"BBA830831LJ2"_s;
    transferencia.cuentaBeneficiario = u"0987654321"_s;
    // The cash payment has no bank data, so only the transfer prints an ordering party's RFC.
    FabricaCfdi33::Pago efectivo;
    efectivo.partida = 2;
    efectivo.control = 2;
    efectivo.forma = u"Efectivo"_s;
    efectivo.monto = u"0.5"_s;
    d.pagos = {transferencia, efectivo};
    // a and b keep the factory's default control while only c has control 2, the cash payment's
    // control, so the transfer settles two documents and the cash payment one.
    FabricaCfdi33::Pagado a, b, c;
    a.id = u"AAAAAAAA-1111-2222-3333-444444444444"_s;
    a.folio = 125;
    // Each paid document's amount equals its previous balance; 1000 plus 234.5 makes the
    // transfer's 1234.5, and c's 0.5 matches the cash payment.
    a.pagado = a.anterior = u"1000"_s;
    b.partida = 2;
    b.id = u"BBBBBBBB-1111-2222-3333-444444444444"_s;
    b.folio = 126;
    b.pagado = b.anterior = u"234.5"_s;
    c.partida = 3;
    c.control = 2;
    c.id = u"CCCCCCCC-1111-2222-3333-444444444444"_s;
    c.folio = 127;
    c.pagado = c.anterior = u"0.5"_s;
    d.pagados = {a, b, c};
    return d;
}

// What a control printed, in order.
QStringList Impresos(const Documento &doc, const QString &control)
{
    // Texto elements give their text; any other element gives the bottom minus the top of its
    // place, which is how a drawn line's height is compared.
    QStringList textos;
    for (const PaginaDocumento &p : doc.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == control)
                textos << (e.tipo == ElementoDocumento::Tipo::Texto
                               ? e.texto
                               : QString::number(e.lugar.bottom() - e.lugar.top()));
    return textos;
}

} // namespace

class tst_ArPago33 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void alturaDelPago();
    void impresoComoReferencia_data();
    void impresoComoReferencia();

private:
    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_ArPago33)

void tst_ArPago33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
    Reporte::RegistrarInforme(u"ArPago33"_s, [] {
        g_creado = std::make_shared<ArPago33>();
        return g_creado;
    });
}

void tst_ArPago33::cleanupTestCase()
{
    m_caso.Terminar();
    g_creado.reset();
}

void tst_ArPago33::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
    g_creado.reset();
}

void tst_ArPago33::cleanup()
{
    g_creado.reset();
    m_caso.Limpiar();
}

// The payment's section by the data it has, and its amount with two to six
// decimals.
void tst_ArPago33::alturaDelPago()
{
    // Two decimals always print and up to four more only when present: 1234.5 prints as $1,234.50,
    // and 0.1234567 rounds at the sixth decimal to $0.123457.
    const QString patron = u"$###,###,###,##0.00####"_s;
    QCOMPARE(Formato(Decimal::Leer(u"1234.5"_s), patron), u"$1,234.50"_s);
    QCOMPARE(Formato(Decimal::Leer(u"0.1234567"_s), patron), u"$0.123457"_s);
    // The height follows the first flag only: false gives 1230 whatever the second flag is, true
    // gives 2085, and true with the second flag also true gives 3075.
    QCOMPARE(Impreso33::AltoPago(false, false), 1230);
    QCOMPARE(Impreso33::AltoPago(false, true), 1230);
    QCOMPARE(Impreso33::AltoPago(true, false), 2085);
    QCOMPARE(Impreso33::AltoPago(true, true), 3075);
}

void tst_ArPago33::impresoComoReferencia_data()
{
    // The column only gives each engine a row; its value is never read.
    QTest::addColumn<int>("dummy");
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(NombreFila(motor, "dos pagos")) << 0;
}

// A stamped receipt of two payments prints each payment with its own
// section and the documents it settles, its amounts with two to six
// decimals, as the reference text, with the QR the verification page reads.
void tst_ArPago33::impresoComoReferencia()
{
    const FabricaCfdi33::Documento d = DosPagos();
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    MensajesGrabadora mensajes;
    Reporte::Impresion impresion;
    impresion.serie = d.serie;
    impresion.folio = d.folio;
    impresion.opcion = 1;
    impresion.version = u"3.3"_s;
    ErrorBD error;
    QVERIFY2(Reporte::ImprimirReciboPago({}, impresion, error), qPrintable(error.descripcion()));
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(g_creado && g_creado->Descargado());
    // The receipt's rows must carry variant D's columns, 93 of them.
    QCOMPARE(g_creado->Filas().impresion.columnas, Reporte::ColumnasImpresion(Reporte::VarianteImpresion::D));
    QCOMPARE(g_creado->Filas().impresion.columnas.size(), 93);

    const Documento &doc = *g_creado->Pages();
    // Field74 prints each payment's amount, in order; Line22's heights, 2085 then 1230, are values
    // alturaDelPago checks, the first for the transfer and the second for the cash payment.
    QCOMPARE(Impresos(doc, u"Field74"_s), (QStringList{u"$1,234.50"_s, u"$0.50"_s}));
    QCOMPARE(Impresos(doc, u"Line22"_s), (QStringList{u"2085"_s, u"1230"_s}));
    // Field68 prints once, for the transfer; the cash payment adds nothing to it.
    QCOMPARE(Impresos(doc, u"Field68"_s), QStringList{u"BSM970519DU8"_s});

    // The PDF is looked for as series plus folio plus .PDF in the case's output folder.
    const QString pdf = QDir(m_caso.Salida()).filePath(d.serie + QString::number(d.folio) + u".PDF"_s);
    const QString diferencia = Impreso33Prueba::DiferenciaConReferencia(
        pdf, u"pago33.txt"_s, Impreso33Prueba::Caso::Motor() == u"sqlite"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    QString esperado, motivo;
    QVERIFY2(ModTimbre::TextoQRDocumento(d.serie, d.folio, d.tabla, FabricaTimbres::Opciones().uuid, esperado,
                                         motivo),
             qPrintable(motivo));
    QCOMPARE(Impreso33Prueba::TextoQR(pdf, m_caso.Salida()), esperado);
}

#include "tst_ArPago33.moc"
