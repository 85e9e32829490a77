#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "Impreso33Prueba.h"
#include "NotaPagarePrueba.h"
#include "Pruebas.h"
#include "ZonaHorariaPrueba.h"

#include "printouts/cfdi33/ArFactura33.h"

#include "core/base/MensajesGrabadora.h"
#include "output/ConsultaImpresion.h"
#include "output/ImpresionDocumentos.h"
#include "output/MedidaTexto.h"
#include "output/Reporte.h"
#include "pac/ModTimbre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

FabricaCfdi33::Linea Linea(int partida, const QString &descripcion)
{
    FabricaCfdi33::Linea l = FabricaCfdi33::LineaDescrita();
    l.partida = partida;
    l.control = partida;
    l.descripcion = descripcion;
    return l;
}

// The 3-line detailed invoice: IVA 16 %, ISR withheld on the first line,
// customs entries on the second, one related CFDI.
FabricaCfdi33::Documento Detallada()
{
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.lineas = {Linea(1, u"TORNILLO"_s), Linea(2, u"TUERCA"_s), Linea(3, u"RONDANA"_s)};
    FabricaCfdi33::Impuesto isr;
    isr.tipo = u"Retencion"_s;
    isr.impuesto = u"ISR"_s;
    isr.tasa = u"0.100000"_s;
    isr.importe = u"10"_s;
    d.lineas[0].impuestos << isr;
    d.lineas[1].aduanas = {u"21  47  3807  8003832"_s};
    d.subtotal = u"300"_s;
    d.totalTrasladados = u"48"_s;
    d.totalRetenidos = u"10"_s;
    d.total = u"338"_s;
    d.relacionados = {{u"Sustitución de los CFDI previos"_s, u"0A1B2C3D-0000-4000-8000-00000000ABCD"_s}};
    return d;
}

// What pdftotext -layout reads from the PDF: its pages from 'primera' to
// 'ultima' (0: to the end).
QString TextoPdf(const QString &pdf, int primera = 1, int ultima = 0)
{
    QStringList argumentos = {u"-layout"_s, u"-f"_s, QString::number(primera)};
    if (ultima > 0)
        argumentos << u"-l"_s << QString::number(ultima);
    QByteArray texto;
    if (FabricaTimbres::Herramienta(u"pdftotext"_s, argumentos << pdf << u"-"_s, &texto) != 0)
        return u"<pdftotext falló>"_s;
    return QString::fromUtf8(texto);
}

// A named layout the driver creates, kept for the test to look at.
std::shared_ptr<InformeDocumento> g_creado;

} // namespace

class tst_ArFactura33 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void impresoComoReferencia_data();
    void impresoComoReferencia();
    void paginas_data();
    void paginas();
    void marcaCancelada_data();
    void marcaCancelada();
    void fechaEmisionComoGuardada_data();
    void fechaEmisionComoGuardada();
    void pagare_data();
    void pagare();
    void leyendaUltimaPagina_data();
    void leyendaUltimaPagina();

private:
    // Prints the stored invoice through the driver with its version.
    bool Imprimir(const FabricaCfdi33::Documento &d, qint16 opcion, ErrorBD &error);

    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_ArFactura33)

void tst_ArFactura33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
    // The driver's layout stays here after its run.
    Reporte::RegistrarInforme(u"ArFactura33"_s, [] {
        g_creado = std::make_shared<ArFactura33>();
        return g_creado;
    });
}

void tst_ArFactura33::cleanupTestCase()
{
    m_caso.Terminar();
    g_creado.reset();
}

void tst_ArFactura33::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
    Reporte::Detallado = 0;
    g_creado.reset();
}

void tst_ArFactura33::cleanup()
{
    Reporte::Detallado = 0;
    g_creado.reset();
    m_caso.Limpiar();
}

bool tst_ArFactura33::Imprimir(const FabricaCfdi33::Documento &d, qint16 opcion, ErrorBD &error)
{
    Reporte::Impresion impresion;
    impresion.serie = d.serie;
    impresion.folio = d.folio;
    impresion.opcion = opcion;
    impresion.desglose = 1;
    impresion.version = d.version.toString();
    return Reporte::ImprimirFactura({}, impresion, error);
}

void tst_ArFactura33::impresoComoReferencia_data()
{
    QTest::addColumn<QVariant>("version");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "3.3")) << QVariant(u"3.3"_s);
        QTest::newRow(NombreFila(motor, "sin versión")) << QVariant();
    }
}

