/*
 * Tests the collections report window over the DatosCobranza data on each engine. For every row,
 * init seeds the data, registers the windows and installs a message recorder and an error-window
 * closer. cleanup removes those and fails afterwards if an error window appeared. informes crosses
 * the pre-3.3 layout choice, an optional customer and the date check, then reads the preview
 * through Textos. unaCaja shows that text in the name box alone stops the report with a message.
 */
#include "BaseDePrueba.h"
#include "DatosCobranza.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "reports/FrmReporteCobranza.h"
#include "reports/ModReportes.h"
#include "reports/RegistroReportes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Ventana = u"FrmReporteCobranza"_s;

// Every text the preview prints, page by page in order.
QStringList Textos(const VisorReporte *visor)
{
    QStringList textos;
    for (const PaginaDocumento &p : visor->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
    return textos;
}

} // namespace

// The collections window driven by its controls: the layout each choice
// opens, the customer it reports on, and the message when only one of its
// customer boxes holds text.
class tst_FrmReporteCobranza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void informes_data();
    void informes();
    void unaCaja_data() { AgregarMotores(); }
    void unaCaja();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_FrmReporteCobranza)

void tst_FrmReporteCobranza::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_FrmReporteCobranza::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCobranza::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_FrmReporteCobranza::cleanup()
{
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    VisoresPrueba::CerrarVisores();
    CerrarYQuitar({Ventana});
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

void tst_FrmReporteCobranza::informes_data()
{
    QTest::addColumn<QString>("motor");
    // Ticks the pre-3.3 choice, which picks the "Reporte de Cobranza" layout instead of the
    // receipts one.
    QTest::addColumn<bool>("antes33");
    // When true, the customer is chosen by name before the report runs.
    QTest::addColumn<bool>("cliente");
    // Ticks the date check, which leaves the range at today.
    QTest::addColumn<bool>("dias");
    // An empty title means no preview may open.
    QTest::addColumn<QString>("titulo");
    // The figure printed right after "Saldo Total:".
    QTest::addColumn<QString>("saldoTotal");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // One customer totals $250.00 against $330.00 for all customers in the same layout, and
        // the receipts layout totals $450.00.
        QTest::newRow(NombreFila(motor, "antes de 3.3, un cliente"))
            << motor << true << true << false << u"Reporte de Cobranza"_s << u"$250.00"_s;
        QTest::newRow(NombreFila(motor, "antes de 3.3, todos"))
            << motor << true << false << false << u"Reporte de Cobranza"_s << u"$330.00"_s;
        QTest::newRow(NombreFila(motor, "recibos"))
            << motor << false << false << false << u"Reporte de Recibos de Pagos"_s << u"$450.00"_s;
        QTest::newRow(NombreFila(motor, "fuera del rango")) << motor << true << false << true << QString() << QString();
    }
}

void tst_FrmReporteCobranza::informes()
{
    QFETCH(bool, antes33);
    QFETCH(bool, cliente);
    QFETCH(bool, dias);
    QFETCH(QString, titulo);
    QFETCH(QString, saldoTotal);
    auto *f = qobject_cast<FrmReporteCobranza *>(ModVentanas::Mostrar(Ventana));
    QVERIFY(f);
    QVERIFY(!f->ChkVAnt->isChecked());
    // Both defaults are checked before anything is changed.
    QVERIFY(f->TDBFOLIO->isHidden());
    f->ChkVAnt->setChecked(antes33);
    if (cliente) {
        f->txtNombreCliente->setFocus();
        // Typing "JU" and pressing Return picks the customer, which also fills the RFC box.
        QTest::keyClicks(f->txtNombreCliente, u"JU"_s);
        QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
        QCOMPARE(f->txtRFC->currentText(), u"PEJJ800101AB1"_s);
    }
    // Today holds no invoice.
    f->CHKFECHA->setChecked(dias);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    // Even when nothing is found, no message is shown.
    QCOMPARE(m_mensajes->textos(), QStringList());
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), titulo.isEmpty() ? 0 : 1);
    if (titulo.isEmpty())
        return;
    // The preview's title is the same for every layout; only the printed title tells them apart.
    QCOMPARE(visores.first()->windowTitle(), u"Reporte Mensual"_s);
    const QStringList textos = Textos(visores.first());
    QVERIFY(textos.contains(titulo));
    QVERIFY(textos.contains(u"EMPRESA DE PRUEBA"_s));
    // The figure is found by position, as the text right after its label.
    QCOMPARE(textos.value(textos.indexOf(u"Saldo Total:"_s) + 1), saldoTotal);
}

// Text in one customer box only names no customer.
void tst_FrmReporteCobranza::unaCaja()
{
    auto *f = qobject_cast<FrmReporteCobranza *>(ModVentanas::Mostrar(Ventana));
    QVERIFY(f);
    f->txtNombreCliente->setFocus();
    // "ZZ" matches no entry, so the RFC box stays empty.
    QTest::keyClicks(f->txtNombreCliente, u"ZZ"_s);
    QVERIFY(f->txtRFC->currentText().isEmpty());
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    // Exactly one message is shown, and no preview opens.
    QCOMPARE(m_mensajes->textos(), QStringList{ModReportes::MensajeSeleccione});
    QCOMPARE(VisoresPrueba::Visores().size(), 0);
}

#include "tst_FrmReporteCobranza.moc"
