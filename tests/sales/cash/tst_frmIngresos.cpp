/*
 * Drives the income window through its controls against a test base that init prepares for each
 * engine, with message and print recorders that let each row check what was shown, stored and
 * printed. Every slot opens the window through ModVentanas, works its controls, then reads the
 * ticket tables back by SQL. cleanup closes both windows and drops the recorders before clearing
 * the base, so rows share no state. init fetches "motor" for every row, so each data function
 * supplies that column, either itself or through AgregarMotores.
 */
#include "BaseDePrueba.h"
#include "DatosCaja.h"
#include "FallaPrueba.h"
#include "ImpresoraGrabadora.h"
#include "MarcaAlLado.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/cash/frmIngresos.h"
#include "sales/pos/EstadoMostrador.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosCaja;

// The income window driven by its controls: what it loads of the user, the
// income stored, printed after the commit and reported, and a failed save
// that stores and prints nothing and keeps the amount as typed.
class tst_frmIngresos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void carga_data();
    void carga();
    void registrar_data() { AgregarMotores(); }
    void registrar();
    void registrarTecleado_data() { AgregarMotores(); }
    void registrarTecleado();
    void registroFallido_data() { AgregarMotores(); }
    void registroFallido();
    void ingresoNoPositivo_data();
    void ingresoNoPositivo();
    void otraSubventana_data();
    void otraSubventana();

private:
    frmIngresos *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<ImpresoraGrabadora> m_impresora;
};
KANTELO_PRUEBA(tst_frmIngresos)

void tst_frmIngresos::init()
{
    // The engine named by the row picks the base that PREPARAR_CAJA builds; a data table without a
    // "motor" column would fail here before the test body runs.
    QFETCH(QString, motor);
    PREPARAR_CAJA(m_base, motor);
    RegistrarCaja();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresora = std::make_unique<ImpresoraGrabadora>();
    // Only the ticket printer counts as installed, and registrar checks that its single print job
    // went to that printer.
    m_impresora->instaladas = {ImpresoraTickets};
}

void tst_frmIngresos::cleanup()
{
    // Both window names are closed, frmPagarTicket included, before the recorders go and the base
    // is cleared, so the next row opens new windows over a clean base.
    CerrarYQuitar({u"frmIngresos"_s, u"frmPagarTicket"_s});
    m_impresora.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

frmIngresos *tst_frmIngresos::Abrir()
{
    // Null when the shown window is not an frmIngresos; each caller stops on that with QVERIFY.
    return qobject_cast<frmIngresos *>(ModVentanas::Mostrar(u"frmIngresos"_s));
}

void tst_frmIngresos::carga_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<int>("almacen");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<bool>("abierta");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Three rows per engine: a cashier with branch S1 and warehouse 1 gets no warning; a user
        // with warehouse 9 but no branch is warned and the window stays open; an unknown user is
        // warned about both, and the window closes.
        QTest::newRow(NombreFila(m, "cajero")) << m << u"CAJERO"_s << u"S1"_s << 1 << QStringList() << true;
        QTest::newRow(NombreFila(m, "almacén sin sucursal"))
            << m << u"SINALMACEN"_s << QString() << 9
            << QStringList{u"Kantelo | No tiene asignado una Sucursal"_s} << true;
        QTest::newRow(NombreFila(m, "sin usuario"))
            << m << u"NADIE"_s << QString() << 0
            << QStringList{u"Kantelo | No tiene asignado una Sucursal ni almacen"_s} << false;
    }
}

void tst_frmIngresos::carga()
{
    QFETCH(QString, login);
    QFETCH(QString, sucursal);
    QFETCH(int, almacen);
    QFETCH(QStringList, mensajes);
    QFETCH(bool, abierta);
    // The session user is set before opening, so the window's loading reads this login.
    ModEstandar::UsuarioSesion = login;
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    QCOMPARE(ingresos->lbltitulos->text(), u"Módulo Ingresos"_s);
    QCOMPARE(ingresos->txtPago4->text(), u"Saldo Inicial:"_s);
    QCOMPARE(ingresos->CmdCobrarYVisualizar->text(), u"&Registrar"_s);
    QCOMPARE(ingresos->sucursal, sucursal);
    QCOMPARE(ingresos->almacen, almacen);
    QCOMPARE(ingresos->IdCte, 1);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion), mensajes);
    if (abierta) {
        // The date label reads day, Spanish month name, year, joined by hyphens; month() - 1
        // indexes the table, so the 5th of month 3 gives "05-marzo-" followed by the year.
        static const char *const meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                            "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
        const QDate hoy = QDate::currentDate();
        QCOMPARE(ingresos->lblFecha->text(), hoy.toString(u"dd"_s) + u'-' +
                                                 QString::fromLatin1(meses[hoy.month() - 1]) + u'-' +
                                                 hoy.toString(u"yyyy"_s));
    }
    // QTRY waits for a close that may come after opening; isNull also covers a window that was
    // deleted. Only the unknown-user row must end hidden.
    QTRY_COMPARE(ingresos.isNull() || !ingresos->isVisible(), !abierta);
}

