/*
 * Tests the counter sale window together with the checkout window it opens, on each database
 * engine. init prepares the sale fixture and adds a ticket printer row. It then creates message
 * and printer recorders and registers the counter windows. A test fills a sale by calling
 * LlenarTabla or by typing, opens the checkout with Cobrar, the CmdCobrar button or F12, enters
 * the payment and records it. It then compares the recorded messages, the print jobs, the stored
 * TICKET and DETTICKET values and the emptied sale. cleanup deletes any checkout left open and
 * resets the shared ModEstandar::PartidasMostrador and ModVentaMostrador::ImprimirTicket, so the
 * next row starts with an empty sale.
 */
#include "BaseDePrueba.h"
#include "DatosVentanaMostrador.h"
#include "FabricaLineas.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/RegistroMostrador.h"
#include "sales/pos/frmCobrarTicket.h"
#include "sales/pos/frmVentaMostrador.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The sale and its checkout as the program registers them: F12 hands the
// sale to the checkout, and a committed charge empties that sale.
class tst_CobroVentaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cobroDeLaVenta_data() { AgregarMotores(); }
    void cobroDeLaVenta();
    void cobroConElTeclado_data() { AgregarMotores(); }
    void cobroConElTeclado();
    void totalComoSeVe_data();
    void totalComoSeVe();
    void clienteAlCobrar_data();
    void clienteAlCobrar();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<ImpresoraGrabadora> m_impresora;
};
KANTELO_PRUEBA(tst_CobroVentaMostrador)