// A stamped 3.3 invoice, detailed, prints its PDF into the branch folder
// with the text of the reference, from the 3.x print columns, and its QR
// reads as the authority's verification text.
void tst_ArFactura33::impresoComoReferencia()
{
    QFETCH(QVariant, version);
    FabricaCfdi33::Documento d = Detallada();
    d.version = version;
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    Reporte::Detallado = 1;
    MensajesGrabadora mensajes;
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    QCOMPARE(mensajes.textos(), QStringList());
    QVERIFY(g_creado);
    QCOMPARE(g_creado->Filas().impresion.columnas, Reporte::ColumnasImpresion(Reporte::VarianteImpresion::C));
    QCOMPARE(g_creado->Filas().impresion.columnas.size(), 77);
    QVERIFY(g_creado->Descargado());
    QVERIFY(QFileInfo::exists(m_caso.Pdf(d)));

    const QString diferencia = Impreso33Prueba::DiferenciaConReferencia(
        m_caso.Pdf(d), u"factura33.txt"_s,
        Impreso33Prueba::Caso::Motor() == u"sqlite"_s && !version.isNull());
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    QString esperado, motivo;
    QVERIFY2(ModTimbre::TextoQRDocumento(d.serie, d.folio, d.tabla, FabricaTimbres::Opciones().uuid, esperado,
                                         motivo),
             qPrintable(motivo));
    QCOMPARE(Impreso33Prueba::TextoQR(m_caso.Pdf(d), m_caso.Salida()), esperado);
}

void tst_ArFactura33::paginas_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<double>("estimadas");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[n, p] : {std::pair{16, 1.0}, std::pair{17, 2.0}, std::pair{32, 2.0},
                                   std::pair{33, 3.0}, std::pair{40, 3.0}})
            QTest::newRow(NombreFila(motor, QByteArray::number(n).append(" líneas").constData())) << n << p;
}

// The 16-line estimate, and a long invoice prints its fiscal block whole on
// its last page: the issuer's seal caption, subtotal, taxes and total.
void tst_ArFactura33::paginas()
{
    QFETCH(int, lineas);
    QFETCH(double, estimadas);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.lineas.clear();
    for (int i = 1; i <= lineas; ++i)
        d.lineas << Linea(i, u"ARTICULO "_s + QString::number(i));
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    auto *informe = dynamic_cast<ArFactura33 *>(g_creado.get());
    QVERIFY(informe);
    QCOMPARE(informe->paginas, estimadas);
    QCOMPARE(informe->lineasImpresas(), lineas);
    const Documento &doc = *informe->Pages();
    QStringList ultima;
    for (const ElementoDocumento &e : doc.paginas.last().elementos)
        if (e.tipo == ElementoDocumento::Tipo::Texto)
            ultima << e.texto;
    for (const QString &visto : {u"SELLO DIGITAL DEL EMISOR"_s, u"SUBTOTAL:"_s, u"IVA:"_s, u"TOTAL:"_s,
                                 u"$116.00"_s, u"ESTE DOCUMENTO ES UNA REPRESENTACION IMPRESA DE UN CFDI"_s})
        QVERIFY2(ultima.contains(visto), qPrintable(visto + u"\n"_s + ultima.join(u'\n')));
}

void tst_ArFactura33::marcaCancelada_data()
{
    QTest::addColumn<int>("cancelada");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "cancelada")) << 1;
        QTest::newRow(NombreFila(motor, "vigente")) << 0;
    }
}

// Only a cancelled invoice prints across its pages the word CANCELADA.
void tst_ArFactura33::marcaCancelada()
{
    QFETCH(int, cancelada);
    const FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CANCELADA = ?"_s, {cancelada}));
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    QVERIFY(g_creado && g_creado->Pages());
    QCOMPARE(g_creado->Pages()->marcaDeAgua.isNull(), cancelada == 0);
    if (cancelada)
        QCOMPARE(g_creado->Pages()->marcaDeAgua, InformeDocumento::MarcaCancelada());
}

void tst_ArFactura33::fechaEmisionComoGuardada_data()
{
    ZonaHorariaPrueba::FilasCambioDeHorario();
}

