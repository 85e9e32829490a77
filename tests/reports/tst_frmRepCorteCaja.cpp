#include "BaseDePrueba.h"
#include "DatosCorteCaja.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "TextoReferencia.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "reports/CorteCaja.h"
#include "reports/RegistroReportes.h"
#include "reports/arRecibosCajaCorte.h"
#include "reports/frmRepCorteCaja.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Registered name used to open the window and to close it in cleanup.
const QString Ventana = u"frmRepCorteCaja"_s;

// The totals of DatosCorteCaja::Dia over every branch, and of a day
// without documents.
const QStringList Todos = {
    u"Total: -$500.00"_s, u"Total: $530.00"_s, u"Total: $220.00"_s,        u"Total Usuario: $250.00"_s,
    u"Total: $30.00"_s,   u"Total: $40.00"_s,  u"Total Usuario: $70.00"_s, u"Total $320.00"_s};
// A day without documents still prints one Total, one Total Usuario and the grand total, each
// zero.
const QStringList Ninguno = {u"Total: $0.00"_s, u"Total Usuario: $0.00"_s, u"Total $0.00"_s};

// The label before each figure of the totals, then the figure, as printed.
QStringList Totales(const Documento &d)
{
    // Every text element in page order, so each label is followed by its figure.
    QStringList textos;
    for (const PaginaDocumento &p : d.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
    QStringList r;
    // "Total" without a colon is the grand total. For example, "Total" followed by "$320.00"
    // becomes "Total $320.00".
    for (int i = 0; i + 1 < textos.size(); ++i)
        if (textos[i] == u"Total:"_s || textos[i] == u"Total Usuario:"_s || textos[i] == u"Total"_s)
            r << textos[i] + u' ' + textos[i + 1];
    return r;
}

} // namespace

// The cash-cut window and its layout over DatosCorteCaja: which branch each
// text of the box names, what the preview totals per form, cashier and
// report, and the printout against its reference.
class tst_frmRepCorteCaja : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ventana_data() { AgregarMotores(); }
    void ventana();
    void visualizar_data();
    void visualizar();
    void referencia_data() { AgregarMotores(); }
    void referencia();
    void rangoTecleado_data();
    void rangoTecleado();

private:
    // Null if the shown window is not an frmRepCorteCaja; callers verify it.
    frmRepCorteCaja *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_frmRepCorteCaja)

void tst_frmRepCorteCaja::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_frmRepCorteCaja::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The branches in the box and every total come from this seeded data.
    QVERIFY(DatosCorteCaja::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_frmRepCorteCaja::cleanup()
{
    // Read before the reset, which destroys the closer holding them.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    VisoresPrueba::CerrarVisores();
    CerrarYQuitar({Ventana});
    m_mensajes.reset();
    m_base.Limpiar();
    // Checked last, since a failing QVERIFY returns and would skip the teardown.
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

frmRepCorteCaja *tst_frmRepCorteCaja::Abrir()
{
    return qobject_cast<frmRepCorteCaja *>(ModVentanas::Mostrar(Ventana));
}

// A fixed white child window, "TODOS" chosen over the branches by code,
// each carrying its key; both days today; "Detallado" hidden; Esc closes it.
void tst_frmRepCorteCaja::ventana()
{
    frmRepCorteCaja *f = Abrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Reporte Corte de Caja"_s);
    QVERIFY(!(f->windowFlags() & Qt::WindowSystemMenuHint));
    // Equal minimum and maximum sizes make the window fixed-size.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QCOMPARE(f->txtNombreSucursal->currentText(), u"TODOS"_s);
    QCOMPARE(f->txtNombreSucursal->count(), 3);
    QCOMPARE(f->txtNombreSucursal->itemText(1), u"Matriz"_s);
    // Each entry carries its branch code as item data; it is trimmed, so padding in the stored
    // code does not matter.
    QCOMPARE(f->txtNombreSucursal->itemData(1).toString().trimmed(), u"S1"_s);
    QCOMPARE(f->txtNombreSucursal->itemText(2), DatosCorteCaja::Norte);
    QCOMPARE(f->DTPFechaDesde->date(), QDate::currentDate());
    QCOMPARE(f->DTPFechaHasta->date(), QDate::currentDate());
    // The month is shown by name, which rangoTecleado relies on when typing "mar".
    QCOMPARE(f->DTPFechaDesde->displayFormat(), u"dd/MMM/yyyy"_s);
    QVERIFY(f->chckdetallado->isHidden());
    QTest::keyClick(f, Qt::Key_Escape);
    // QTRY waits for the close to be processed.
    QTRY_VERIFY(!ModVentanas::Abierta(Ventana));
}

void tst_frmRepCorteCaja::visualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pasos"); // "#n" picks entry n, other text is typed
    QTest::addColumn<int>("dias");          // from DatosCorteCaja::Dia; 0: the day after
    QTest::addColumn<QStringList>("totales");
    QTest::addColumn<QString>("mensaje");
    // The Norte branch alone: its two forms, its cashier and a grand total equal to that cashier's
    // $70.00.
    const QStringList norte = {u"Total: $30.00"_s, u"Total: $40.00"_s, u"Total Usuario: $70.00"_s,
                               u"Total $70.00"_s};
    struct Caso {
        const char *nombre;
        QStringList pasos;
        int dias;
        QStringList totales;
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"todos", {}, 1, Todos, {}},
        {"una sucursal elegida", {u"#2"_s}, 1, norte, {}},
        {"una sucursal y todos otra vez", {u"#2"_s, u"#0"_s}, 1, Todos, {}},
        {"nombre con apóstrofo escrito", {u"#1"_s, DatosCorteCaja::Norte}, 1, norte, {}},
        {"todos escrito", {u"#2"_s, u"TODOS"_s}, 1, Todos, {}},
        {"sucursal que no existe", {u"#2"_s, u"LEJANA"_s}, 1, {}, u"No existe esa Sucursal"_s},
        {"sin documentos", {}, 0, Ninguno, {}},
    };
    // Every case is run on every engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.pasos << c.dias << c.totales << c.mensaje;
}