void tst_CobroVentaMostrador::init()
{
    QFETCH(QString, motor);
    // PostgreSQL rows are skipped with the reason from BaseDePrueba when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    // The TICKETS entry gives the checkout a ticket printer. cobroDeLaVenta expects exactly one
    // recorded job after a charge.
    QVERIFY(Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES ('TICKETS', '')"_s));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresora = std::make_unique<ImpresoraGrabadora>();
    RegistroMostrador::RegistrarVentanas();
}

void tst_CobroVentaMostrador::cleanup()
{
    // Abierta returns the open checkout or null, and deleting null does nothing.
    delete ModVentanas::Abierta(u"frmCobrarTicket"_s);
    // These globals outlive each window, so a line count or print hook left over from one row
    // would leak into the next.
    ModEstandar::PartidasMostrador = 0;
    ModVentaMostrador::ImprimirTicket = nullptr;
    m_impresora.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_CobroVentaMostrador::cobroDeLaVenta()
{
    auto venta = std::make_unique<frmVentaMostrador>();
    // One line of article A1, which the global line count confirms.
    venta->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    // The checkout takes branch S1 and warehouse 1 from the sale that opened it.
    venta->Cobrar();

    auto *cobro = qobject_cast<frmCobrarTicket *>(ModVentanas::Abierta(u"frmCobrarTicket"_s));
    QVERIFY(cobro);
    QVERIFY(cobro->isVisible());
    QCOMPARE(cobro->sucursal, u"S1"_s);
    QCOMPARE(cobro->almacen, 1);
    QVERIFY(cobro->TdbImporte->Valor() > Decimal());

    // The payment exactly equals the amount due.
    cobro->TdbPago1->setValor(cobro->TdbImporte->Valor());
    // Messages are cleared so that only the charge's "Ticket: 1 Generado" is compared.
    m_mensajes->limpiar();
    QTest::mouseClick(cobro->CmdCobrarYVisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    QCOMPARE(Valor(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO = 1"_s).toInt(), 1);
    // The stored ticket went to the ticket printer.
    QCOMPARE(m_impresora->trabajos.size(), 1);
    QVERIFY(m_impresora->trabajos.constFirst().trabajo.lineas.contains(u"RECIBO DE CAJA: 1"_s));
    // The sale that opened the checkout is the one emptied.
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    // The sale grid's first cell is empty after the charge, as well as the line count being 0.
    QCOMPARE(ModMSFlexGrid::Celda(venta->MSFGMostrador, 1, 0), QString());
}

// The cashier's way through the checkout, keys only: F12 from the sale, the
// amount received typed into the cash box the checkout opens on, Enter
// shows the change and carries the cashier to the command, Enter records.
void tst_CobroVentaMostrador::cobroConElTeclado()
{
    auto venta = std::make_unique<frmVentaMostrador>();
    // The window must be shown and active so that typed keys reach the focused widget.
    venta->show();
    QApplication::setActiveWindow(venta.get());
    QVERIFY(QTest::qWaitForWindowActive(venta.get()));
    venta->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    venta->MSFGMostrador->setFocus();
    QTRY_VERIFY(venta->MSFGMostrador->hasFocus());
    PulsarEnFoco(Qt::Key_F12);

    // QPointer becomes null if the checkout is destroyed, so a later QVERIFY(cobro) catches that.
    QPointer<frmCobrarTicket> cobro =
        qobject_cast<frmCobrarTicket *>(ModVentanas::Abierta(u"frmCobrarTicket"_s));
    QVERIFY(cobro);
    QVERIFY(QTest::qWaitForWindowActive(cobro));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cobro->TdbPago1));
    const Decimal total = cobro->TdbImporte->Valor();
    // The total must be below 200 so the typed 200 leaves positive change.
    QVERIFY(total > Decimal() && total < Decimal(200));
    TeclearEnFoco(u"200"_s);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(cobro->TdbPago1->Valor(), Decimal(200));
    QCOMPARE(cobro->TdbCambio->Valor(), Decimal(200) - total);
    // The change box shows a dollar sign and two decimals, for example "$" followed by 200 minus
    // the total at scale 2.
    QCOMPARE(cobro->TdbCambio->text(), u"$"_s + (Decimal(200) - total).ConEscala(2).Texto());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cobro->CmdCobrarYVisualizar));

    m_mensajes->limpiar();
    // The first Enter moved focus to the command, so this second Enter records the ticket.
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    const auto guardado = [](const char *columna) {
        // Stored amounts are read at four decimals and compared as Decimal.
        return ModEstandar::LeerImporte(
            Valor(u"SELECT "_s + QString::fromLatin1(columna) + u" FROM TICKET WHERE FOLIO = 1"_s), 4);
    };
    QCOMPARE(guardado("PAGO1"), Decimal(200));
    QCOMPARE(guardado("IMPORTE"), total);
    QCOMPARE(guardado("CAMBIO"), Decimal(200) - total);
}

// Weighed goods at 10.03 the kilo, with and without VAT: the line's amount
// keeps four decimals, ending in .xx38 (the total rounds down) or .xx62 (up).
// The total the sale and the checkout show is what the clerk is asked
// for, what the payment is compared with and what the ticket stores, and so
// is the change shown.
void tst_CobroVentaMostrador::totalComoSeVe_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("cambio");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // 1.25375 → 1.2538
        QTest::newRow(NombreFila(motor, "1.2538 sin IVA, pago exacto"))
            << motor << u"K0"_s << u"0.125"_s << u"1.25"_s << u"1.25"_s << u"0"_s;
        QTest::newRow(NombreFila(motor, "1.2538 sin IVA, pago de 2"))
            << motor << u"K0"_s << u"0.125"_s << u"2"_s << u"1.25"_s << u"0.75"_s;
        // 2.056115 → 2.0562
        QTest::newRow(NombreFila(motor, "2.0562 sin IVA"))
            << motor << u"K0"_s << u"0.205"_s << u"2.06"_s << u"2.06"_s << u"0"_s;
        // 1.2538 + 0.20
        QTest::newRow(NombreFila(motor, "1.4538 con IVA"))
            << motor << u"K16"_s << u"0.125"_s << u"1.45"_s << u"1.45"_s << u"0"_s;
        // 5.4062 + 0.86
        QTest::newRow(NombreFila(motor, "6.2662 con IVA"))
            << motor << u"K16"_s << u"0.539"_s << u"10"_s << u"6.27"_s << u"3.73"_s;
    }
}

