/*
 * Tests the delivered-goods note. The inventory registry must create the report under its name,
 * and for each database engine, saving a ticket's delivery and printing its note must give exactly
 * the expected PDF text. init prepares the shared data and registers a factory that keeps the last
 * report created in m_ultimo, so the test can read that report's pages and labels after Reporte
 * prints. cleanup closes viewers, drops the report and the message recorder, and cleans the
 * database, in that order.
 */
#include "BaseDePrueba.h"
#include "DatosSurtimiento.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "inventory/ARSurtimiendoDeMercancia.h"
#include "inventory/ModSurtimiento.h"
#include "inventory/RegistroInventario.h"
#include "output/ImpresionSurtimiento.h"
#include "output/Reporte.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModSurtimiento;
using DatosSurtimiento::Series;
using DatosSurtimiento::TextoPdf;
using DatosSurtimiento::Ticket;
using VisoresPrueba::CerrarModalConEsc;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {


} // namespace

// Lets DocumentoVendido be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(ModSurtimiento::DocumentoVendido)

class tst_ARSurtimiendoDeMercancia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void registrado();
    void nota_data();
    void nota();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // The report most recently made by the factory registered in init; it is empty until printing
    // creates one.
    std::shared_ptr<ARSurtimiendoDeMercancia> m_ultimo;
    // Holds the PDF written for pdftotext.
    QTemporaryDir m_carpeta;
};
KANTELO_PRUEBA(tst_ARSurtimiendoDeMercancia)

void tst_ARSurtimiendoDeMercancia::init()
{
    // Tests without data rows, such as registrado, have no motor column, so they skip database
    // preparation.
    if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()).isEmpty())
        return;
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped with a reason when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosSurtimiento::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // Replaces the registered creator so the report that ImprimeSurtimiento builds is kept for
    // inspection.
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s, [this] {
        m_ultimo = std::make_shared<ARSurtimiendoDeMercancia>();
        return m_ultimo;
    });
}

void tst_ARSurtimiendoDeMercancia::cleanup()
{
    // Viewers are closed before the report they show is released.
    CerrarVisores();
    m_ultimo.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

// The inventory registers the note under the name its driver asks for.
void tst_ARSurtimiendoDeMercancia::registrado()
{
    // Removes any factory left by an earlier test's init, so the report created below comes from
    // what RegistrarVentanas registers.
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s, nullptr);
    RegistroInventario::RegistrarVentanas();
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(u"ARSurtimiendoDeMercancia"_s);
    QVERIFY(std::dynamic_pointer_cast<ARSurtimiendoDeMercancia>(informe));
}

void tst_ARSurtimiendoDeMercancia::nota_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<DocumentoVendido>("documento");
    QTest::addColumn<QStringList>("esperados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Serials are named X for the first line's article and Y for any other. For ticket 2 that
        // gives X1–X3 for TV-32 (1 + 2 across two lines) and Y1 for LAV-9, and the note groups
        // TV-32 into a single quantity of 3.
        QTest::newRow(NombreFila(motor, "un articulo en dos lineas"))
            << motor << Ticket(2)
            << QStringList{u"PAPELERIA LA PLUMA"_s,
                           u"Mercancía Entregada"_s,
                           u"Cliente: 1 MARIA GOMEZ Almacen Orígen: 1"_s,
                           u"Documento: A 2 Entregó: PEDRO CAJERO Fecha: 15/01/2026 MONTERREY"_s,
                           u"Artículo Descripción Cantidad Num. Serie"_s,
                           u"LAV-9 LAVADORA 9 KG 1"_s,
                           u"Y1"_s,
                           u"TV-32 TELEVISOR 32 3"_s,
                           u"X1"_s,
                           u"X2"_s,
                           u"X3"_s};
        // This row's warehouse-2 ticket 7 lists LAV-9 × 2 and TV-32 × 1, and its date comes from
        // the older row.
        QTest::newRow(NombreFila(motor, "ticket 7 del almacen 2"))
            << motor << Ticket(7, 2)
            << QStringList{u"PAPELERIA LA PLUMA"_s,
                           u"Mercancía Entregada"_s,
                           u"Cliente: 2 JOSE PEÑA Almacen Orígen: 2"_s,
                           u"Documento: A 7 Entregó: PEDRO CAJERO Fecha: 20/01/2026 APODACA"_s,
                           u"Artículo Descripción Cantidad Num. Serie"_s,
                           u"LAV-9 LAVADORA 9 KG 2"_s,
                           u"X1"_s,
                           u"X2"_s,
                           u"TV-32 TELEVISOR 32 1"_s,
                           u"Y1"_s};
    }
}

