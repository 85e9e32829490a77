#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "Pruebas.h"
#include "RutasFuentes.h"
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
    if (!informe.Ejecutar() || !informe.Pages())
        return u"<sin documento>"_s;
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(u"informe.pdf"_s);
    if (!Exportar::Pdf(*informe.Pages(), pdf))
        return u"<sin pdf>"_s;
    QProcess texto;
    texto.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!texto.waitForFinished(60000) || texto.exitCode() != 0)
        return u"<pdftotext falló>"_s;
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// The text against its checked-in reference (rewritten with
// KANTELO_REGENERAR), line by line so a difference shows where.
void Comparar(const QString &obtenido, const QString &nombre)
{
    QFile referencia(RutasFuentes::Pruebas() + u"/purchases/referencias/"_s + nombre);
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(obtenido.toUtf8());
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(referencia.fileName()));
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
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET FECHA = ?, OBSERVACIONES = 'ENTREGA PARCIAL' WHERE FOLIO = 5"_s,
                     {QDateTime(QDate(2026, 3, 12), QTime(8, 30))}));
    FilasInforme filas;
    QVERIFY(ModCompras::FilasRegistro(5, &filas));
    QCOMPARE(filas.filas.size(), 1);
    arRegistroCOM informe(std::make_shared<OrigenFilas>(filas), Decimal(130));
    const QString texto = Texto(informe);
    Comparar(texto, u"registro_compra.txt"_s);
    QVERIFY(texto.contains(u"IEPS:"_s));
    QCOMPARE(informe.lblLetra->Caption, u" CIENTO CINCUENTA 80/100 P"_s);
    // A register kept without taxes prints none.
    QVERIFY(Ejecutar(u"UPDATE REGISTROS SET VIMPUESTO = 0 WHERE FOLIO = 5"_s));
    QVERIFY(ModCompras::FilasRegistro(5, &filas));
    QCOMPARE(filas.Valor(0, u"IMPUESTOIVA"_s).value<Decimal>(), Decimal());
    QVERIFY(ModCompras::FilasRegistro(99, &filas));
    QCOMPARE(filas.filas.size(), 0);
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
    arRepDevolucionesProv informe(std::make_shared<OrigenFilas>(FilasDevolucion(60, u"630"_s)), Decimal(630));
    const QString texto = Texto(informe);
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    QVERIFY(paginas.at(0).contains(QRegularExpression(u"Página\\s+1 de\\s+2"_s)));
    QVERIFY(paginas.at(1).contains(QRegularExpression(u"Página\\s+2 de\\s+2"_s)));
    // The totals and the words once, after the last line.
    QCOMPARE(texto.count(u"Total:"_s), 1);
    QVERIFY(paginas.at(1).contains(u"Total:"_s));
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
    auto pulsar = [visor](int id) {
        for (int i = 0; i < visor->Ajustes().Toolbar.Tools.Count(); ++i)
            if (visor->Herramienta(i).Id == id && visor->Accion(i)) {
                visor->Accion(i)->trigger();
                return true;
            }
        return false;
    };
    QVERIFY(pulsar(20));
    QCOMPARE(visor->PaginaActual(), 1);
    QVERIFY(pulsar(17));
    QCOMPARE(visor->PaginaActual(), 0);
    QPointer<VisorReporte> vigilado(visor);
    QTest::keyClick(visor->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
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
    QVERIFY(InsertarFilas(u"DETPAGAR"_s, u"FOLIO, PARTIDA, FOLIOFACTURA, ABONO"_s, {{1, 2, u"F-12"_s, 10}}));
    FilasInforme filas;
    QVERIFY(ModPagosProveedor::FilasPago(1, &filas));
    QCOMPARE(filas.filas.size(), 1);
    arRepPagosAlProv informe(std::make_shared<OrigenFilas>(filas));
    const QString texto = Texto(informe);
    Comparar(texto, u"pago_proveedor.txt"_s);
    QCOMPARE(informe.lblLetra->Caption, u" UN MIL DOSCIENTOS CINCUENTA 50/100 P"_s);
    QCOMPARE(texto.count(u"Total:"_s), 1);
    QVERIFY(!texto.contains(u"F-12"_s));

    QVERIFY(Ejecutar(u"UPDATE PAGAR SET STATUS = 'C' WHERE FOLIO = 1"_s));
    QVERIFY(ModPagosProveedor::FilasPago(1, &filas));
    arRepPagosAlProv cancelado(std::make_shared<OrigenFilas>(filas));
    QVERIFY(Texto(cancelado).contains(u"CANCELADA"_s));

    VisorReporte *visor = Informe::Mostrar(std::make_shared<arRepPagosAlProv>(std::make_shared<OrigenFilas>(filas)));
    QVERIFY(visor);
    QCOMPARE(visor->windowTitle(), u"Pagos Al Proveedor"_s);
}

KANTELO_PRUEBA(tst_InformesCompra)
#include "tst_InformesCompra.moc"
