/*
 * Tests the purchase printouts: the purchase register, the return to a supplier and the payment to
 * a supplier. Texto runs a layout, exports it to PDF and reads it back with pdftotext -layout, and
 * Comparar checks that text against checked-in references. The register and payment rows come from
 * the fixture database that PrepararCompras sets up for each engine, while FilasDevolucion builds
 * the return rows in memory. letraEntera uses TextoImpreso to check where the amount in words
 * lands on the page and what prints below it. visor drives the viewer's toolbar and its Esc key.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "Pruebas.h"
#include "RutasFuentes.h"
#include "TextoImpreso.h"
#include "VisoresPrueba.h"

#include "core/db/Conexion.h"
#include "output/Exportar.h"
#include "output/OrigenDatos.h"
#include "purchases/ModCompras.h"
#include "purchases/ModPagosProveedor.h"
#include "purchases/arRegistroCOM.h"
#include "purchases/arRepDevolucionesProv.h"
#include "purchases/arRepPagosAlProv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What pdftotext -layout reads of the layout's pages.
QString Texto(Informe &informe)
{
    // A failed run or missing pages yields a marker string, so the comparison fails with the cause
    // visible instead of crashing.
    if (!informe.Ejecutar() || !informe.Pages())
        return u"<sin documento>"_s;
    // The temporary folder, and the PDF in it, are removed when the function returns.
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(u"informe.pdf"_s);
    if (!Exportar::Pdf(*informe.Pages(), pdf))
        return u"<sin pdf>"_s;
    QProcess texto;
    // The "-" output argument makes pdftotext write the text to standard output.
    texto.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // The wait is one minute; a process that does not finish or exits nonzero gives the marker.
    if (!texto.waitForFinished(60000) || texto.exitCode() != 0)
        return u"<pdftotext falló>"_s;
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// The text against its checked-in reference (rewritten with
// KANTELO_REGENERAR), line by line so a difference shows where.
void Comparar(const QString &obtenido, const QString &nombre)
{
    QFile referencia(RutasFuentes::Pruebas() + u"/purchases/referencias/"_s + nombre);
    // After regenerating, the file is read back, so that run compares with itself and passes; only
    // the reference changes.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(obtenido.toUtf8());
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(referencia.fileName()));
    // Comparing lists of lines makes QCOMPARE report the first differing line instead of two whole
    // texts.
    QCOMPARE(obtenido.split(u'\n'), QString::fromUtf8(referencia.readAll()).split(u'\n'));
}

// A return's rows as its window will give them: 'lineas' lines.
FilasInforme FilasDevolucion(int lineas, const QString &total)
{
    FilasInforme f;
    f.columnas = {u"Folio"_s,  u"STATUS"_s, u"FECHA"_s,    u"NOMBRE"_s,   u"Proveedor"_s, u"Direccion"_s,
                  u"Colonia"_s, u"Ciudad"_s, u"Estado"_s,  u"Pais"_s,     u"RFC"_s,       u"Articulo"_s,
                  u"Descripcion"_s, u"Cantidad"_s, u"Costo"_s, u"Importe"_s, u"Impuesto"_s, u"Total"_s,
                  u"Observaciones"_s};
    // Every line is folio 7 for supplier O'BRIEN, whose apostrophe exercises quoting. Line i is
    // article A<i>, quantity 1, cost and amount 10.5, tax 1.68, and carries the given total.
    for (int i = 1; i <= lineas; ++i)
        f.filas.append({7, u"GENERADA"_s, QDateTime(QDate(2026, 3, 12), QTime(9, 0)), u"O'BRIEN"_s, 3,
                        u"AV. 2"_s, u"NORTE"_s, u"LEON"_s, u"GUANAJUATO"_s, u"MEXICO"_s, u"AAA010101AAA"_s,
                        QString(u"A"_s + QString::number(i)), QString(u"ARTICULO "_s + QString::number(i)),
                        QVariant::fromValue(Decimal(1)), QVariant::fromValue(Decimal::Leer(u"10.5"_s)),
                        QVariant::fromValue(Decimal::Leer(u"10.5"_s)), QVariant::fromValue(Decimal::Leer(u"1.68"_s)),
                        QVariant::fromValue(Decimal::Leer(total)), u"DEVUELTO"_s});
    return f;
}

} // namespace

class tst_InformesCompra : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void registro_data() { AgregarMotores(); }
    void registro();
    void letraEntera_data();
    void letraEntera();
    void devolucion_data() { AgregarMotores(); }
    void devolucion();
    void variasPaginas_data() { AgregarMotores(); }
    void variasPaginas();
    void visor_data() { AgregarMotores(); }
    void visor();
    void pagoProveedor_data() { AgregarMotores(); }
    void pagoProveedor();

private:
    BaseDePrueba m_base;
};

void tst_InformesCompra::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"compras"_s, PrepararCompras));
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
}

void tst_InformesCompra::cleanup()
{
    VisoresPrueba::CerrarVisores();
    m_base.Limpiar();
}

// Register 5: one line of A1 with its IVA, no IEPS nor ISR.
void tst_InformesCompra::registro()
{
    // A fixed date keeps the text equal to the reference.
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET FECHA = ?, OBSERVACIONES = 'ENTREGA PARCIAL' WHERE FOLIO = 5"_s,
                     {QDateTime(QDate(2026, 3, 12), QTime(8, 30))}));
    FilasInforme filas;
    QVERIFY(ModCompras::FilasRegistro(5, &filas));
    QCOMPARE(filas.filas.size(), 1);
    arRegistroCOM informe(std::make_shared<OrigenFilas>(filas), Decimal(130));
    const QString texto = Texto(informe);
    Comparar(texto, u"registro_compra.txt"_s);
    // The register prints the IEPS label even though its row has no IEPS; the return layout
    // (checked in devolucion) does not.
    QVERIFY(texto.contains(u"IEPS:"_s));
    // Register 5 totals 150.80, which prints as CIENTO CINCUENTA 80/100 with a leading blank.
    QCOMPARE(informe.lblLetra->Caption, u" CIENTO CINCUENTA 80/100 P"_s);
    // A register kept without taxes prints none.
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET VIMPUESTO = 0 WHERE FOLIO = 5"_s));
    QVERIFY(ModCompras::FilasRegistro(5, &filas));
    QCOMPARE(filas.Valor(0, u"IMPUESTOIVA"_s).value<Decimal>(), Decimal());
    // An unknown folio still succeeds, with zero rows.
    QVERIFY(ModCompras::FilasRegistro(99, &filas));
    QCOMPARE(filas.filas.size(), 0);
}

void tst_InformesCompra::letraEntera_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("impreso");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QStringList>("debajo");
    const QStringList compra = {u"Observaciones:"_s, u"ENTREGA"_s, u"PARCIAL"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "compra de 1,234,567.89"))
            << motor << u"compra"_s << u"1234567.89"_s
            << u"UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE 89/100 P"_s << compra;
        QTest::newRow(NombreFila(motor, "compra de 999,999,999.99"))
            << motor << u"compra"_s << u"999999999.99"_s
            << u" NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y "
               u"NUEVE 99/100 P"_s
            << compra;
        QTest::newRow(NombreFila(motor, "devolución de 777,777,777.77"))
            << motor << u"devolucion"_s << u"777777777.77"_s
            << u" SETECIENTOS SETENTA Y SIETE MILLONES SETECIENTOS SETENTA Y SIETE MIL SETECIENTOS SETENTA Y "
               u"SIETE 77/100 P"_s
            << QStringList{u"Observaciones:"_s, u"DEVUELTO"_s};
        QTest::newRow(NombreFila(motor, "pago de 454,454,454.44"))
            << motor << u"pago"_s << u"454454454.44"_s
            << u" CUATROCIENTOS CINCUENTA Y CUATRO MILLONES CUATROCIENTOS CINCUENTA Y CUATRO MIL "
               u"CUATROCIENTOS CINCUENTA Y CUATRO 44/100 P"_s
            << QStringList{u"Tipo"_s, u"Transferencia"_s, u"Observaciones:"_s, u"ABONO"_s};
    }
}

// A total whose words take two lines prints them whole, and what the
// printout puts below them moves down rather than cover them.
void tst_InformesCompra::letraEntera()
{
    QFETCH(QString, impreso);
    QFETCH(QString, total);
    QFETCH(QString, letra);
    QFETCH(QStringList, debajo);
    const QVariant importe = QVariant::fromValue(Decimal::Leer(total));
    std::unique_ptr<Informe> informe;
    EtiquetaInforme *lblLetra = nullptr;
    FilasInforme filas;
    // Each kind of printout gets its total from a different place: the register and the payment
    // from the database, the return from the rows built here.
    if (impreso == u"compra") {
        QVERIFY(
            Ejecutar(u"UPDATE REGISTROS SET TOTAL = ?, OBSERVACIONES = 'ENTREGA PARCIAL' WHERE FOLIO = 5"_s,
                     {importe}));
        QVERIFY(ModCompras::FilasRegistro(5, &filas));
        auto registro = std::make_unique<arRegistroCOM>(std::make_shared<OrigenFilas>(filas), Decimal(130));
        lblLetra = registro->lblLetra;
        informe = std::move(registro);
    } else if (impreso == u"devolucion") {
        auto devolucion = std::make_unique<arRepDevolucionesProv>(
            std::make_shared<OrigenFilas>(FilasDevolucion(1, total)), Decimal::Leer(u"10.5"_s));
        lblLetra = devolucion->lblLetra;
        informe = std::move(devolucion);
    } else {
        QVERIFY(
            Ejecutar(u"UPDATE PAGAR SET TOTAL = ?, FORMADEPAGO = 'Transferencia', OBSERVACIONES = 'ABONO' "
                     u"WHERE FOLIO = 1"_s,
                     {importe}));
        QVERIFY(ModPagosProveedor::FilasPago(1, &filas));
        auto pago = std::make_unique<arRepPagosAlProv>(std::make_shared<OrigenFilas>(filas));
        lblLetra = pago->lblLetra;
        informe = std::move(pago);
    }
    // The layout must run first, so that the caption and the page positions exist.
    QVERIFY(informe->Ejecutar() && informe->Pages());
    QCOMPARE(lblLetra->Caption, letra);
    const Documento &documento = *informe->Pages();
    const QList<TextoImpreso::Palabra> palabras = TextoImpreso::Palabras(documento);
    // An empty result means the label's whole text appears on the page.
    QCOMPARE(TextoImpreso::Entero(documento, palabras, u"lblLetra"_s), QString());
    // The words printed below the label; each expected one must be there, which shows the fields
    // below were pushed down and not covered.
    const QStringList leidas = TextoImpreso::Debajo(documento, palabras, u"lblLetra"_s);
    for (const QString &texto : debajo)
        QVERIFY2(leidas.contains(texto), qPrintable(texto));
    // The amounts beside the words keep together: the Total row as far
    // under the Subtotal row as designed.
    if (const ControlInforme *subtotal = informe->Control(u"txtSubtotal"_s)) {
        const auto arriba = [&palabras](const QString &texto) {
            for (const TextoImpreso::Palabra &p : palabras)
                if (p.texto == texto)
                    return p.caja.top();
            return -1;
        };
        // The printed gap between the Total and Subtotal words must equal the designed gap between
        // their controls.
        QCOMPARE(arriba(u"Total:"_s) - arriba(u"Subtotal:"_s),
                 informe->Control(u"txtTotal"_s)->Top - subtotal->Top);
    }
}

void tst_InformesCompra::devolucion()
{
    arRepDevolucionesProv informe(std::make_shared<OrigenFilas>(FilasDevolucion(2, u"1500.25"_s)),
                                  Decimal::Leer(u"21"_s));
    const QString texto = Texto(informe);
    Comparar(texto, u"devolucion_proveedor.txt"_s);
    QCOMPARE(informe.lblLetra->Caption, u" UN MIL QUINIENTOS 25/100 P"_s);
    QVERIFY(!texto.contains(u"IEPS:"_s));
}

void tst_InformesCompra::variasPaginas()
{
    // Sixty lines are enough to fill exactly two pages.
    arRepDevolucionesProv informe(std::make_shared<OrigenFilas>(FilasDevolucion(60, u"630"_s)), Decimal(630));
    const QString texto = Texto(informe);
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty part after the
    // last one.
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    QVERIFY(paginas.at(0).contains(QRegularExpression(u"Página\\s+1 de\\s+2"_s)));
    QVERIFY(paginas.at(1).contains(QRegularExpression(u"Página\\s+2 de\\s+2"_s)));
    // The totals and the words once, after the last line.
    QCOMPARE(texto.count(u"Total:"_s), 1);
    QVERIFY(paginas.at(1).contains(u"Total:"_s));
    // The last article must come before the totals on the same page.
    QVERIFY(paginas.at(1).indexOf(u"ARTICULO 60"_s) < paginas.at(1).indexOf(u"Total:"_s));
}

// The viewer's Inicio and Fin go to the first and the last page, and Esc
// closes it.
void tst_InformesCompra::visor()
{
    VisorReporte *visor =
        Informe::Mostrar(std::make_shared<arRepDevolucionesProv>(std::make_shared<OrigenFilas>(FilasDevolucion(60, u"630"_s)),
                                                                 Decimal(630)));
    QVERIFY(visor);
    QCOMPARE(visor->windowTitle(), u"Devoluciones al Proveedor"_s);
    // Finds the toolbar tool with the given id and triggers its action; returns false when no tool
    // with that id has an action.
    auto pulsar = [visor](int id) {
        for (int i = 0; i < visor->Ajustes().Toolbar.Tools.Count(); ++i)
            if (visor->Herramienta(i).Id == id && visor->Accion(i)) {
                visor->Accion(i)->trigger();
                return true;
            }
        return false;
    };
    // Tool 20 moves to the last page (index 1 of two) and tool 17 back to the first (index 0).
    QVERIFY(pulsar(20));
    QCOMPARE(visor->PaginaActual(), 1);
    QVERIFY(pulsar(17));
    QCOMPARE(visor->PaginaActual(), 0);
    // The QPointer turns null if Esc makes the viewer delete itself.
    QPointer<VisorReporte> vigilado(visor);
    QTest::keyClick(visor->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    // Deferred deletes are flushed, so a viewer closed through deleteLater is really gone; being
    // deleted or merely hidden both pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(vigilado.isNull() || !vigilado->isVisible());
}

// Payment 1 of ABC pays "F-5" (register 5, balance 150.8) and "F-12", whose
// register is cancelled: that line does not print.
void tst_InformesCompra::pagoProveedor()
{
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET FECHA = ?, FORMADEPAGO = 'Transferencia', TOTAL = 1250.5, "
                     u"OBSERVACIONES = 'ABONO DE O''BRIEN' WHERE FOLIO = 1"_s,
                     {QDateTime(QDate(2026, 4, 9), QTime(10, 30))}));
    QVERIFY(Ejecutar(u"UPDATE DETPAGAR SET FECHAFACTURA = ?, ABONO = 1250.5 WHERE FOLIO = 1"_s,
                     {QDateTime(QDate(2026, 3, 15), QTime(0, 0))}));
    // A second line pays F-12, whose register is cancelled; the rows below must drop it, leaving
    // one line.
    QVERIFY(InsertarFilas(u"DETPAGAR"_s, u"FOLIO, PARTIDA, FOLIOFACTURA, ABONO"_s, {{1, 2, u"F-12"_s, 10}}));
    FilasInforme filas;
    QVERIFY(ModPagosProveedor::FilasPago(1, &filas));
    QCOMPARE(filas.filas.size(), 1);
    arRepPagosAlProv informe(std::make_shared<OrigenFilas>(filas));
    const QString texto = Texto(informe);
    Comparar(texto, u"pago_proveedor.txt"_s);
    // The payment total of 1250.50 prints as UN MIL DOSCIENTOS CINCUENTA 50/100.
    QCOMPARE(informe.lblLetra->Caption, u" UN MIL DOSCIENTOS CINCUENTA 50/100 P"_s);
    QCOMPARE(texto.count(u"Total:"_s), 1);
    QVERIFY(!texto.contains(u"F-12"_s));

    // With status 'C' the same payment prints marked CANCELADA.
    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C' WHERE FOLIO = 1"_s));
    QVERIFY(ModPagosProveedor::FilasPago(1, &filas));
    arRepPagosAlProv cancelado(std::make_shared<OrigenFilas>(filas));
    QVERIFY(Texto(cancelado).contains(u"CANCELADA"_s));

    // Showing the printout opens a viewer titled with the printout's name.
    VisorReporte *visor = Informe::Mostrar(std::make_shared<arRepPagosAlProv>(std::make_shared<OrigenFilas>(filas)));
    QVERIFY(visor);
    QCOMPARE(visor->windowTitle(), u"Pagos Al Proveedor"_s);
}

KANTELO_PRUEBA(tst_InformesCompra)
#include "tst_InformesCompra.moc"
