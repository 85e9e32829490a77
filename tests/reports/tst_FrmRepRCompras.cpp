/*
 * Tests the purchases-register report window over the DatosRegistrosCompra data on each database
 * engine. For every row, init seeds the data for that row's engine and skips "pg" when Postgres is
 * missing. It then registers the report windows and installs a fresh message recorder and
 * error-window closer. Each test opens the window through ModVentanas, drives its controls, clicks
 * "Visualizar" and reads the preview's pages through Lineas. referencia builds the report straight
 * from ModReportes and compares its pages with a stored text. cleanup tears everything down and
 * only then fails if any error window appeared.
 */
#include "BaseDePrueba.h"
#include "DatosRegistrosCompra.h"
#include "FechaCorregida.h"
#include "Pruebas.h"
#include "TextoReferencia.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"
#include "VisoresPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "core/ui/CajaCatalogo.h"
#include "reports/FrmRepRCompras.h"
#include "reports/RegistroCompras.h"
#include "reports/RegistroReportes.h"
#include "reports/arRepRegistrodeCompra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Registered name of the window under test, used both to open it and to close it in cleanup.
const QString Ventana = u"FrmRepRCompras"_s;

// The supplier headers and the folios, as printed.
QStringList Lineas(const Documento &d)
{
    // Every text element of every page, kept in print order, so a label and the text printed after
    // it are neighbours.
    QStringList textos;
    for (const PaginaDocumento &p : d.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.tipo == ElementoDocumento::Tipo::Texto)
                textos << e.texto;
    // Each text is paired with the one after it, and i + 1 < size keeps that lookahead in range.
    // For example, "Proveedor:", "ABC", "5" and then the generated status yield "ABC" and "5"
    // joined to the status by a space.
    QStringList r;
    for (int i = 0; i + 1 < textos.size(); ++i)
        if (textos[i] == u"Proveedor:"_s) {
            // Without rows the header prints once, naming nobody.
            if (!textos[i + 1].isEmpty() && textos[i + 1] != u"Detalle de Registro de Compras"_s)
                r << textos[i + 1];
        }
        else if (textos[i + 1] == ModReportes::CompraGenerada || textos[i + 1] == ModReportes::CompraCancelada)
            r << textos[i] + u' ' + textos[i + 1];
    return r;
}

} // namespace

// The purchases window over DatosRegistrosCompra: the supplier box, the
// "all" choice, the date list, and what each "Visualizar" prints.
class tst_FrmRepRCompras : public QObject {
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
    // The rows come from FechaCorregida, yet init still fetches "motor", so these cases must carry
    // that column too.
    void rangoCorregido_data() { FechaCorregida::AgregarCasos(); }
    void rangoCorregido();

private:
    // The cast gives null if the shown window is not an FrmRepRCompras, which is why every caller
    // verifies the pointer.
    FrmRepRCompras *Abrir();

    BaseDePrueba m_base;
    // Recreated in each init, so textos() holds only the messages shown during the current row.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Its count and description are read in cleanup to fail a row that raised any error window.
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_FrmRepRCompras)

void tst_FrmRepRCompras::initTestCase()
{
    RegistrarConversionesDecimal();
}

