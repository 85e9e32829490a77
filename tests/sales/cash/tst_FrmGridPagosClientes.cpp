/*
 * Drives the customer payments browser through its buttons and frame activation, and checks the
 * payment printout, against a test database per engine. init creates four invoices and saves one
 * payment, folio 1, over three of them, dated today. It routes the browser's view hook into
 * m_vistos and installs recorders for messages and for database-error windows. Abrir shows the
 * browser and runs its first search. The tests then click commands, pick customers, cancel,
 * reactivate the frame, or run arRepPagosAFacturas and compare its text through pdftotext. cleanup
 * fails the test if any database error window was shown.
 */
#include "BaseDePrueba.h"
#include "DatosAbonos.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "RutasFuentes.h"
#include "TextoImpreso.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/CajaFecha.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "output/Exportar.h"
#include "sales/cash/FrmGridPagosClientes.h"
#include "sales/cash/RegistroAbonos.h"
#include "sales/cash/arRepPagosAFacturas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosAbonos;
using namespace ModMSFlexGrid;

namespace {

const QString Navegador = u"FrmGridPagosClientes"_s;

// Folio and invoice of each row, and its status.
QStringList Lista(const QTableWidget *grid)
{
    QStringList filas;
    // The loop starts at row 1. Columns 0, 6, 7 and 5 give "1 A-2 " for a live line, whose status
    // is empty, or "1 A-2 Cancelado" once the payment is cancelled.
    for (int r = 1; r <= Renglones(grid); ++r)
        filas << Celda(grid, r, 0) + u" "_s + Celda(grid, r, 6) + u"-"_s + Celda(grid, r, 7) + u" "_s +
                     Celda(grid, r, 5);
    return filas;
}

QString Referencia()
{
    // This is the expected pdftotext output kept with the test sources, which impreso compares
    // line by line.
    return RutasFuentes::Pruebas() + u"/sales/cash/referencias/pago_tres_facturas.txt"_s;
}

} // namespace

// The browser driven by its controls: the permission of each command, the
// search's messages, the cancellation and its refresh; and the printout
// of a payment as the real tool reads its PDF.
class tst_FrmGridPagosClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void permisos_data();
    void permisos();
    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    void activacion_data() { AgregarMotores(); }
    void activacion();
    void impreso_data() { AgregarMotores(); }
    void impreso();
    void letraEntera_data() { AgregarMotores(); }
    void letraEntera();

private:
    // Shows the browser and runs its search once, so that the grid holds today's lines; returns
    // null when the window shown is not a FrmGridPagosClientes.
    FrmGridPagosClientes *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
    // Folios handed to the VerAbono hook, which init points at this list instead of a real view.
    QList<qint32> m_vistos;
};
KANTELO_PRUEBA(tst_FrmGridPagosClientes)

void tst_FrmGridPagosClientes::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    const QDateTime dia(QDate(2026, 3, 10), QTime(9, 0));
    // The customer's invoices are A-1 at 100, A-2 at 250 and B-1 at 1160, in two branches; the
    // payment below applies 100, 50 and 1000.5 to them in that order.
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"A"_s, 1, u"100"_s, u"100"_s, dia));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"A"_s, 2, u"250"_s, u"250"_s, dia.addDays(1)));
    QVERIFY(crearFactura(Cliente(), u"S2"_s, u"B"_s, 1, u"1160"_s, u"1160"_s, dia.addDays(2)));
    // The same folio in another branch and series is no part of the payment.
    QVERIFY(crearFactura(OtroCliente(), u"S2"_s, u"A"_s, 1, u"900"_s, u"900"_s, dia));
    ErrorBD error;
    // One payment of 1150.50, folio 1, leaves A-1 at 0, A-2 at 200 and B-1 at 159.50.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"100"_s, u"50"_s, u"1000.5"_s})), error), 1);
    // Dated today so that the browser's opening search, which lists today's lines, shows it.
    QVERIFY(Ejecutar(u"UPDATE PAGOS SET FECHA = ?"_s, {QDateTime(QDate::currentDate(), QTime(8, 30))}));
    RegistrarAbonos();
    m_vistos.clear();
    FrmGridPagosClientes::VerAbono = [this](qint32 folio) { m_vistos << folio; };
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_FrmGridPagosClientes::cleanup()
{
    // No database error was shown.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    // Both values are read before the closer is reset. The check waits until last so that the
    // windows and the base are cleaned even when it fails.
    m_errores.reset();
    CerrarYQuitar({Navegador, u"frmPagosFactura"_s});
    // The static hook captures this object; clearing it keeps later tests from writing into this
    // list.
    FrmGridPagosClientes::VerAbono = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

FrmGridPagosClientes *tst_FrmGridPagosClientes::Abrir()
{
    auto *f = qobject_cast<FrmGridPagosClientes *>(ModVentanas::Mostrar(Navegador));
    if (f)
        f->BuscarAbonos();
    return f;
}

void tst_FrmGridPagosClientes::permisos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("mensajes");
    // Rows without permission expect one message per command, in the order the commands are
    // clicked, each under that command's title.
    const QString sin = u"No tiene permiso para esta opción"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "con permiso")) << motor << u"CAJERO"_s << QStringList();
        for (const char *login : {"SINPERMISO", "NULO"})
            QTest::newRow(NombreFila(motor, login))
                << motor << QString::fromLatin1(login)
                << QStringList{u"Generar Nuevo Documentos | "_s + sin, u"Visualizar Documentos | "_s + sin,
                               u"Cancelación de Documentos | "_s + sin};
    }
}

