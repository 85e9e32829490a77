/*
 * Tests that the invoice, credit-note and payment-receipt printouts choose their layout, read the
 * stored document, fill the layout's controls, and then either write a PDF to the branch's folder
 * or leave a viewer open. For each data row, init builds a database case, writes company and
 * branch S1 data, and installs a TraeConsultaImpresion hook. That hook answers every
 * stored-document read from m_cabecera, m_lineas and m_sinCabecera, and logs the tables asked for
 * in m_leidas. Each test adjusts those fields or the Impresion request, calls a Reporte driver,
 * and checks the last FormatoPrueba created, the files in m_salida and the open viewers. cleanup
 * closes the viewers and clears every hook, so no case sees another case's state.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FilasPrueba.h"
#include "FormatoPrueba.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "output/ImpresionDocumentos.h"
#include "output/VisorReporte.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QToolBar>
#include <QTest>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// Chooses which of the three Reporte print entry points a formatoPorVersion row exercises.
enum class Driver { Factura, Nota, Recibo };

// Forwards to the matching driver. The final false is reached only if driver holds a value outside
// the enum.
bool Imprimir(Driver driver, const FilasDocumento &filas, const Reporte::Impresion &impresion, ErrorBD &error)
{
    switch (driver) {
    case Driver::Factura:
        return Reporte::ImprimirFactura(filas, impresion, error);
    case Driver::Nota:
        return Reporte::ImprimirNotaCredito(filas, impresion, error);
    case Driver::Recibo:
        return Reporte::ImprimirReciboPago(filas, impresion, error);
    }
    return false;
}

QString TextoPdf(const QString &ruta)
{
    // Runs pdftotext with -layout and "-" as output, so the page text arrives on standard output.
    // On a timeout after 30000 ms or a nonzero exit it returns a marker string, so the caller's
    // contains check fails and prints that marker.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return u"<pdftotext falló>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every table a printout could have touched, with its row count.
QStringList Cuentas()
{
    QStringList cuentas;
    // Each entry reads "TABLA=n", in a fixed order, so two snapshots compare element by element
    // and any insert or delete in one of these tables shows as a difference.
    for (const char *tabla : {"FACTURAS", "DETFAC", "INFORMACIONGLOBAL", "NOTASCRED", "DETNCRED", "CADENAS",
                              "DATOSELECTRONICA", "ADDENDA", "DATOSADUANALES", "IMPUESTOS", "COMP_RELACIONADOS",
                              "PAGOS_FAC", "DETPAGOS_FAC", "RECEPCION_PAGOS", "PAGOS_DETDR"})
        cuentas << QLatin1String(tabla) + u"="_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabla)));
    return cuentas;
}

} // namespace

// Lets QTest::addColumn<Driver> and QFETCH(Driver, ...) carry the enum.
Q_DECLARE_METATYPE(Driver)

class tst_ImpresionDocumentos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void formatoPorVersion_data();
    void formatoPorVersion();
    // init fetches a motor column for every test, so each _data function, these included, must
    // supply it.
    void visorAbierto_data() { AgregarMotores(); }
    void visorAbierto();
    void carpetaRechazada_data();
    void carpetaRechazada();
    void dosSucursales_data() { AgregarMotores(); }
    void dosSucursales();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();
    void sinCabecera_data() { AgregarMotores(); }
    void sinCabecera();

private:
    // Database of the current case, emptied in cleanup by Limpiar.
    BaseDePrueba m_base;
    // Built once in initTestCase and kept for every test of the class.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Filled by PrepararCaso in init. It serves as branch S1's receipt folder, and tests list it
    // to see which PDFs were written.
    std::unique_ptr<QTemporaryDir> m_salida;
    // Recreated in init, so textos() holds only the messages of the current test.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // What the stored-document reader was asked for, and what it answers.
    QStringList m_leidas;
    // Header values the fake reader puts into the document's main table.
    QVariantMap m_cabecera;
    // Number of detail lines the fake reader builds. formatoPorVersion expects this default of 2
    // as f.registros for everything but receipts.
    int m_lineas = 2;
    // When true, the fake reader empties the header table, as if the document were never stored.
    bool m_sinCabecera = false;
};
KANTELO_PRUEBA(tst_ImpresionDocumentos)

void tst_ImpresionDocumentos::initTestCase()
{
    // Created before any row runs. QVERIFY aborts the whole class if the folder could not be set
    // up.
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
}

void tst_ImpresionDocumentos::init()
{
    QFETCH(QString, motor);
    // Rows for PostgreSQL are skipped, with the reason, when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    // The company name is what formatoPorVersion expects in Label15 and in the PDF text.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'PAPELERIA LA PLUMA', RFC = 'EKU9003173C9'"_s));
    // City and state give "SAN PEDRO, NUEVO LEON" for txtExpedidoEn. Series P with the output
    // folder plus a trailing slash is why a receipt P 27 is expected as P27.PDF in m_salida.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET CIUDAD = 'SAN PEDRO', ESTADO = 'NUEVO LEON', SERIEPAGO = 'P', "
                     u"RUTAPAG = ? WHERE SUCURSAL = 'S1'"_s,
                     {QString(m_salida->path() + u"/"_s)}));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    FormatoPrueba::Registrar();
    m_leidas.clear();
    // TOTAL 116 in pesos is what formatoPorVersion expects spelled out as "( CIENTO DIECISEIS
    // PESOS 00/100 M.N.)" in lblLetra.
    m_cabecera = {{u"MONEDA"_s, u"P"_s}, {u"TOTAL"_s, 116}};
    m_lineas = 2;
    m_sinCabecera = false;
    // Stands in for the database read of a stored document. Each call appends
    // "tabla/tablaDetalle", so an invoice leaves "FACTURAS/DETFAC" and a preview, which must not
    // read, leaves nothing.
    Reporte::TraeConsultaImpresion = [this](const QString &serie, qint32 folio, const QString &tabla,
                                            const QString &tablaDetalle, FilasDocumento &filas, ErrorBD &) {
        m_leidas << tabla + u"/"_s + tablaDetalle;
        filas = FilasPrueba::Documento(tabla, tablaDetalle, serie, folio, m_cabecera, m_lineas);
        if (m_sinCabecera)
            filas.Tabla(tabla).filas.clear();
        // A stored document has its electronic data's row, stamped or not.
        FilasInforme &electronica = filas.Tabla(u"DATOSELECTRONICA"_s);
        electronica.columnas = {u"SERIE"_s, u"FOLIO"_s};
        electronica.filas = {{serie, folio}};
        // A receipt counts the documents it pays, not its one line.
        if (tabla == u"PAGOS_FAC"_s) {
            FilasInforme &pagados = filas.Tabla(u"PAGOS_DETDR"_s);
            pagados.columnas = {u"SERIE"_s, u"FOLIO"_s, u"IDDOCUMENTO"_s};
            // Three paid documents make a receipt's registros 3.0, while the other drivers count
            // m_lineas detail rows.
            for (const char *uuid : {"uuid-1", "uuid-2", "uuid-3"})
                pagados.filas.append({serie, folio, QLatin1String(uuid)});
        }
        return true;
    };
}

void tst_ImpresionDocumentos::cleanup()
{
    // Viewers are closed before the hooks are cleared and the database dropped, so none outlives
    // the case whose data it shows.
    CerrarVisores();
    // The hook captures this, so it must not stay installed past the test.
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
    // Reset so that checks like !FormatoPrueba::Ultimo in the next row see only layouts that row
    // created.
    FormatoPrueba::Ultimo.reset();
    m_mensajes.reset();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

// The version picks the layout by name; only 4.0 layouts take the preview
// and viewer members, so any other version ends in a PDF.
void tst_ImpresionDocumentos::formatoPorVersion_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Driver>("driver");
    QTest::addColumn<int>("tipoNota");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("formato"); // created, or the error when none is registered
    QTest::addColumn<QString>("leida");   // the tables the driver read
    QTest::addColumn<QString>("pdf");     // empty: none
    QTest::addColumn<QString>("titulo");  // lblFactura
    QTest::addColumn<QString>("tipo");    // TipoDeComprobante
    // Rows whose formato starts with this text expect exactly this error. The layout name is its
    // last word, which the test unregisters first.
    const QString sinFormato = u"No se encontró el formato de impresión "_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Series A and folio 125 name the PDF: "A" + "125" + ".PDF" gives A125.PDF.
        QTest::newRow(NombreFila(motor, "factura 4.0"))
            << motor << Driver::Factura << 1 << u"4.0"_s << u"ArFactura40"_s << u"FACTURAS/DETFAC"_s << u"A125.PDF"_s
            << u"-"_s << u"I"_s;
        // Version 3.2 still gets the 4.0 layout, while 3.3 and an empty version get the 3.3 one.
        QTest::newRow(NombreFila(motor, "factura 3.2"))
            << motor << Driver::Factura << 1 << u"3.2"_s << u"ArFactura40"_s << u"FACTURAS/DETFAC"_s << u"A125.PDF"_s
            << u"-"_s << QString();
        QTest::newRow(NombreFila(motor, "factura 3.3"))
            << motor << Driver::Factura << 1 << u"3.3"_s << u"ArFactura33"_s << u"FACTURAS/DETFAC"_s << u"A125.PDF"_s
            << u"-"_s << QString();
        QTest::newRow(NombreFila(motor, "factura sin version"))
            << motor << Driver::Factura << 1 << QString() << u"ArFactura33"_s << u"FACTURAS/DETFAC"_s
            << u"A125.PDF"_s << u"-"_s << QString();
        // tipoNota 1, 2 and 3 pick the tables and title: NOTASCRED and "NOTA CREDITO", NOTASCARGO
        // and "NOTA CARGO", NOTASDESC and "NOTA DESCTO". The PDF name stays NC125.PDF in all
        // three.
        QTest::newRow(NombreFila(motor, "nota de credito 4.0"))
            << motor << Driver::Nota << 1 << u"4.0"_s << u"ArFactura40"_s << u"NOTASCRED/DETNCRED"_s
            << u"NC125.PDF"_s << u"NOTA CREDITO"_s << u"E"_s;
        QTest::newRow(NombreFila(motor, "nota de cargo 4.0"))
            << motor << Driver::Nota << 2 << u"4.0"_s << u"ArFactura40"_s << u"NOTASCARGO/DETNCARGO"_s
            << u"NC125.PDF"_s << u"NOTA CARGO"_s << u"E"_s;
        QTest::newRow(NombreFila(motor, "nota de descuento 4.0"))
            << motor << Driver::Nota << 3 << u"4.0"_s << u"ArFactura40"_s << u"NOTASDESC/DETNDESC"_s
            << u"NC125.PDF"_s << u"NOTA DESCTO"_s << u"E"_s;
        // The expected message ends in ArNotas33, which the test unregisters, so no layout is
        // created and no file is written.
        QTest::newRow(NombreFila(motor, "nota 3.3"))
            << motor << Driver::Nota << 1 << u"3.3"_s << sinFormato + u"ArNotas33"_s << QString() << QString()
            << QString() << QString();
        QTest::newRow(NombreFila(motor, "recibo 4.0"))
            << motor << Driver::Recibo << 1 << u"4.0"_s << u"ArPago40"_s << u"PAGOS_FAC/DETPAGOS_FAC"_s
            << u"P27.PDF"_s << u"-"_s << QString();
        QTest::newRow(NombreFila(motor, "recibo sin version"))
            << motor << Driver::Recibo << 1 << QString() << sinFormato + u"ArPago33"_s << QString() << QString()
            << QString() << QString();
    }
}

void tst_ImpresionDocumentos::formatoPorVersion()
{
    QFETCH(Driver, driver);
    QFETCH(int, tipoNota);
    QFETCH(QString, version);
    QFETCH(QString, formato);
    QFETCH(QString, leida);
    QFETCH(QString, pdf);
    QFETCH(QString, titulo);
    QFETCH(QString, tipo);
    Reporte::Impresion impresion;
    // Series and folio follow the driver: A 125, NC 125 or P 27. These also give the caption and
    // the PDF names in the data rows.
    impresion.serie = driver == Driver::Factura ? u"A"_s : driver == Driver::Nota ? u"NC"_s : u"P"_s;
    impresion.folio = driver == Driver::Recibo ? 27 : 125;
    impresion.tipoNota = qint16(tipoNota);
    impresion.version = version;
    // Asked to stay open: only a 4.0 layout hears it.
    impresion.MustStateOpen = version != u"4.0"_s;
    // A layout the program does not register: the driver says so.
    if (formato.startsWith(u"No se"_s))
        Reporte::RegistrarInforme(formato.section(u' ', -1), nullptr);
    ErrorBD error;
    // Empty rows, so everything printed comes through the TraeConsultaImpresion hook.
    const bool impreso = Imprimir(driver, {}, impresion, error);
    // On failure the driver must create no layout and leave m_salida empty, besides returning the
    // message.
    if (formato.startsWith(u"No se"_s)) {
        QVERIFY(!impreso);
        QCOMPARE(error.descripcion(), formato);
        QVERIFY(!FormatoPrueba::Ultimo);
        QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
        return;
    }
    QVERIFY2(impreso, qPrintable(error.descripcion()));
    // Exactly one layout is created per print, and it is the one the version selects.
    QCOMPARE(FormatoPrueba::Creados, QStringList{formato});
    QCOMPARE(m_leidas, QStringList{leida});
    const FormatoPrueba &f = *FormatoPrueba::Ultimo;
    QCOMPARE(f.Texto(u"Label15"_s), u"PAPELERIA LA PLUMA"_s);
    QCOMPARE(f.Texto(u"txtExpedidoEn"_s), u"SAN PEDRO, NUEVO LEON"_s);
    QCOMPARE(f.Texto(u"lblFactura"_s), titulo);
    QCOMPARE(f.TipoDeComprobante, tipo);
    QCOMPARE(f.registros, driver == Driver::Recibo ? 3.0 : 2.0);
    // The caption is series, two spaces and folio, for example "A  125".
    QCOMPARE(f.Caption, impresion.serie + u"  "_s + QString::number(impresion.folio));
    if (driver != Driver::Recibo)
        QCOMPARE(f.Texto(u"lblLetra"_s), u"( CIENTO DIECISEIS PESOS 00/100 M.N.)"_s);
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList{pdf});
    // This also holds for rows other than 4.0, which ask to stay open but whose layouts ignore the
    // request.
    QVERIFY(Visores().isEmpty());
    // Needs pdftotext on the machine. On failure the whole dump, or the failure marker, becomes
    // the message.
    const QString texto = TextoPdf(QDir(m_salida->path()).filePath(pdf));
    QVERIFY2(texto.contains(u"PAPELERIA LA PLUMA"_s) && texto.contains(u"ARTICULO 2"_s), qPrintable(texto));
    QVERIFY(m_mensajes->textos().isEmpty());
}

// A viewer that must stay open writes nothing; Esc closes it and the last
// tool shows the last page.
void tst_ImpresionDocumentos::visorAbierto()
{
    // 120 lines make the report run past one page, which the last-page check below needs.
    m_lineas = 120;
    Reporte::Impresion impresion;
    impresion.serie = u"A"_s;
    impresion.folio = 125;
    impresion.opcion = 0;
    impresion.MustStateOpen = true;
    ErrorBD error;
    // Through the hook the invoice save and the browsers call.
    Reporte::InstalarImpresion();
    QVERIFY2(Reporte::ImprimeFactura({}, impresion, error), qPrintable(error.descripcion()));
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
    const QList<QPointer<VisorReporte>> visores = Visores();
    QCOMPARE(visores.size(), 1);
    const QPointer<VisorReporte> visor = visores.first();
    QCOMPARE(visor->windowTitle(), u"A  125"_s);
    QVERIFY(visor->CantidadPaginas() > 1);
    // The toolbar action at index 20 is taken as the last-page tool. value() gives null when there
    // are fewer actions, and QVERIFY stops there.
    QAction *fin = visor->Toolbar->actions().value(20);
    QVERIFY(fin);
    fin->trigger();
    // Pages are counted from zero, so the last page is CantidadPaginas() - 1.
    QCOMPARE(visor->PaginaActual(), visor->CantidadPaginas() - 1);
    QTest::keyClick(visor->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    // Runs pending deleteLater calls, so a viewer that deletes itself on close is gone. The
    // QPointer is then null, which the next check accepts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!visor || !visor->isVisible());
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
}

void tst_ImpresionDocumentos::carpetaRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    // The update below has no WHERE, so the folder goes to every branch. An empty value is stored
    // as a null string.
    QTest::addColumn<QString>("carpeta"); // the branch's invoice folder; "-" none declares the series
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "carpeta que no existe")) << motor << u"A"_s << u"no/existe/"_s;
        QTest::newRow(NombreFila(motor, "carpeta vacia")) << motor << u"A"_s << QString();
        QTest::newRow(NombreFila(motor, "serie de ninguna sucursal")) << motor << u"Z"_s << u"-"_s;
        // Stored as written, relative: it exists under the current folder,
        // which is never where a document goes.
        QTest::newRow(NombreFila(motor, "carpeta relativa")) << motor << u"A"_s << u"./relativa/"_s;
    }
}

// No folder, no file: the viewer stays open for the user to export it.
void tst_ImpresionDocumentos::carpetaRechazada()
{
    QFETCH(QString, serie);
    QFETCH(QString, carpeta);
    // A relative folder is created under m_salida. Other non-empty folders are joined to m_salida,
    // and "no/existe/" is never created.
    const bool relativa = carpeta.startsWith(u"./"_s);
    if (relativa)
        QVERIFY(QDir(m_salida->path()).mkpath(carpeta));
    if (carpeta != u"-"_s)
        QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = ?"_s,
                         {carpeta.isEmpty() ? QString()
                          : relativa        ? carpeta
                                            : QDir(m_salida->path()).filePath(carpeta)}));
    const QString actual = QDir::currentPath();
    // With m_salida as the current folder, the relative one does exist as written. The previous
    // folder is restored before any check can abort the test.
    QVERIFY(QDir::setCurrent(m_salida->path()));
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = 125;
    ErrorBD error;
    // Even without a usable folder the print counts as done, and the refusal comes only as a
    // message.
    const bool impreso = Reporte::ImprimirFactura({}, impresion, error);
    QDir::setCurrent(actual);
    QVERIFY2(impreso, qPrintable(error.descripcion()));
    QCOMPARE(m_mensajes->textos(), QStringList{u"No existe la carpeta de salida de la serie "_s + serie});
    QStringList escritos;
    // The walk goes into subfolders, so a file written into "./relativa/" would also be caught.
    QDirIterator it(m_salida->path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        escritos << it.next();
    QCOMPARE(escritos, QStringList());
    QCOMPARE(Visores().size(), 1);
}

// The PDF goes where the last branch that declares the series writes.
void tst_ImpresionDocumentos::dosSucursales()
{
    // Removed when the test returns. S2 declares the series as ' A ', with spaces, yet the PDF
    // lands in its folder.
    QTemporaryDir otra;
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA, RUTAFACT, CIUDAD, ESTADO) "
                     u"VALUES ('S2', ' A ', ?, 'APODACA', 'NUEVO LEON')"_s,
                     {QString(otra.path() + u"/"_s)}));
    Reporte::Impresion impresion;
    impresion.serie = u"A"_s;
    impresion.folio = 125;
    ErrorBD error;
    QVERIFY2(Reporte::ImprimirFactura({}, impresion, error), qPrintable(error.descripcion()));
    QCOMPARE(QDir(otra.path()).entryList(QDir::Files), QStringList{u"A125.PDF"_s});
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
    // The place of issue is the document's own branch, not the folder's.
    QCOMPARE(FormatoPrueba::Ultimo->Texto(u"txtExpedidoEn"_s), u"SAN PEDRO, NUEVO LEON"_s);
}

// A preview prints the rows it is given, reads and writes nothing, and
// stays open.
void tst_ImpresionDocumentos::vistaPrevia()
{
    // A stored document is inserted first, so the table counts are taken with data present.
    FabricaCfdi::Documento guardado;
    QVERIFY(FabricaCfdi::Insertar(guardado));
    const QStringList antes = Cuentas();
    Reporte::Impresion impresion;
    impresion.serie = u"A"_s;
    impresion.folio = 125;
    impresion.opcion = 2;
    impresion.IsPreview = true;
    impresion.MustStateOpen = true;
    ErrorBD error;
    // Three lines and a GARANTIA header value: the layout must show 3.0 records and "UN AÑO" in
    // LBLGARANTIA, straight from these rows.
    const FilasDocumento filas =
        FilasPrueba::Documento(u"FACTURAS"_s, u"DETFAC"_s, u"A"_s, 125, {{u"GARANTIA"_s, u"UN AÑO"_s}}, 3);
    QVERIFY2(Reporte::ImprimirFactura(filas, impresion, error), qPrintable(error.descripcion()));
    // The fake reader was never called, and no counted table changed.
    QCOMPARE(m_leidas, QStringList());
    QCOMPARE(Cuentas(), antes);
    QCOMPARE(FormatoPrueba::Ultimo->registros, 3.0);
    QCOMPARE(FormatoPrueba::Ultimo->Texto(u"LBLGARANTIA"_s), u"UN AÑO"_s);
    QVERIFY(FormatoPrueba::Ultimo->IsPreview);
    QCOMPARE(Visores().size(), 1);
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
}

// A stored document without its header row prints nothing and says why.
void tst_ImpresionDocumentos::sinCabecera()
{
    m_sinCabecera = true;
    Reporte::Impresion impresion;
    impresion.serie = u"A"_s;
    impresion.folio = 125;
    ErrorBD error;
    // The message joins series and folio: A and 125 give "No existe el documento A125". No viewer
    // opens and no file is written.
    QVERIFY(!Reporte::ImprimirFactura({}, impresion, error));
    QCOMPARE(error.descripcion(), u"No existe el documento A125"_s);
    QVERIFY(Visores().isEmpty());
    QCOMPARE(QDir(m_salida->path()).entryList(QDir::Files), QStringList());
}

#include "tst_ImpresionDocumentos.moc"