void tst_frmIngresos::registrar()
{
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    // The apostrophe checks that the text reaches DESCPAGO4 unchanged, as the SELECT below
    // expects.
    ingresos->txtPago4->setText(u"O'Brien"_s);
    ingresos->TdbPago4->setValor(Decimal(500));
    QTest::mouseClick(ingresos->CmdCobrarYVisualizar, Qt::LeftButton);

    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 7 Generado"_s});
    QCOMPARE(Textos(u"SELECT DESCPAGO4 || '|' || SUCURSAL || '|' || ALMACEN FROM TICKET WHERE FOLIO = 7"_s),
             QStringList{u"O'Brien|S1|1"_s});
    // The income of 500 is stored as a negative amount.
    QCOMPARE(Importe(u"SELECT IMPORTE FROM TICKET WHERE FOLIO = 7"_s), Decimal(-500));
    // Printed once, after the commit, on the ticket printer.
    QCOMPARE(m_impresora->trabajos.size(), 1);
    QCOMPARE(m_impresora->trabajos.first().impresora, ImpresoraTickets);
    QVERIFY(m_impresora->trabajos.first().trabajo.lineas.contains(u"RECIBO DE CAJA: 7"_s));
    // The flag is set after a save; registroFallido and ingresoNoPositivo check that it stays
    // unset.
    QVERIFY(ModEstandar::TicketCobrado);
    QTRY_VERIFY(ingresos.isNull() || !ingresos->isVisible());
}

// The cashier meets the window with the focus in the amount showing zero:
// a click into it and "100" make an income of 100, stored negated.
void tst_frmIngresos::registrarTecleado()
{
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    // The window is waited on until active, so the real clicks and keys below reach it.
    QVERIFY(QTest::qWaitForWindowActive(ingresos->window()));
    QTRY_COMPARE(QApplication::focusWidget(), ingresos->TdbPago4);
    ClicPorLaVentana(ingresos->TdbPago4);
    TeclearEnFoco(u"100"_s);
    ClicPorLaVentana(ingresos->CmdCobrarYVisualizar);

    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 7 Generado"_s});
    QCOMPARE(Importe(u"SELECT IMPORTE FROM TICKET WHERE FOLIO = 7"_s), Decimal(-100));
    QCOMPARE(Importe(u"SELECT PAGO4 FROM TICKET WHERE FOLIO = 7"_s), Decimal(-100));
    QTRY_VERIFY(ingresos.isNull() || !ingresos->isVisible());
}

void tst_frmIngresos::registroFallido()
{
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    ingresos->TdbPago4->setValor(Decimal(500));
    // Inserts into DETTICKET fail while this is set; it is removed right after the click so the
    // retry below can save.
    QVERIFY(FallarEnTabla(u"DETTICKET"_s, u"INSERT"_s));
    QTest::mouseClick(ingresos->CmdCobrarYVisualizar, Qt::LeftButton);
    QVERIFY(QuitarFallaEnTabla(u"DETTICKET"_s));

    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QVERIFY2(m_mensajes->mensajes().first().texto.contains(u"falla de prueba"_s),
             qPrintable(m_mensajes->mensajes().first().texto));
    QCOMPARE(m_mensajes->mensajes().first().icono, Mensajes::Icono::Critico);
    // No ticket above folio 6 and a VTA- folio still at 40 show that the whole save was undone,
    // counter included.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO > 6"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'"_s), 40);
    QVERIFY(m_impresora->trabajos.isEmpty());
    QVERIFY(!ModEstandar::TicketCobrado);
    // The amount as typed, for another try, which stores +500 as -500.
    QVERIFY(ingresos && ingresos->isVisible());
    QCOMPARE(ingresos->TdbPago4->Valor(), Decimal(500));
    // Cleared so the retry's check sees only its own message.
    m_mensajes->limpiar();
    QTest::mouseClick(ingresos->CmdCobrarYVisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 7 Generado"_s});
    QCOMPARE(Importe(u"SELECT PAGO4 FROM TICKET WHERE FOLIO = 7"_s), Decimal(-500));
}

void tst_frmIngresos::ingresoNoPositivo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "-500")) << m << u"-500"_s;
        QTest::newRow(NombreFila(m, "cero")) << m << u"0"_s;
    }
}