// Each command asks PABONOS: 0 or NULL gets the message under its own
// title and does nothing.
void tst_FrmGridPagosClientes::permisos()
{
    QFETCH(QString, login);
    QFETCH(QStringList, mensajes);
    // The login decides the PABONOS value that each command checks.
    ModEstandar::UsuarioSesion = login;
    FrmGridPagosClientes *f = Abrir();
    QVERIFY(f);
    f->MSFGDocumentos->setCurrentCell(0, 0);
    // Nuevo, Visualizar and Cancelar run in turn. With permission they open the capture, pass
    // folio 1 to the hook and cancel the payment, each checked below.
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QTest::mouseClick(f->CmdVisualizar, Qt::LeftButton);
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    QStringList vistos;
    for (const auto &m : m_mensajes->mensajes())
        vistos << m.titulo + u" | "_s + m.texto;
    QCOMPARE(vistos, mensajes);
    const bool permitido = mensajes.isEmpty();
    QCOMPARE(ModVentanas::Abierta(u"frmPagosFactura"_s) != nullptr, permitido);
    QCOMPARE(m_vistos, permitido ? QList<qint32>{1} : QList<qint32>{});
    QCOMPARE(Valor(u"SELECT STATUS FROM PAGOS"_s).toString(), permitido ? u"C"_s : u"A"_s);
}

// Opened, it lists today's payment lines; "Buscar" with neither a name nor
// the dates asks for a customer; a customer picked lists its lines.
void tst_FrmGridPagosClientes::busqueda()
{
    FrmGridPagosClientes *f = Abrir();
    QVERIFY(f);
    // Each invoice of payment 1 is a line; the other customer's A-1 of S2 is not.
    QCOMPARE(Lista(f->MSFGDocumentos), (QStringList{u"1 A-1 "_s, u"1 A-2 "_s, u"1 B-1 "_s}));
    QCOMPARE(f->MSFGDocumentos->horizontalHeaderItem(4)->text(), u"ABONO"_s);
    // The ABONO column holds the payment's whole amount, 100 + 50 + 1000.5. Column 9 of B-1 holds
    // its balance, 1160 − 1000.5 = 159.50.
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 4), u"1,150.50"_s);
    QCOMPARE(Celda(f->MSFGDocumentos, 3, 9), u"159.50"_s);

    // With nothing picked and no dates, the search refuses with one message.
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Seleccione un cliente"_s});

    CajaCliente::De(f->txtNombreCliente)->Seleccionar(f->txtNombreCliente->findText(u"O'HARA"_s));
    QCOMPARE(f->IdCliente, OtroCliente());
    QCOMPARE(f->txtRFC->currentText(), u"OAHX800101AB1"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    // O'HARA has no payment: the grid keeps what it showed.
    QCOMPARE(Lista(f->MSFGDocumentos), (QStringList{u"1 A-1 "_s, u"1 A-2 "_s, u"1 B-1 "_s}));
    // The search for O'HARA finds nothing, yet it adds no second message.
    QCOMPARE(m_mensajes->textos().size(), 1);
}

// "Cancelar" on a row gives the payment's amounts back once and the list
// shows it cancelled; a second try is told apart.
void tst_FrmGridPagosClientes::cancelar()
{
    FrmGridPagosClientes *f = Abrir();
    QVERIFY(f);
    // Any line of the payment cancels the whole payment, so all three lines turn Cancelado.
    f->MSFGDocumentos->setCurrentCell(1, 0);
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos),
             (QStringList{u"1 A-1 Cancelado"_s, u"1 A-2 Cancelado"_s, u"1 B-1 Cancelado"_s}));
    // The balances are back at their totals, and the other customer's A-1 in S2 stays untouched at
    // 900.
    QCOMPARE(Saldo(u"S1"_s, u"A"_s, 1), u"100"_s);
    QCOMPARE(Saldo(u"S2"_s, u"B"_s, 1), u"1160"_s);
    QCOMPARE(Saldo(u"S2"_s, u"A"_s, 1), u"900"_s);
    // A first cancellation shows no message.
    QCOMPARE(m_mensajes->textos(), QStringList());
    f->MSFGDocumentos->setCurrentCell(0, 0);
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"El Abono 1 ya fué cancelado previamente..."_s});
    QCOMPARE(Saldo(u"S1"_s, u"A"_s, 1), u"100"_s);
}