void tst_CobroVentaMostrador::totalComoSeVe()
{
    QFETCH(QString, articulo);
    QFETCH(QString, cantidad);
    QFETCH(QString, pago);
    QFETCH(QString, total);
    QFETCH(QString, cambio);
    // Both articles are created in every row: K0 with no VAT and K16 with 16 %. Each is priced
    // 10.03 in all six price lists and given 100 in stock in warehouse 1.
    for (const bool conIva : {false, true}) {
        DatosArticuloLinea kilo;
        kilo.codigo = conIva ? u"K16"_s : u"K0"_s;
        kilo.descripcion = u"QUESO A GRANEL"_s;
        kilo.unidad = u"KG"_s;
        kilo.precios = {u"10.03"_s, u"10.03"_s, u"10.03"_s, u"10.03"_s, u"10.03"_s, u"10.03"_s};
        kilo.pgravado = conIva ? u"16"_s : u"0"_s;
        kilo.conIva = conIva;
        QVERIFY(crearArticuloLinea(kilo) > 0);
        QVERIFY(Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                         u"VALUES ('1', ?, 0, 100, 0)"_s,
                         {kilo.codigo}));
    }
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'M' WHERE ARTICULO IN ('K0', 'K16')"_s));

    auto venta = std::make_unique<frmVentaMostrador>();
    venta->LlenarTabla(articulo);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    // The kilos typed into the line's quantity box.
    venta->MSFGMostrador->setCurrentCell(0, ModMSFlexGrid::ColMostrador::Cantidad);
    QTest::keyClick(venta->MSFGMostrador, cantidad.at(0).toLatin1());
    QVERIFY(!venta->TDBNumber1->isHidden());
    venta->TDBNumber1->setText(cantidad);
    QTest::keyClick(venta->TDBNumber1, Qt::Key_Return);
    QCOMPARE(ModEstandar::ArregloMostrador.at(0).cantidad, Decimal::Leer(cantidad));
    // The sale shows the rounded total, for example 6.27 for the 6.2662 line with VAT.
    QCOMPARE(venta->TdbTotal->Valor(), Decimal::Leer(total));

    QTest::mouseClick(venta->CmdCobrar, Qt::LeftButton);
    QPointer<frmCobrarTicket> cobro =
        qobject_cast<frmCobrarTicket *>(ModVentanas::Abierta(u"frmCobrarTicket"_s));
    QVERIFY(cobro);
    QCOMPARE(cobro->TdbImporte->Valor(), Decimal::Leer(total));
    // The payment box is cleared so the typed payment replaces whatever it held.
    cobro->TdbPago1->clear();
    QTest::keyClicks(cobro->TdbPago1, pago);
    m_mensajes->limpiar();
    QTest::mouseClick(cobro->CmdCobrarYVisualizar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    // The checkout must still exist after charging, since its shown total and change are read
    // next.
    QVERIFY(cobro);
    QCOMPARE(cobro->TdbImporte->Valor(), Decimal::Leer(total));
    QCOMPARE(cobro->TdbCambio->Valor(), Decimal::Leer(cambio));
    const auto guardado = [](const char *columna) {
        return ModEstandar::LeerImporte(
            Valor(u"SELECT "_s + QString::fromLatin1(columna) + u" FROM TICKET WHERE FOLIO = 1"_s), 4);
    };
    // The stored values equal what the checkout shows, not the four-decimal line amounts.
    QCOMPARE(guardado("IMPORTE"), cobro->TdbImporte->Valor());
    QCOMPARE(guardado("CAMBIO"), cobro->TdbCambio->Valor());
    QCOMPARE(guardado("PAGO1"), Decimal::Leer(pago));
    // The line itself keeps what was weighed.
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT IMPORTE FROM DETTICKET WHERE FOLIO = 1"_s), 4),
             (Decimal::Leer(cantidad) * Decimal::Leer(u"10.03"_s)).Redondear(4));
}

