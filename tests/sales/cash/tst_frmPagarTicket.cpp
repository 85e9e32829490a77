#include "BaseDePrueba.h"
#include "DatosCaja.h"
#include "MarcaAlLado.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Transaccion.h"
#include "core/shell/ModVentanas.h"
#include "sales/cash/RegistroCaja.h"
#include "sales/cash/frmPagarTicket.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The control that has the focus, an editable combo's own box counting as
// the combo.
QString Foco()
{
    const QWidget *foco = QApplication::focusWidget();
    if (!foco)
        return {};
    if (qobject_cast<const QComboBox *>(foco->parentWidget()))
        foco = foco->parentWidget();
    return foco->objectName();
}

} // namespace

// The payment dialog driven by its controls: the payment form's captions
// and focus, the check against the total, and what it hands the opener's
// save: the payment's form and currency, and what it does after a commit,
// a refusal and a failure.
class tst_frmPagarTicket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void formaDePago_data();
    void formaDePago();
    void cobro_data();
    void cobro();
    void folio_data() { AgregarMotores(); }
    void folio();
    void otraSubventana_data() { AgregarMotores(); }
    void otraSubventana();

private:
    frmPagarTicket *Abrir();

    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_frmPagarTicket)

void tst_frmPagarTicket::init()
{
    RegistrarCaja();
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmPagarTicket::cleanup()
{
    CerrarYQuitar({u"frmIngresos"_s, u"frmPagarTicket"_s});
    m_mensajes.reset();
}

frmPagarTicket *tst_frmPagarTicket::Abrir()
{
    auto *pagar = qobject_cast<frmPagarTicket *>(ModVentanas::Mostrar(u"frmPagarTicket"_s));
    if (pagar) {
        pagar->activateWindow();
        if (!QTest::qWaitForWindowActive(pagar))
            return nullptr;
    }
    return pagar;
}

void tst_frmPagarTicket::formaDePago_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("foco");
    QTest::newRow("efectivo") << u"EFECTIVO"_s << QString() << u"TdbPago1"_s;
    QTest::newRow("vales") << u"VALES"_s << QString() << u"TdbPago1"_s;
    QTest::newRow("tarjeta") << u"TARJETA"_s << u"BANCO|No CUENTA"_s << u"TxtPago2"_s;
    QTest::newRow("cheque") << u"CHEQUE"_s << u"BANCO|No CUENTA"_s << u"TxtPago2"_s;
    QTest::newRow("trasferencia") << u"TRASFERENCIA"_s << u"BANCO|No CUENTA"_s << u"TxtPago2"_s;
    QTest::newRow("en minúsculas nada") << u"tarjeta"_s << QString() << u"Combo1"_s;
}

void tst_frmPagarTicket::formaDePago()
{
    QFETCH(QString, forma);
    QFETCH(QString, banco);
    QFETCH(QString, foco);
    frmPagarTicket *pagar = Abrir();
    QVERIFY(pagar);
    QTRY_COMPARE(Foco(), u"Combo1"_s);
    QVERIFY(!pagar->TdbImporte->isEnabled());
    QCOMPARE(pagar->Label2->text(), u"Módulo de Pagos"_s);
    // Typed key by key: only the whole word decides, in capitals, and what
    // is typed stays in the box as typed.
    TeclearEnFoco(forma);
    QCOMPARE(pagar->Combo1->currentText(), forma);
    QCOMPARE(pagar->TxtPago2->text(), QString());
    QCOMPARE(Foco(), foco);
    QCOMPARE(pagar->LBLBANCO->text() + (banco.isEmpty() ? QString() : u"|"_s + pagar->LBLCUENTA->text()), banco);
}

void tst_frmPagarTicket::cobro_data()
{
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("resultado"); // what the opener's save gives: a folio, "rechazo" or "falla"
    QTest::addColumn<QString>("mensaje"); // its title is the program's
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<QString>("cambio");
    QTest::newRow("pago exacto") << u"116"_s << u"5"_s << QString() << true << u"0"_s;
    QTest::newRow("con cambio") << u"200"_s << u"5"_s << QString() << true << u"84"_s;
    QTest::newRow("un centavo menos") << u"115.99"_s << u"5"_s
                                      << u"El monto a Pagar es Menor al Pago Ingresado"_s
                                      << false << QString();
    QTest::newRow("saldo cambiado")
        << u"116"_s << u"rechazo"_s
        << u"El saldo de la factura A-1 cambió, busque de nuevo las facturas del cliente"_s
        << true << u"0"_s;
    QTest::newRow("falla") << u"116"_s << u"falla"_s << u"-2147217900:falla de prueba"_s << true
                           << u"0"_s;
}