void tst_FrmRepRCompras::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // The data must be in place before the window opens, because the supplier box and every report
    // read from it.
    QVERIFY(DatosRegistrosCompra::Preparar(m_base, motor));
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_FrmRepRCompras::cleanup()
{
    // Both values are copied before the reset, since the reset destroys the closer that holds
    // them.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    VisoresPrueba::CerrarVisores();
    CerrarYQuitar({Ventana});
    m_mensajes.reset();
    m_base.Limpiar();
    // The check comes last because a failing QVERIFY returns at once, and the teardown above must
    // still run.
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

FrmRepRCompras *tst_FrmRepRCompras::Abrir()
{
    return qobject_cast<FrmRepRCompras *>(ModVentanas::Mostrar(Ventana));
}

// The suppliers by name, "Fecha Registro", both days today; the "all"
// choice empties the box each way and locks it while checked; Esc closes.
void tst_FrmRepRCompras::ventana()
{
    FrmRepRCompras *f = Abrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle().trimmed(), QString());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    const int abarrotes = f->txtNombreProveedor->findText(u"ABARROTES DEL NORTE"_s);
    QVERIFY(abarrotes >= 0);
    // ABC sits right after ABARROTES DEL NORTE and O'BRIEN further down, which shows the list is
    // sorted by name.
    QCOMPARE(f->txtNombreProveedor->findText(u"ABC"_s), abarrotes + 1);
    QVERIFY(f->txtNombreProveedor->findText(u"O'BRIEN"_s) > abarrotes + 1);
    QCOMPARE(f->cmbFecha->currentText(), u"Fecha Registro"_s);
    // The three date choices; "Fecha Registro" is preselected.
    QCOMPARE(f->cmbFecha->count(), 3);
    QCOMPARE(f->DTPFechaDesde->date(), QDate::currentDate());
    QCOMPARE(f->DTPFechaHasta->date(), QDate::currentDate());
    QVERIFY(!f->chckTodos->isChecked());
    // Text typed before ticking "all" is cleared, and the box stays disabled while ticked.
    f->txtNombreProveedor->setEditText(u"ABC"_s);
    f->chckTodos->setChecked(true);
    QCOMPARE(f->txtNombreProveedor->currentText(), QString());
    QVERIFY(!f->txtNombreProveedor->isEnabled());
    // Unticking clears the box again even if text was typed while it was disabled.
    f->txtNombreProveedor->setEditText(u"ABC"_s);
    f->chckTodos->setChecked(false);
    QCOMPARE(f->txtNombreProveedor->currentText(), QString());
    QVERIFY(f->txtNombreProveedor->isEnabled());
    f->txtNombreProveedor->setFocus();
    // Lowercase "o'b" still completes to the O'BRIEN entry.
    QTest::keyClicks(f->txtNombreProveedor->lineEdit(), u"o'b"_s);
    QVERIFY(f->txtNombreProveedor->currentText().startsWith(u"O'B"_s));
    // QTRY waits because the close may happen only after events are processed.
    QTest::keyClick(f, Qt::Key_Escape);
    QTRY_VERIFY(!ModVentanas::Abierta(Ventana));
}

void tst_FrmRepRCompras::visualizar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("proveedor"); // "*": "all" checked
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("mensaje");
    struct Caso {
        const char *nombre;
        QString proveedor;
        QString fecha;
        QString dia;
        QStringList lineas;
        QString mensaje;
    };
    // The "Cualquiera" row shows that a text matching none of the date choices applies no date
    // filter, so the 2000 day still lists all three ABC folios. An empty lineas list with no
    // message means a preview of nothing.
    const QList<Caso> casos = {
        {"todos por fecha de registro", u"*"_s, u"Fecha Registro"_s, u"01/03/2024"_s,
         {u"ABC"_s, u"5 GENERADA"_s, u"12 CANCELADO"_s, u"O'BRIEN"_s, u"14 GENERADA"_s}, {}},
        {"vence el 29 de febrero", u"*"_s, u"Fecha Vencimiento"_s, u"29/02/2024"_s,
         {u"ABARROTES DEL NORTE"_s, u"13 GENERADA"_s}, {}},
        {"un proveedor, otra fecha", u"ABC"_s, u"Cualquiera"_s, u"01/01/2000"_s,
         {u"ABC"_s, u"5 GENERADA"_s, u"12 CANCELADO"_s, u"15 GENERADA"_s}, {}},
        {"nombre con apóstrofo", u"O'BRIEN"_s, u"Fecha Registro"_s, u"01/03/2024"_s,
         {u"O'BRIEN"_s, u"14 GENERADA"_s}, {}},
        {"sin registros", u"*"_s, u"Fecha Registro"_s, u"01/01/2000"_s, {}, {}},
        {"caja vacía", {}, u"Fecha Registro"_s, u"01/03/2024"_s, {}, FrmRepRCompras::MensajeProveedor},
        {"nombre desconocido", u"NADIE"_s, u"Fecha Registro"_s, u"01/03/2024"_s, {},
         FrmRepRCompras::MensajeProveedor},
    };
    // Every case is run on every engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.proveedor << c.fecha << c.dia << c.lineas << c.mensaje;
}

