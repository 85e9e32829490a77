/*
 * Qt Test cases for the report of delivered serials, run per database engine. init loads the
 * DatosSurtimiento fixture, adds five DetaMovtosSerie rows out of capture order and shows the
 * window with a message recorder. cleanup closes report viewers before destroying the window, the
 * recorder and the database. visualizar sets the date filter, presses the report button and reads
 * the viewer's pages back as text through TextoPdf into a temporary folder, then compares the
 * title, the joined headings and the detail lines. dosVisores checks that each press opens its own
 * viewer and that the window is registered for the menu.
 */
#include "BaseDePrueba.h"
#include "DatosSurtimiento.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "inventory/RegistroInventario.h"
#include "inventory/frmReporteDeSeriesSurtidas.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using DatosSurtimiento::TextoPdf;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

class tst_frmReporteDeSeriesSurtidas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void visualizar_data();
    void visualizar();
    void dosVisores_data() { AgregarMotores(); }
    void dosVisores();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmReporteDeSeriesSurtidas> m_ventana;
    // The PDF TextoPdf writes goes here; QTemporaryDir removes the folder with the test object.
    QTemporaryDir m_carpeta;
};
KANTELO_PRUEBA(tst_frmReporteDeSeriesSurtidas)

void tst_frmReporteDeSeriesSurtidas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosSurtimiento::Preparar(m_base, motor));
    // Written out of order: the report orders them by capture.
    const auto fila = [](const QString &almacen, const QString &concepto, qint32 folio, qint32 partida,
                         const QString &serie, const QString &articulo, const QDateTime &cuando) {
        // Every row shares serial reference "A", user PEDRO and place BODEGA1; only the keys,
        // serial, article and capture time vary.
        return QVariantList{almacen, concepto, folio, u"A"_s, partida, serie, articulo, 1, u"PEDRO"_s, u"A"_s,
                            cuando, u"BODEGA1"_s};
    };
    // 23:59:59.600 lies past the last whole second of the 12th, so a range ending on the 12th must
    // include milliseconds too.
    const QDateTime ultimoInstante(QDate(2026, 3, 12), QTime(23, 59, 59, 600));
    QVERIFY(InsertarFilas(u"DetaMovtosSerie"_s,
                          u"Almacen, Concepto, Movimiento, SerieRef, Partida, NumSerie, Articulo, PartidaDetSer, "
                          u"QUIEN, QUE, CUANDO, DONDE"_s,
                          {fila(u"2"_s, u"VTA-"_s, 7, 1, u"L1"_s, u"LAV-9"_s, QDateTime(QDate(2026, 3, 13), QTime(0, 0))),
                           fila(u"1"_s, u"FAC-"_s, 15, 2, u"S/N"_s, u"TV-32"_s, ultimoInstante),
                           fila(u"1"_s, u"FAC-"_s, 15, 1, u"S/N"_s, u"TV-32"_s, ultimoInstante),
                           fila(u"1"_s, u"FAC-"_s, 15, 3, u"S/N"_s, u"TV-32"_s, ultimoInstante),
                           fila(u"1"_s, u"VTA-"_s, 1, 1, u"SN-1"_s, u"TV-32"_s,
                                QDateTime(QDate(2026, 3, 10), QTime(8, 0)))}));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = std::make_unique<frmReporteDeSeriesSurtidas>();
    m_ventana->show();
}

void tst_frmReporteDeSeriesSurtidas::cleanup()
{
    CerrarVisores();
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_frmReporteDeSeriesSurtidas::visualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("porFecha");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::addColumn<QStringList>("detalle"); // empty: no viewer
    const QString vta1 = u"1 03/10/2026 VTA- A 1 TV-32 1 SN-1"_s;
    const QStringList sinSerie = {u"1 03/12/2026 FAC- A 15 TV-32 1 S/N"_s, u"1 03/12/2026 FAC- A 15 TV-32 1 S/N"_s,
                                  u"1 03/12/2026 FAC- A 15 TV-32 1 S/N"_s};
    const QString vta7 = u"2 03/13/2026 VTA- A 7 LAV-9 1 L1"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With the date filter off, the dates are ignored even when inverted, and the rows come in
        // capture order: the 10th, three of the 12th, then the 13th.
        QTest::newRow(NombreFila(motor, "sin rango: todas, aun con fechas invertidas"))
            << motor << false << QDate(2026, 3, 12) << QDate(2026, 3, 10) << QStringList{vta1} + sinSerie + QStringList{vta7};
        // The range up to the 12th keeps the 23:59:59.600 rows and drops the one at midnight of
        // the 13th.
        QTest::newRow(NombreFila(motor, "hasta el ultimo instante del 12"))
            << motor << true << QDate(2026, 3, 10) << QDate(2026, 3, 12) << QStringList{vta1} + sinSerie;
        QTest::newRow(NombreFila(motor, "un solo dia"))
            << motor << true << QDate(2026, 3, 13) << QDate(2026, 3, 13) << QStringList{vta7};
        // With the filter on, an inverted range yields no rows, so no viewer opens.
        QTest::newRow(NombreFila(motor, "rango invertido: nada"))
            << motor << true << QDate(2026, 3, 12) << QDate(2026, 3, 10) << QStringList{};
    }
}

// The report's eight columns through pdftotext, date month first, one line
// a unit; no row opens no viewer and says nothing.
void tst_frmReporteDeSeriesSurtidas::visualizar()
{
    QFETCH(bool, porFecha);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    QFETCH(QStringList, detalle);
    m_ventana->CHKFECHA->setChecked(porFecha);
    m_ventana->dtpfecha->setDate(desde);
    m_ventana->dtpfechafin->setDate(hasta);
    QTest::mouseClick(m_ventana->cmdvisualizar, Qt::LeftButton);
    // No case raises a message, not even the one that finds nothing.
    QVERIFY(m_mensajes->textos().isEmpty());
    const QList<QPointer<VisorReporte>> visores = Visores();
    if (detalle.isEmpty()) {
        QVERIFY(visores.isEmpty());
        return;
    }
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"Reporte Mensual"_s);
    const QStringList texto = TextoPdf(*visores.first()->Pages(), m_carpeta.filePath(u"series.pdf"_s));
    // The headings stand where the layout puts them, closer than this
    // platform's Arial is wide: pdftotext joins some of them.
    QCOMPARE(texto.value(0), u"Reporte de Series Surtidas"_s);
    const qsizetype encabezado = texto.size() - detalle.size();
    // Spaces are removed so the headings compare the same however pdftotext joined or split them.
    QCOMPARE(texto.mid(1, encabezado - 1).join(QString()).remove(u' '),
             u"ALMACENFECHACONCEPTOSERIEFOLIOARTICULOPARTIDADETALLENUMSERIE"_s);
    QCOMPARE(texto.mid(encabezado).join(u"\n"_s), detalle.join(u"\n"_s));
}

void tst_frmReporteDeSeriesSurtidas::dosVisores()
{
    // Two presses with no filter change must give two separate viewers, not one reused.
    QTest::mouseClick(m_ventana->cmdvisualizar, Qt::LeftButton);
    QTest::mouseClick(m_ventana->cmdvisualizar, Qt::LeftButton);
    QCOMPARE(Visores().size(), 2);
    // The window is registered for the menu under its class name.
    RegistroInventario::RegistrarVentanas();
    QVERIFY(ModVentanas::Registrada(u"frmReporteDeSeriesSurtidas"_s));
}

#include "tst_frmReporteDeSeriesSurtidas.moc"