void tst_CobroVentaMostrador::clienteAlCobrar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("nombre");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "otro cliente")) << motor << u"FERRETERIA LA LLAVE"_s;
        QTest::newRow(NombreFila(motor, "nombre de nadie")) << motor << u"NADIE"_s;
    }
}

// A customer looked up and a line added, then another name typed over his
// and F12 pressed at once: the charge is the customer's the box names.
// Another customer's whole name is that customer's checkout and ticket; a
// name of nobody is refused by the box, and the sale is not charged to the
// customer looked up before, at that F12 or at the next one.
void tst_CobroVentaMostrador::clienteAlCobrar()
{
    QFETCH(QString, nombre);
    // There are two customers: the one looked up first and the one whose name may be typed over
    // it.
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, TIPOPRECIO, DIRECCION"_s,
                          {{u"ABARROTES EL SOL"_s, u"AES020202CD2"_s, 1, u"Calle 1"_s},
                           {u"FERRETERIA LA LLAVE"_s, u"FLL030303CC3"_s, 1, u"Calle 2"_s}}));
    auto venta = std::make_unique<frmVentaMostrador>();
    venta->show();
    QApplication::setActiveWindow(venta.get());
    QVERIFY(QTest::qWaitForWindowActive(venta.get()));
    QComboBox *caja = venta->txtNombreCliente;
    TeclearEncimaDeLista(caja, u"ABARROTES EL SOL"_s);
    PulsarEnFoco(Qt::Key_Return);
    // Return in the box selects the first customer before any line is added.
    QCOMPARE(venta->IdCliente(), DatosVentanaMostrador::Cliente(u"ABARROTES EL SOL"_s));
    ClicPorLaVentana(venta->txtArticulo);
    TeclearEnFoco(u"A1"_s);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);

    // The new name is typed over the box, and F12 is pressed with no further step.
    TeclearEncimaDeLista(caja, nombre);
    QCOMPARE(caja->currentText(), nombre);
    m_mensajes->limpiar();
    PulsarEnFoco(Qt::Key_F12);
    // Cliente gives 0 for a name with no customer, which selects the refused branch.
    const qint32 cliente = DatosVentanaMostrador::Cliente(nombre);
    QPointer<frmCobrarTicket> cobro =
        qobject_cast<frmCobrarTicket *>(ModVentanas::Abierta(u"frmCobrarTicket"_s));
    if (cliente == 0) {
        // On a refused name the checkout never opens, and focus goes back to the name box.
        QCOMPARE(m_mensajes->textos(), QStringList{u"Seleccione un cliente válido"_s});
        QVERIFY(!cobro);
        QTRY_COMPARE(QApplication::focusWidget(), caja);
        // The box's refusal stands: F12 again meets it again.
        m_mensajes->limpiar();
        PulsarEnFoco(Qt::Key_F12);
        QCOMPARE(m_mensajes->textos(), QStringList{u"Seleccione un cliente válido"_s});
        QVERIFY(!ModVentanas::Abierta(u"frmCobrarTicket"_s));
        QTRY_COMPARE(QApplication::focusWidget(), caja);
        // The line stays in the sale and no ticket is stored.
        QCOMPARE(ModEstandar::PartidasMostrador, 1);
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 0);
        return;
    }
    // An accepted name opens the checkout with no message, and the checkout carries that
    // customer's id.
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QVERIFY(cobro);
    QCOMPARE(cobro->IdCte, cliente);
    QVERIFY(QTest::qWaitForWindowActive(cobro));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cobro->TdbPago1));
    TeclearEnFoco(u"200"_s);
    // The first Enter shows the change and moves to the command. The second records the ticket.
    PulsarEnFoco(Qt::Key_Return);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(m_mensajes->textos(), QStringList{u"Ticket: 1 Generado"_s});
    // IDCLIENTE is read back as trimmed text and compared with the decimal form of the customer's
    // id.
    QCOMPARE(Valor(u"SELECT IDCLIENTE FROM TICKET WHERE FOLIO = 1"_s).toString().trimmed(),
             QString::number(cliente));
}

#include "tst_CobroVentaMostrador.moc"
