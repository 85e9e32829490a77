#include "BaseDePrueba.h"
#include "DatosReportes.h"
#include "FechaCorregida.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/Controles.h"
#include "core/base/MensajesGrabadora.h"
#include "reports/FrmReporteVentas.h"
#include "reports/ModReportes.h"
#include "reports/RegistroReportes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Ventana = u"FrmReporteVentas"_s;

// The texts a preview's pages print, in order.
QStringList Textos(const VisorReporte *visor)
{
    QStringList textos;
    for (const PaginaDocumento &p : visor->Pages()->paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
    return textos;
}

// The next control Tab reaches from w, a combo's own line edit as the combo.
QWidget *SiguienteConTab(QWidget *w)
{
    QWidget *siguiente = w->nextInFocusChain();
    while (siguiente != w && (!(siguiente->focusPolicy() & Qt::TabFocus) || w->isAncestorOf(siguiente)))
        siguiente = siguiente->nextInFocusChain();
    if (auto *combo = qobject_cast<QComboBox *>(siguiente->parentWidget()); combo && combo->lineEdit() == siguiente)
        return combo;
    return siguiente;
}

} // namespace

// The sales report window driven by its controls: what "Visualizar" opens,
// for which customer, and what it says when it cannot name one.
class tst_FrmReporteVentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ventana_data() { AgregarMotores(); }
    void ventana();
    void sinFilas_data() { AgregarMotores(); }
    void sinFilas();
    void unVisorPorClic_data() { AgregarMotores(); }
    void unVisorPorClic();
    void cliente_data() { AgregarMotores(); }
    void cliente();
    void nombreSinEntrada_data() { AgregarMotores(); }
    void nombreSinEntrada();
    void detallado_data() { AgregarMotores(); }
    void detallado();
    void rangoCorregido_data() { FechaCorregida::AgregarCasos(); }
    void rangoCorregido();

private:
    FrmReporteVentas *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_FrmReporteVentas)

void tst_FrmReporteVentas::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_FrmReporteVentas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosReportes::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_FrmReporteVentas::cleanup()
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

FrmReporteVentas *tst_FrmReporteVentas::Abrir()
{
    return qobject_cast<FrmReporteVentas *>(ModVentanas::Mostrar(Ventana));
}

// A fixed child window without caption or control box, both days today,
// nothing ticked; the RFC box lies below the client area, next in the tab
// order after the range's check box, and the detailed choice is hidden.
void tst_FrmReporteVentas::ventana()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle().trimmed(), QString());
    QVERIFY(!(f->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QCOMPARE(f->dtpfecha->date(), QDate::currentDate());
    QCOMPARE(f->dtpfechafin->date(), QDate::currentDate());
    QVERIFY(!f->chckTicket->isChecked());
    QVERIFY(!f->CHKFECHA->isChecked());
    QVERIFY(f->chkDetallado->isHidden());
    QVERIFY(f->txtRFC->geometry().top() >= f->height());
    QVERIFY(f->txtRFC->property(Controles::PropiedadFueraDeVista).toBool());
    QCOMPARE(SiguienteConTab(f->CHKFECHA), f->txtRFC);
    QCOMPARE(SiguienteConTab(f->txtRFC), f->txtNombreCliente);
    QCOMPARE(f->txtNombreCliente->count(), 2);
    QCOMPARE(f->txtRFC->count(), 2);
}

// A range without documents: no preview, no message.
void tst_FrmReporteVentas::sinFilas()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    f->CHKFECHA->setChecked(true);
    f->dtpfecha->setDate(QDate(2026, 4, 1));
    f->dtpfechafin->setDate(QDate(2026, 4, 30));
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    QCOMPARE(VisoresPrueba::Visores().size(), 0);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// Each click opens one more preview, titled "Reporte Mensual", and the
// previews stay open when the window is closed.
void tst_FrmReporteVentas::unVisorPorClic()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    QCOMPARE(VisoresPrueba::Visores().size(), 1);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 2);
    for (const auto &v : visores) {
        QCOMPARE(v->windowTitle(), u"Reporte Mensual"_s);
        QVERIFY(Textos(v).contains(u"Reporte de Documentos Emitidos"_s));
    }
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    QTRY_VERIFY(!ModVentanas::Abierta(Ventana));
    QCOMPARE(VisoresPrueba::Visores().size(), 2);
}

// A customer chosen by name: both boxes and the address follow, and only
// that customer's documents, tickets included, are printed.
void tst_FrmReporteVentas::cliente()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    f->txtNombreCliente->setFocus();
    QTest::keyClicks(f->txtNombreCliente, u"JU"_s);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Return);
    QCOMPARE(f->txtNombreCliente->currentText(), DatosReportes::Juan);
    QCOMPARE(f->txtRFC->currentText(), u"PEJJ800101AB1"_s);
    QCOMPARE(f->LblDireccion->text(), u"CALLE 1"_s);
    f->chckTicket->setChecked(true);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    const QStringList textos = Textos(visores.first());
    QCOMPARE(textos.count(DatosReportes::Juan), 4); // F-1, F-3, NC-1, A-1
    QVERIFY(!textos.contains(DatosReportes::Maria));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// A name that selects no entry names no customer: the message, and no
// statement runs.
void tst_FrmReporteVentas::nombreSinEntrada()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    f->txtNombreCliente->setFocus();
    QTest::keyClicks(f->txtNombreCliente, u"NADIE"_s);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{ModReportes::MensajeSeleccione});
    QCOMPARE(VisoresPrueba::Visores().size(), 0);
}

// The hidden "Detallado por partida", ticked, opens the detailed layout:
// the lines' captions under the documents.
void tst_FrmReporteVentas::detallado()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    f->chkDetallado->setChecked(true);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"Reporte Mensual"_s);
    const QStringList textos = Textos(visores.first());
    QVERIFY(textos.contains(u"PRECIO U."_s));
    QVERIFY(!textos.contains(u"*TOTALES DE LA SERIE:"_s));
}

// Both days of the range, each typed as no date and put right with the
// box's own keys, hold the dates they were put right to, without a word.
void tst_FrmReporteVentas::rangoCorregido()
{
    FrmReporteVentas *f = Abrir();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(FechaCorregida::Rango(f->dtpfecha, f->dtpfechafin));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

#include "tst_FrmReporteVentas.moc"