// The issue date prints as the invoice stored it on a workstation whose
// clock skipped or repeated that hour.
void tst_ArFactura33::fechaEmisionComoGuardada()
{
    QFETCH(QString, guardada);
    QFETCH(QString, impresa);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.fecha = guardada;
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    const ZonaHorariaPrueba zona(ZonaHorariaPrueba::MexicoCity);
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    QVERIFY(g_creado && g_creado->Pages());
    QStringList fechas;
    for (const PaginaDocumento &p : g_creado->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == u"Field11"_s)
                fechas << e.texto;
    QCOMPARE(fechas, QStringList{impresa});
}

void tst_ArFactura33::pagare_data()
{
    impresoComoReferencia_data();
}

// A stored invoice with a promissory note prints it again with its wording
// whole, in reading order: the rate once, then its term, in the clause's
// sentence; every caption inside its box.
void tst_ArFactura33::pagare()
{
    QFETCH(QVariant, version);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.version = version;
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET PAGARE = '5/MENSUAL', PLAZO = 15, "
                     u"LETRA = 'CIENTO DIECISEIS PESOS 00/100 M.N.', DIRECCION = 'CALLE MAR BALTICO 1520', "
                     u"COLONIA = 'VISTA HERMOSA'"_s));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CIUDAD = 'MONTERREY', ESTADO = 'NUEVO LEON'"_s));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE'"_s));
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    const QStringList nota = NotaPagarePrueba::Esperado({.dia = u"01 de mar"_s,
                                                         .anio = u"2019"_s,
                                                         .importe = u"$ 116.00"_s,
                                                         .vence = u"16/03/2019"_s,
                                                         .letra = u"CIENTO DIECISEIS PESOS 00/100 M.N."_s});
    QVERIFY(g_creado);
    QCOMPARE(NotaPagarePrueba::Cortados(*g_creado->Seccion(u"GroupFooter3"_s)), QStringList());
    QCOMPARE(NotaPagarePrueba::Renglones(TextoPdf(m_caso.Pdf(d)), int(nota.size())), nota);
}

void tst_ArFactura33::leyendaUltimaPagina_data()
{
    QTest::addColumn<int>("lineas");
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(NombreFila(motor, "17 líneas detalladas")) << 17;
}

// A long detailed invoice, whose totals come after the page the estimate
// takes for the last, prints the single-payment legend once, beside its
// totals, whole on its one line.
void tst_ArFactura33::leyendaUltimaPagina()
{
    QFETCH(int, lineas);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.lineas.clear();
    // Descriptions of several rows each: the lines run past the two pages
    // estimated, so the totals come after the footer of the second.
    for (int i = 1; i <= lineas; ++i)
        d.lineas << Linea(i, u"ARTICULO %1 "_s.arg(i) +
                                 u"TORNILLO DE ACERO INOXIDABLE CON CABEZA HEXAGONAL "_s.repeated(5));
    QVERIFY(FabricaCfdi33::Insertar(d));
    QVERIFY(Impreso33Prueba::Timbrar(d));
    Reporte::Detallado = 1;
    ErrorBD error;
    QVERIFY2(Imprimir(d, 1, error), qPrintable(error.descripcion()));
    auto *informe = dynamic_cast<ArFactura33 *>(g_creado.get());
    QVERIFY(informe);
    QCOMPARE(informe->paginas, 2.0);
    const int paginas = int(informe->Pages()->paginas.size());
    QCOMPARE(paginas, 4);
    const QString leyenda = u"Pago en una sola exhibición"_s;
    QStringList porPagina;
    for (int p = 1; p <= paginas; ++p) {
        const QString texto = TextoPdf(m_caso.Pdf(d), p, p);
        porPagina << u"%1: leyenda %2%3"_s.arg(p)
                         .arg(texto.count(leyenda))
                         .arg(texto.contains(u"TOTAL:"_s) ? u", totales"_s : QString());
    }
    // The payment method's description reads the same: the legend is the
    // second on the page of the totals.
    QCOMPARE(porPagina, (QStringList{u"1: leyenda 0"_s, u"2: leyenda 0"_s, u"3: leyenda 0"_s,
                                     u"4: leyenda 2, totales"_s}));
    const auto *rotulo = informe->Control<EtiquetaInforme>(u"Label23"_s);
    QCOMPARE(rotulo->Caption, leyenda);
    QVERIFY(MedidaTexto::Ancho(rotulo->Caption, rotulo->Font) <= rotulo->Width);
}

#include "tst_ArFactura33.moc"