// A typed name is read when the report runs; an empty box without "all" or
// a name naming no supplier gets the message and nothing opens; otherwise a
// preview opens, even of nothing, one header per supplier.
void tst_FrmRepRCompras::visualizar()
{
    QFETCH(QString, proveedor);
    QFETCH(QString, fecha);
    QFETCH(QString, dia);
    QFETCH(QStringList, lineas);
    QFETCH(QString, mensaje);
    FrmRepRCompras *f = Abrir();
    QVERIFY(f);
    // "*" ticks "all" instead of typing a name.
    if (proveedor == u"*"_s)
        f->chckTodos->setChecked(true);
    else
        f->txtNombreProveedor->setEditText(proveedor);
    // The date choice is set by its text, so texts that are not in the list can be tried.
    f->cmbFecha->setEditText(fecha);
    const QDate d = QDate::fromString(dia, u"dd/MM/yyyy"_s);
    // Both ends of the range are the same single day.
    f->DTPFechaDesde->setDate(d);
    f->DTPFechaHasta->setDate(d);
    QTest::mouseClick(f->cmdvisualizar, Qt::LeftButton);
    const auto visores = VisoresPrueba::Visores();
    // A message row must show exactly that one message and open no preview; it stops there.
    if (!mensaje.isEmpty()) {
        QCOMPARE(m_mensajes->textos(), QStringList{mensaje});
        QCOMPARE(visores.size(), 0);
        return;
    }
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(visores.size(), 1);
    QCOMPARE(visores.first()->windowTitle(), u"Reporte Registro de Compras"_s);
    // Lineas keeps only the supplier names and the folios with their status, so layout changes
    // elsewhere do not affect this check.
    QCOMPARE(Lineas(*visores.first()->Pages()), lineas);
}

// Every register, the same on both engines.
void tst_FrmRepRCompras::referencia()
{
    ModReportes::CriteriosCompras c;
    // With no date criterion every register is read, whatever desde and hasta say.
    c.fecha = ModReportes::FechaCompras::Ninguna;
    c.desde = c.hasta = QDate(2024, 3, 1);
    FilasInforme filas;
    ErrorBD error;
    QVERIFY2(ModReportes::FilasCompras(c, filas, error), qPrintable(error.descripcion()));
    arRepRegistrodeCompra informe(std::move(filas));
    // A fixed time keeps the printed timestamp equal to the one in the reference.
    informe.Ahora = QDateTime(QDate(2024, 3, 4), QTime(17, 5, 9));
    informe.lblReporte->Caption = arRepRegistrodeCompra::Titulo(c.desde, c.hasta);
    QVERIFY(informe.Ejecutar());
    // Comparar returns empty on a match; otherwise its text is shown as the failure reason.
    const QString diferencia =
        TextoReferencia::Comparar(*informe.Pages(), u"reports/referencias/arRepRegistrodeCompra.txt"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// Both days of the range, each typed as no date and put right with the
// box's own keys, hold the dates they were put right to, without a word.
void tst_FrmRepRCompras::rangoCorregido()
{
    FrmRepRCompras *f = Abrir();
    QVERIFY(f);
    // The window must be active before FechaCorregida sends keys to the date boxes.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(FechaCorregida::Rango(f->DTPFechaDesde, f->DTPFechaHasta));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

#include "tst_FrmRepRCompras.moc"