void tst_frmPagarTicket::cobro()
{
    QFETCH(QString, pago);
    QFETCH(QString, resultado);
    QFETCH(QString, mensaje);
    QFETCH(bool, guardado);
    QFETCH(QString, cambio);
    QPointer<frmPagarTicket> pagar = Abrir();
    QVERIFY(pagar);
    pagar->sucursal = u"S1"_s;
    pagar->CLIENTE = 70000;
    pagar->TdbImporte->setValor(Decimal(116));
    pagar->Combo1->setFocus();
    TeclearEnFoco(u"EFECTIVO"_s);
    pagar->CmbMoneda->setCurrentText(u"Dolares"_s);
    pagar->TdbPago1->setValor(Decimal::Leer(pago));

    QStringList llamadas;
    int inicializado = 0;
    pagar->Guardar = [&](const frmPagarTicket &p, ErrorBD &error) -> qint32 {
        llamadas << p.sucursal + u'|' + QString::number(p.CLIENTE) + u'|' + p.FormaPago() + u'|' + p.Moneda() +
                        u'|' + p.TdbImporte->Valor().Texto();
        if (resultado == u"rechazo"_s) {
            error = ErrorBD::Rechazo(u"El saldo de la factura A-1 cambió, busque de nuevo las facturas del cliente"_s);
            return 0;
        }
        if (resultado == u"falla"_s) {
            error = ErrorBD::Rechazo(u"falla de prueba"_s);
            error.entradas.first().origen = u"QSQLITE"_s;
            return 0;
        }
        return resultado.toInt();
    };
    pagar->InicializarDatosVenta = [&] { ++inicializado; };
    QTest::mouseClick(pagar->CmdCobrarEImprimir, Qt::LeftButton);

    // The total keeps the four decimals of the amounts it adds.
    QCOMPARE(llamadas, guardado ? QStringList{u"S1|70000|EFECTIVO  |D|116.0000"_s} : QStringList());
    // A refusal in its own words; a failure, or a payment short of the
    // total, as an error.
    const Mensajes::Icono icono =
        resultado == u"rechazo"_s ? Mensajes::Icono::Exclamacion : Mensajes::Icono::Critico;
    QCOMPARE(Vistos(*m_mensajes, icono), mensaje.isEmpty() ? QStringList() : QStringList{u"Kantelo | "_s + mensaje});
    const bool cobrado = guardado && resultado.toInt() > 0;
    QCOMPARE(inicializado, cobrado ? 1 : 0);
    if (!cambio.isEmpty())
        QCOMPARE(pagar ? pagar->TdbCambio->Valor() : Decimal(), Decimal::Leer(cambio));
    QTRY_COMPARE(pagar.isNull() || !pagar->isVisible(), cobrado);
}

void tst_frmPagarTicket::folio()
{
    QFETCH(QString, motor);
    BaseDePrueba base;
    PREPARAR_CAJA(base, motor);
    QVERIFY(Zorvat::ConceptoNoRegistrado(u"AC"_s).isEmpty());
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 12 WHERE CONCEPTO = 'AC'"_s));
    ErrorBD error;
    // Outside a save there is no lock to take it under.
    QCOMPARE(frmPagarTicket::TraeFolioTicket(u"S1"_s, &error), 0);
    QVERIFY(error.hay());
    {
        Transaccion t;
        QVERIFY(t.Valida());
        QCOMPARE(frmPagarTicket::TraeFolioTicket(u"S2"_s, &error), 13);
    }
    base.Limpiar();
}

// 200 against 116 typed into the amount, the clerk clicks into a brand
// editor beside the payment and files a brand there: his keys and its
// Aceptar are the brand's, and the payment gives no change, records
// nothing and keeps its amount. Once the payment is the active window
// again, its activation moves the focus on from the amount: the amount's
// rule writes the change and leads to the command, whose Enter records.
void tst_frmPagarTicket::otraSubventana()
{
    QFETCH(QString, motor);
    BaseDePrueba base;
    PREPARAR_CAJA(base, motor);
    MarcaAlLado marca;
    QPointer<frmPagarTicket> pagar =
        qobject_cast<frmPagarTicket *>(ModVentanas::Mostrar(u"frmPagarTicket"_s));
    QVERIFY(pagar);
    pagar->sucursal = u"S1"_s;
    pagar->CLIENTE = 70000;
    pagar->TdbImporte->setValor(Decimal(116));
    int guardados = 0;
    pagar->Guardar = [&](const frmPagarTicket &, ErrorBD &) {
        ++guardados;
        return 5;
    };
    pagar->InicializarDatosVenta = [] {};
    QVERIFY(marca.Abrir(pagar));
    QTRY_COMPARE(Foco(), u"Combo1"_s);
    TeclearEnFoco(u"EFECTIVO"_s);
    QCOMPARE(Foco(), u"TdbPago1"_s);
    TeclearEnFoco(u"200"_s);
    const Decimal cambio = pagar->TdbCambio->Valor();

    marca.Capturar(u"MARCA T48"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{MarcaAlLado::Guardada});
    QCOMPARE(MarcaAlLado::Guardadas(u"MARCA T48"_s), 1);
    QCOMPARE(guardados, 0);
    QVERIFY(pagar && pagar->isVisible());
    QCOMPARE(pagar->TdbPago1->Valor(), Decimal(200));
    QCOMPARE(pagar->TdbCambio->Valor(), cambio);

    QVERIFY(marca.Cerrado());
    QTRY_COMPARE(Foco(), u"CmdCobrarEImprimir"_s);
    QCOMPARE(pagar->TdbCambio->Valor(), Decimal(84));
    m_mensajes->limpiar();
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(guardados, 1);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

#include "tst_frmPagarTicket.moc"