// The note of a delivered ticket as the clerk gets it: its header, one
// group per article with its quantity and serials, the footers and the
// page count.
void tst_ARSurtimiendoDeMercancia::nota()
{
    QFETCH(DocumentoVendido, documento);
    QFETCH(QStringList, esperados);
    // The ticket 7 of the other warehouse is delivered too.
    ErrorBD error;
    // Delivers warehouse 1's ticket 7 first with serial OTRO. The expected note for warehouse 2
    // has no OTRO, so it must not pick up that serial.
    if (documento.folio == 7)
        QVERIFY2(GuardarSurtimiento(Ticket(7, 1), Series(1, u"TV-32"_s, {u"OTRO"_s}), error),
                 qPrintable(error.descripcion()));
    QString cliente;
    QList<Linea> lineas;
    QVERIFY(LeerLineas(documento, cliente, lineas, error));
    QList<SerieSurtida> series;
    int x = 0;
    int y = 0;
    // Builds as many serials per line as RegistrosNecesarios gives for its quantity.
    for (const Linea &l : lineas)
        for (qint32 n = 0; n < RegistrosNecesarios(l.cantidad); ++n)
            series.append({l.articulo == lineas.first().articulo ? u"X"_s + QString::number(++x)
                                                                  : u"Y"_s + QString::number(++y),
                           l.partida, l.articulo});
    QVERIFY2(GuardarSurtimiento(documento, series, error), qPrintable(error.descripcion()));
    FilasInforme filas;
    QVERIFY2(FilasNota(documento, filas, error), qPrintable(error.descripcion()));

    // The warehouse alone tells the two tickets 7 apart.
    bool impreso = false;
    // Expects one modal window during printing.
    QCOMPARE(CerrarModalConEsc([&] {
                 impreso = Reporte::ImprimeSurtimiento(filas, documento.serie, documento.folio, documento.Concepto(),
                                                       QString(), documento.almacen, error);
             }),
             1);
    QVERIFY2(impreso, qPrintable(error.descripcion()));
    QVERIFY(m_ultimo && m_ultimo->Pages());
    // Both rows fit on one page.
    QCOMPARE(m_ultimo->Pages()->paginas.size(), 1);

    const QStringList texto = TextoPdf(*m_ultimo->Pages(), m_carpeta.filePath(u"nota.pdf"_s));
    const QString todo = texto.join(u'\n');
    // Takes the second-to-last word of the fourth expected line, for example "20/01/2026" from "…
    // Fecha: 20/01/2026 APODACA".
    const QString fecha = esperados.at(3).section(u' ', -2, -2);
    // The last printed line is the date, the part of the lblNow caption after its first blank, and
    // the page count.
    const QStringList completo = esperados + QStringList{
                                    u"GARANTIA UNICAMENTE CON CENTRO DE SERVICIO DE LA MARCA, SIN EXCEPCION, NO "
                                    u"APLICADA EN ESTA EMPRESA ARRIBA MENCIONADA"_s,
                                    u"AUN CUANDO LA COMPRA SE HAYA REALIZADO EL MISMO DIA DE LA FALLA"_s,
                                    u"ES INDISPENSABLE PRESENTAR ESTE DOCUMENTO PARA HACER VALIDA SU GARANTIA"_s,
                                    u"Observaciones:"_s,
                                    u"Recibí de Conformidad"_s,
                                    u"Nombre: Firma: Autorizó:"_s,
                                    fecha + u" "_s + m_ultimo->lblNow->Caption.section(u' ', 1) + u" Página 1 de 1"_s,
                                };
    QCOMPARE(texto, completo);
    // Also checks that the lblNow caption starts with the same date that the PDF footer shows.
    QVERIFY2(m_ultimo->lblNow->Caption.startsWith(fecha + u" "_s), qPrintable(todo));
    // The texts exactly, their double blanks included.
    QCOMPARE(m_ultimo->Control<EtiquetaInforme>(u"lblTitulo"_s)->Caption, u"Mercancía  Entregada"_s);
    QCOMPARE(m_ultimo->Control<EtiquetaInforme>(u"lblGarantia"_s)->Caption,
             u"GARANTIA UNICAMENTE CON CENTRO DE SERVICIO DE LA MARCA, SIN EXCEPCION, NO APLICADA EN ESTA EMPRESA "
             u"ARRIBA MENCIONADA  AUN CUANDO LA COMPRA SE HAYA REALIZADO EL MISMO DIA DE LA FALLA"_s);
    // Printing must record no messages.
    QVERIFY(m_mensajes->textos().isEmpty());
}

#include "tst_ARSurtimiendoDeMercancia.moc"