// An amount of nothing or below it is refused with the window's words; the
// window stays open with the amount as typed, and nothing is stored or
// printed.
void tst_frmIngresos::ingresoNoPositivo()
{
    QFETCH(QString, tecleado);
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    // Cleared first so keyClicks types the whole amount and does not add to what the box showed.
    ingresos->TdbPago4->clear();
    QTest::keyClicks(ingresos->TdbPago4, tecleado);
    QTest::mouseClick(ingresos->CmdCobrarYVisualizar, Qt::LeftButton);

    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El Ingreso a la Caja debe ser mayor a $0.00"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO > 6"_s), 0);
    // MOVTOS stays empty as well, so no movement was recorded for the refused income.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    QVERIFY(m_impresora->trabajos.isEmpty());
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(ingresos && ingresos->isVisible());
    // Decimal::Leer reads the typed text the same way, so "-500" and "0" stay in the box as typed.
    QCOMPARE(ingresos->TdbPago4->Valor(), Decimal::Leer(tecleado));
}

void tst_frmIngresos::otraSubventana_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("importe");  // typed over the amount; none deletes it
    QTest::addColumn<QString>("alVolver"); // what the command says once the clerk is back
    for (const QString &m : BaseDePrueba::Motores()) {
        // "100" records folio 7; the empty row types a lone backspace, leaving no amount, so Enter
        // is refused.
        QTest::newRow(NombreFila(m, "100")) << m << u"100"_s << u"Ticket: 7 Generado"_s;
        QTest::newRow(NombreFila(m, "sin importe"))
            << m << QString() << u"El Ingreso a la Caja debe ser mayor a $0.00"_s;
    }
}

// The amount typed, the clerk clicks into a brand editor beside the income
// and files a brand there: his keys and its Aceptar are the brand's, and
// the income records nothing, says nothing and keeps its amount. Back in
// the income, the amount left by Tab leads to "&Registrar" as always, and
// Enter there records the income or refuses it.
void tst_frmIngresos::otraSubventana()
{
    QFETCH(QString, importe);
    QFETCH(QString, alVolver);
    MarcaAlLado marca;
    QPointer<frmIngresos> ingresos = Abrir();
    QVERIFY(ingresos);
    QVERIFY(marca.Abrir(ingresos));
    QTRY_COMPARE(QApplication::focusWidget(), ingresos->TdbPago4);
    ClicPorLaVentana(ingresos->TdbPago4);
    // Ctrl+A selects what the box holds, so the typing replaces it or, with a lone backspace,
    // deletes it.
    QTest::keyClick(ingresos->TdbPago4, Qt::Key_A, Qt::ControlModifier);
    TeclearConBorrado(ingresos->TdbPago4, importe.isEmpty() ? u"\b"_s : importe);
    // Counts rows in the four tables as "TABLE n", so comparing the lists shows any row that the
    // brand save or the income added.
    const auto cuentas = [] {
        QStringList c;
        for (const QString &tabla : {u"TICKET"_s, u"DETTICKET"_s, u"MOVTOS"_s, u"DETAMOVTOS"_s})
            c << tabla + u' ' + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
        return c;
    };
    const QStringList antes = cuentas();

    // The brand is filed in the editor opened beside the window; the checks that follow show that
    // the income saw none of it.
    marca.Capturar(u"MARCA T48"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
    QCOMPARE(MarcaAlLado::Guardadas(u"MARCA T48"_s), 1);
    QCOMPARE(cuentas(), antes);
    QVERIFY(m_impresora->trabajos.isEmpty());
    QVERIFY(!ModEstandar::TicketCobrado);
    QVERIFY(ingresos && ingresos->isVisible());
    // The box is empty only in the backspace row.
    QCOMPARE(ingresos->TdbPago4->Vacia(), importe.isEmpty());
    QCOMPARE(ingresos->TdbPago4->Valor(), Decimal::Leer(importe));

    // The editor closed, the income is the active window again.
    QVERIFY(marca.Cerrado());
    QTRY_COMPARE(QApplication::focusWidget(), ingresos->TdbPago4);
    m_mensajes->limpiar();
    // Tab from the amount must reach the command, and Return there presses it.
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ingresos->CmdCobrarYVisualizar);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(m_mensajes->textos(), QStringList{alVolver});
    // With 100 typed, folio 7 stores -100; when refused, the table counts are unchanged.
    if (!importe.isEmpty())
        QCOMPARE(Importe(u"SELECT IMPORTE FROM TICKET WHERE FOLIO = 7"_s), Decimal(-100));
    else
        QCOMPARE(cuentas(), antes);
}

#include "tst_frmIngresos.moc"