// What the box names decides the branch; the preview opens even without
// rows; a text naming no branch gets the catalog's message and nothing opens.
void tst_frmRepCorteCaja::visualizar()
{
    QFETCH(QStringList, pasos);
    QFETCH(int, dias);
    QFETCH(QStringList, totales);
    QFETCH(QString, mensaje);
    frmRepCorteCaja *f = Abrir();
    QVERIFY(f);
    // Steps run in order, so a later step overrides an earlier pick.
    for (const QString &paso : pasos) {
        if (paso.startsWith(u'#'))
            f->txtNombreSucursal->setCurrentIndex(paso.mid(1).toInt());
        else
            f->txtNombreSucursal->setEditText(paso);
    }
    // With 0 the range is a single day two days after Dia, which holds no documents. Otherwise the
    // range starts at Dia.
    const QDate desde = dias == 0 ? DatosCorteCaja::Dia.addDays(2) : DatosCorteCaja::Dia;
    f->DTPFechaDesde->setDate(desde);
    // The range covers dias days, so 1 gives Dia to Dia.
    f->DTPFechaHasta->setDate(dias == 0 ? desde : desde.addDays(dias - 1));
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    // A message row must show exactly that message and open nothing.
    if (!mensaje.isEmpty()) {
        QCOMPARE(m_mensajes->textos(), QStringList{mensaje});
        QCOMPARE(visores.size(), 0);
        return;
    }
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"Resumen de Corte de Caja"_s);
    // Only the labelled totals are compared, not the whole page.
    QCOMPARE(Totales(*visores.first()->Pages()), totales);
}

// The printout of the whole day, the same on both engines.
void tst_frmRepCorteCaja::referencia()
{
    ModReportes::CriteriosCorteCaja c;
    // A single day, Dia, on both ends.
    c.desde = c.hasta = DatosCorteCaja::Dia;
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(ModReportes::FilasCorteCaja(c, filas, error), qPrintable(error.descripcion()));
    arRecibosCajaCorte informe(std::move(filas));
    // A fixed time keeps the printed timestamp equal to the reference.
    informe.Ahora = QDateTime(QDate(2026, 3, 11), QTime(8, 15, 30));
    informe.lblReporte->Caption = arRecibosCajaCorte::Titulo(c.desde, c.hasta);
    QVERIFY(informe.Ejecutar());
    // Empty when the pages match; otherwise its text is the failure reason.
    const QString diferencia =
        TextoReferencia::Comparar(*informe.Pages(), u"reports/referencias/arRecibosCajaCorte.txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

void tst_frmRepCorteCaja::rangoTecleado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("desde"); // typed after a click into the box
    QTest::addColumn<QString>("hasta"); // typed after a Tab from the first
    QTest::addColumn<QStringList>("totales");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "con barras y el mes por su nombre"))
            << motor << u"10/03/2026"_s << u"10/mar/2026"_s << Todos;
        QTest::newRow(NombreFila(motor, "cifras solas")) << motor << u"100326"_s << u"10032026"_s << Todos;
        QTest::newRow(NombreFila(motor, "dos días después"))
            << motor << u"12/3/26"_s << u"12/03/2026"_s << Ninguno;
    }
}

// The range typed into both boxes is the range the report's query reads.
void tst_frmRepCorteCaja::rangoTecleado()
{
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QStringList, totales);
    frmRepCorteCaja *f = Abrir();
    QVERIFY(f);
    // Keys and clicks only reach a window that is active.
    QVERIFY(QTest::qWaitForWindowActive(f->window()));
    // The date box's own text field, which takes the click.
    auto *texto = f->DTPFechaDesde->findChild<QLineEdit *>();
    // The click lands inside the text rather than on its edge.
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
    // Focus moves through events, so the check is retried until the box holds it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->DTPFechaDesde));
    // Types into whatever has focus, as a user's keys would.
    TeclearEnFoco(desde);
    // Tab must carry focus from the first date box to the second; the next line checks that.
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->DTPFechaHasta));
    TeclearEnFoco(hasta);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos(), QStringList());
    const auto visores = VisoresPrueba::Visores();
    QCOMPARE(visores.size(), 1);
    // The totals show which range the query actually read.
    QCOMPARE(Totales(*visores.first()->Pages()), totales);
}

#include "tst_frmRepCorteCaja.moc"