// Each time its frame is activated the browser searches again: a payment
// made meanwhile at the capture is listed when the clerk comes back.
void tst_FrmGridPagosClientes::activacion()
{
    // The area is local. At the end the browser is taken out of it, so that destroying the area
    // does not delete the window that cleanup closes.
    QMdiArea area;
    FrmGridPagosClientes *f = Abrir();
    QVERIFY(f);
    QMdiSubWindow *marco = area.addSubWindow(f);
    QMdiSubWindow *otro = area.addSubWindow(new QWidget);
    area.show();
    marco->show();
    otro->show();
    // Another subwindow is made active first, so that activating the browser's frame later is a
    // real change.
    area.setActiveSubWindow(otro);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QCOMPARE(Lista(f->MSFGDocumentos).size(), 3);

    ErrorBD error;
    // Payment 2 puts 10 on B-1 only; the first invoice gets 0 and so no line. It is dated today at
    // 9:00 so that the search lists it.
    QCOMPARE(ModAbonos::GuardarPago(Pago(Cliente(), Listar(Cliente(), {u"0"_s, u"10"_s})), error), 2);
    QVERIFY(Ejecutar(u"UPDATE PAGOS SET FECHA = ? WHERE FOLIOPAG = 2"_s,
                     {QDateTime(QDate::currentDate(), QTime(9, 0))}));
    // Saving alone does not refresh the grid.
    QCOMPARE(Lista(f->MSFGDocumentos).size(), 3);
    area.setActiveSubWindow(marco);
    // QTRY waits for the activation event to reach the browser and for its search to run.
    QTRY_COMPARE(Lista(f->MSFGDocumentos),
                 (QStringList{u"1 A-1 "_s, u"1 A-2 "_s, u"1 B-1 "_s, u"2 B-1 "_s}));
    // The browser is unparented, so the area's destructor leaves it alive for cleanup.
    area.removeSubWindow(f);
    f->setParent(nullptr);
}

// The payment over three invoices of two series, as pdftotext reads its
// printout, against the reference (rewritten with KANTELO_REGENERAR).
void tst_FrmGridPagosClientes::impreso()
{
    // A fixed company name and payment date keep the printout equal to the stored reference.
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    QVERIFY(Ejecutar(u"UPDATE PAGOS SET FECHA = ?"_s, {QDateTime(QDate(2026, 3, 12), QTime(8, 30))}));
    arRepPagosAFacturas reporte(1);
    QVERIFY(reporte.Ejecutar());
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(u"pago.pdf"_s);
    QVERIFY(reporte.Pages());
    QVERIFY(Exportar::Pdf(*reporte.Pages(), pdf));
    QProcess texto;
    // -layout keeps the columns' positions, and "-" sends the text to standard output, which is
    // read below.
    texto.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(texto.waitForFinished(60000));
    QCOMPARE(texto.exitCode(), 0);
    const QByteArray obtenido = texto.readAllStandardOutput();
    QFile referencia(Referencia());
    // With the variable set, the reference is rewritten from this run before the comparison, which
    // then passes.
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QDir().mkpath(QFileInfo(referencia).absolutePath());
        QVERIFY(referencia.open(QIODevice::WriteOnly));
        referencia.write(obtenido);
        referencia.close();
    }
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(Referencia()));
    // Split into lines so that a mismatch shows the first line that differs.
    QCOMPARE(QString::fromUtf8(obtenido).split(u'\n'), QString::fromUtf8(referencia.readAll()).split(u'\n'));

    // A cancelled payment prints nothing.
    ErrorBD error;
    // Cancelled directly through ModAbonos; the report then finds no rows for folio 1.
    QCOMPARE(int(ModAbonos::CancelarAbono(1, error)), int(ModAbonos::Cancelacion::Cancelado));
    arRepPagosAFacturas cancelado(1);
    QVERIFY(cancelado.Ejecutar());
    QCOMPARE(cancelado.Registros(), 0);
}

// A payment of the largest amount the words are written for prints them
// whole, on two lines, with what follows them below.
void tst_FrmGridPagosClientes::letraEntera()
{
    // Only B-1's line keeps an amount, so the payment totals 999999999.99.
    QVERIFY(Ejecutar(u"UPDATE DETPAGOS SET TOTAL = 0"_s));
    QVERIFY(Ejecutar(u"UPDATE DETPAGOS SET TOTAL = ? WHERE SERIE = 'B'"_s,
                     {QVariant::fromValue(Decimal::Leer(u"999999999.99"_s))}));
    arRepPagosAFacturas reporte(1);
    QVERIFY(reporte.Ejecutar() && reporte.Pages());
    QCOMPARE(
        reporte.lblLetra->Caption,
        u"( NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
        u"PESOS 99/100 M.N.)"_s);
    const Documento &documento = *reporte.Pages();
    const QList<TextoImpreso::Palabra> palabras = TextoImpreso::Palabras(documento);
    // Under the comment above, an empty result from Entero for lblLetra is the pass for its words
    // printing whole.
    QCOMPARE(TextoImpreso::Entero(documento, palabras, u"lblLetra"_s), QString());
    // The words printed below the label must include the fields that follow it.
    const QStringList debajo = TextoImpreso::Debajo(documento, palabras, u"lblLetra"_s);
    QVERIFY2(debajo.contains(u"Observaciones:"_s) && debajo.contains(u"Pago:"_s),
             qPrintable(debajo.join(u' ')));
}

#include "tst_FrmGridPagosClientes.moc"
