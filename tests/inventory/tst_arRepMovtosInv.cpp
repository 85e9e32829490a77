/*
 * Prints inventory movement reports with arRepMovtosInv on each engine, exports the pages to PDF
 * and reads them back as text with pdftotext for the checks. init loads the movement data and sets
 * the session user and the taxpayer name, which the printout is expected to show. total saves a
 * three-line entry through GuardarMovimiento and checks its total and header texts. paginas
 * inserts a sixty-line exit directly, so the header must repeat on every page while the
 * observations and the total print only once.
 */
#include "BaseDePrueba.h"
#include "FabricaMovimientos.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "inventory/ModMovimientosInv.h"
#include "inventory/arRepMovtosInv.h"
#include "output/Exportar.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The printout's pages as pdftotext reads them, pages split at form feeds.
QStringList Paginas(arRepMovtosInv &reporte)
{
    // Each failure returns a one-element marker list, so the failing comparison shows which step
    // broke.
    if (!reporte.Ejecutar() || !reporte.Pages())
        return {u"sin paginas"_s};
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(u"movimiento.pdf"_s);
    if (!Exportar::Pdf(*reporte.Pages(), pdf))
        return {u"sin pdf"_s};
    QProcess texto;
    texto.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // A run longer than 60 seconds or a non-zero exit code counts as a failure.
    if (!texto.waitForFinished(60000) || texto.exitCode() != 0)
        return {u"pdftotext falló"_s};
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last one;
    // the next lines drop it.
    QStringList paginas = QString::fromUtf8(texto.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

} // namespace

class tst_arRepMovtosInv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void total_data() { AgregarMotores(); }
    void total();
    void paginas_data() { AgregarMotores(); }
    void paginas();

private:
    BaseDePrueba m_base;
};

void tst_arRepMovtosInv::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"movimientos"_s, PrepararMovimientos));
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
}

void tst_arRepMovtosInv::total()
{
    ModMovimientosInv::MovimientoCapturado m{u"2"_s, u"ENT"_s, ModMovimientosInv::TipoEntrada, u"SIN PRISA"_s, {}};
    // The expected total is 2 × 10 + 1 × 5.5 + 4 × 0.25 = 20 + 5.5 + 1 = 26.50.
    m.lineas = {{u"T-1"_s, Decimal(2), Decimal(10)},
                {u"T-2"_s, Decimal(1), Decimal::Leer(u"5.5"_s)},
                {u"T-9"_s, Decimal(4), Decimal::Leer(u"0.25"_s)}};
    const ModMovimientosInv::Resultado r = ModMovimientosInv::GuardarMovimiento(m);
    QVERIFY2(r.Hecho(), qPrintable(r.error.descripcion() + r.rechazo));
    arRepMovtosInv reporte(u"2"_s, u"ENT"_s, r.movimiento);
    const QStringList paginas = Paginas(reporte);
    QCOMPARE(paginas.size(), 1);
    const QString texto = paginas.first();
    QVERIFY2(texto.contains(QRegularExpression(u"Total Importe:\\s+\\$26\\.50"_s)), qPrintable(texto));
    for (const QString &visto : {u"EMPRESA DE PRUEBA"_s, u"ENTRADA POR AJUSTE"_s, u"BODEGA"_s, u"TORNILLO 1/4"_s,
                                 u"SIN PRISA"_s, u"Folio Movimiento:"_s})
        QVERIFY2(texto.contains(visto), qPrintable(visto));
    // Another warehouse's movement of the same concept and number prints nothing.
    arRepMovtosInv otro(u"1"_s, u"ENT"_s, r.movimiento);
    QVERIFY(otro.Ejecutar());
    // Zero records means nothing from warehouse 2's movement leaks into warehouse 1's report.
    QCOMPARE(otro.Registros(), 0);
}

void tst_arRepMovtosInv::paginas()
{
    QVERIFY(InsertarFilas(u"MOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, FECHA, OBSERVACIONES"_s,
                          {{u"1"_s, u"SAL"_s, 7, u""_s, 7, QDateTime(QDate(2026, 3, 4), QTime(16, 5)), u"LARGO"_s}}));
    QList<QVariantList> lineas;
    // Sixty lines of 1 unit at 0.5 total 30.00 and cannot fit on one page.
    for (int i = 1; i <= 60; ++i)
        lineas.append({u"1"_s, u"SAL"_s, 7, i, u"T-1"_s, 1, u"0.5"_s});
    QVERIFY(InsertarFilas(u"DETAMOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO"_s,
                          lineas));
    arRepMovtosInv reporte(u"1"_s, u"SAL"_s, 7);
    const QStringList paginas = Paginas(reporte);
    QVERIFY2(paginas.size() >= 2, qPrintable(paginas.join(u"\n----\n"_s)));
    for (const QString &p : paginas) {
        QVERIFY(p.contains(u"Datos de Movimiento al Inventario:"_s));
        // The movement stored at 16:05 on 4 March 2026 must print as "3/4/2026 16:05" on every
        // page.
        QVERIFY(p.contains(u"3/4/2026 16:05"_s));
    }
    const QString todo = paginas.join(QString());
    // Counting over the pages joined together shows these sections print once, not once per page.
    QCOMPARE(todo.count(u"Observaciones:"_s), 1);
    QCOMPARE(todo.count(u"Total Importe:"_s), 1);
    QVERIFY(todo.contains(QRegularExpression(u"Total Importe:\\s+\\$30\\.00"_s)));
    QVERIFY(paginas.last().contains(u"LARGO"_s));
}

KANTELO_PRUEBA(tst_arRepMovtosInv)
#include "tst_arRepMovtosInv.moc"
