/*
 * Drives the customer-payment capture and its charge dialog end to end against a test database,
 * once per database engine and form of payment. init prepares the base with one 1000.00 invoice
 * for the customer in branch S1, plus the cash and payment registrations. The test then picks the
 * customer, types an amount and presses the charge button. It fills the dialog and charges, then
 * checks the row in PAGOS, the invoice balance and the emptied capture. cleanup closes both
 * windows before the base is cleaned.
 */
#include "BaseDePrueba.h"
#include "DatosAbonos.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/ui/CajaCliente.h"
#include "doclines/GridDocumento.h"
#include "sales/cash/RegistroAbonos.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/cash/frmPagarTicket.h"
#include "sales/cash/frmPagosFactura.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DatosAbonos;

namespace {

const QString Captura = u"frmPagosFactura"_s;
const QString Dialogo = u"frmPagarTicket"_s;

} // namespace

// The payment capture and its charge as the program wires them: F12 hands
// the rows to the payment dialog, whose registration stores the payment
// and empties the capture.
class tst_CobroAbono : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cobroRegistrado_data();
    void cobroRegistrado();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_CobroAbono)

void tst_CobroAbono::init()
{
    // The engine comes from the data row; pg rows are skipped, not failed, where no PostgreSQL
    // server is reachable.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(Preparar(m_base, motor));
    QVERIFY(crearFactura(Cliente(), u"S1"_s, u"F"_s, 1, u"1000"_s, u"1000"_s,
                         QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    // As the program registers them (the cleanup takes them away).
    RegistrarCaja();
    RegistrarAbonos();
    // Created after the setup so that only messages raised during the test are recorded; cleanup
    // resets it before the base is cleaned.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_CobroAbono::cleanup()
{
    // The windows close first, while the database they read is still there.
    CerrarYQuitar({Dialogo, Captura});
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_CobroAbono::cobroRegistrado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<QString>("guardada"); // PAGOS.FORMAPAGO
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Cash with no bank or account is stored as the form followed by two blanks. Those are the
        // separators that join form, bank and account in the other rows, such as "TARJETA BANORTE
        // 4321".
        QTest::newRow(NombreFila(motor, "efectivo"))
            << motor << u"EFECTIVO"_s << QString() << QString() << u"EFECTIVO  "_s;
        QTest::newRow(NombreFila(motor, "tarjeta"))
            << motor << u"TARJETA"_s << u"BANORTE"_s << u"4321"_s << u"TARJETA BANORTE 4321"_s;
        QTest::newRow(NombreFila(motor, "cheque"))
            << motor << u"CHEQUE"_s << u"BANAMEX"_s << u"777"_s << u"CHEQUE BANAMEX 777"_s;
    }
}

// The payment form, bank and account typed key by key, as the clerk types
// them, are stored as typed.
void tst_CobroAbono::cobroRegistrado()
{
    QFETCH(QString, forma);
    QFETCH(QString, banco);
    QFETCH(QString, cuenta);
    QFETCH(QString, guardada);
    auto *f = qobject_cast<frmPagosFactura *>(ModVentanas::Mostrar(Captura));
    QVERIFY(f);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    CajaCliente::De(f->txtNombreCliente)->Seleccionar(f->txtNombreCliente->findText(u"JUAN PEREZ"_s));
    QTest::mouseClick(f->cmdBuscar, Qt::LeftButton);
    // Column 4 of the first listed invoice takes the amount. The "2" typed there and the "50.25"
    // typed in TDBNumber1 make 250.25, as the total check shows.
    f->MSFGPagos->setCurrentCell(0, 4);
    QTest::keyClicks(f->MSFGPagos, u"2"_s);
    QTest::keyClicks(f->TDBNumber1, u"50.25"_s);
    QTest::keyClick(f->TDBNumber1, Qt::Key_Return);
    QCOMPARE(f->TdbTotal->Valor(), Decimal::Leer(u"250.25"_s));
    QTest::mouseClick(f->CmdCobrar, Qt::LeftButton);

    // Abierta finds the dialog that the charge button opened instead of showing a new one. The
    // checks confirm that the amount, customer and branch were handed over.
    auto *pagar = qobject_cast<frmPagarTicket *>(ModVentanas::Abierta(Dialogo));
    QVERIFY(pagar);
    QCOMPARE(pagar->TdbImporte->Valor(), Decimal::Leer(u"250.25"_s));
    QCOMPARE(pagar->CLIENTE, Cliente());
    QCOMPARE(pagar->sucursal, u"S1"_s);
    pagar->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pagar));
    // With the focus on the form combo, TeclearEnFoco types as the clerk would, and Tab moves from
    // bank to account.
    pagar->Combo1->setFocus();
    TeclearEnFoco(forma);
    if (!banco.isEmpty()) {
        TeclearEnFoco(banco);
        PulsarEnFoco(Qt::Key_Tab);
        TeclearEnFoco(cuenta);
    }
    // 300 tendered covers the 250.25 charged; the stored IMPORTE is the amount charged, not the
    // amount tendered.
    pagar->TdbPago1->setValor(Decimal(300));
    // Messages raised before the charge are dropped, so that only the charge's own would remain.
    m_mensajes->limpiar();
    pagar->CmdCobrarEImprimir_Click();

    QCOMPARE(Valor(u"SELECT COUNT(*) FROM PAGOS"_s).toInt(), 1);
    QCOMPARE(Decimal::Leer(Valor(u"SELECT IMPORTE FROM PAGOS"_s).toString()), Decimal::Leer(u"250.25"_s));
    QCOMPARE(Valor(u"SELECT FORMAPAGO FROM PAGOS"_s).toString(), guardada);
    // 1000 − 250.25 = 749.75 is left on invoice folio 1.
    QCOMPARE(Decimal::Leer(Valor(u"SELECT SALDO FROM FACTURAS WHERE FOLIO = 1"_s).toString()),
             Decimal::Leer(u"749.75"_s));
    // The capture that opened the dialog is emptied for the next payment.
    QCOMPARE(f->TdbTotal->Valor(), Decimal());
}

#include "tst_CobroAbono.moc"
