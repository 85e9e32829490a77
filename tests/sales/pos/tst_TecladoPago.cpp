#include "Pruebas.h"

#include "sales/pos/frmCobrarTicket.h"

#include "core/base/CajaNumero.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A payment window of the common pattern that only counts its command.
class VentanaDePrueba : public VentanaPago {
public:
    explicit VentanaDePrueba(const DisenoPago &diseno) : VentanaPago(diseno) {}
    int registros = 0;

protected:
    void Registrar() override { ++registros; }
};

QString Foco()
{
    const QWidget *foco = QApplication::focusWidget();
    return foco ? foco->objectName() : QString();
}

} // namespace

// The keyboard rules of the payment windows, each window's design its data:
// no database is touched until the command records.
class tst_TecladoPago : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void teclas_data();
    void teclas();
};
KANTELO_PRUEBA(tst_TecladoPago)

void tst_TecladoPago::teclas_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QStringList>("pagos");
    QTest::addColumn<QString>("total");
    // Each step "control:key": the control takes the focus (when it does
    // not have it) and gets the key ("tab", "enter", "esc", "shift+esc",
    // "click" for a caption).
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<bool>("abierta");
    // How often the command recorded (the cash income's design only: the
    // checkout's command writes to the database).
    QTest::addColumn<int>("registros");

    const QString comando = u"CmdCobrarYVisualizar"_s;
    // The change starts at 9, so a rule that leaves it shows.
    QTest::newRow("cien contra cien: Enter pasa con cambio 0")
        << u"cobrar"_s << QStringList{u"100"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago1:enter"_s} << u"0"_s << comando << true << 0;
    QTest::newRow("50 + 30 contra 100: Enter en TdbPago2 vuelve a TdbPago1 y un Tab")
        << u"cobrar"_s << QStringList{u"50"_s, u"30"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago2:enter"_s} << u"9"_s << u"TxtPago2"_s << true << 0;
    QTest::newRow("salir de TdbPago1 con 150 y 20 en TdbPago2: sólo cuenta el primero")
        << u"cobrar"_s << QStringList{u"150"_s, u"20"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago1:tab"_s} << u"50"_s << comando << true << 0;
    QTest::newRow("después, Enter en cualquier importe suma los cuatro")
        << u"cobrar"_s << QStringList{u"150"_s, u"20"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago1:tab"_s, u"TdbPago3:enter"_s} << u"70"_s << comando << true << 0;
    QTest::newRow("salir de TdbPago1 sin cubrir el total no cambia nada")
        << u"cobrar"_s << QStringList{u"99.99"_s, u"20"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago1:tab"_s} << u"9"_s << u"TxtPago2"_s << true << 0;
    QTest::newRow("salir de TdbPago3 con suma que cubre: cambio, el foco sigue su camino")
        << u"cobrar"_s << QStringList{u"40"_s, u"30"_s, u"40.5"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago3:tab"_s} << u"10.5"_s << u"txtPago4"_s << true << 0;
    QTest::newRow("salir de TdbPago2 sin cubrir")
        << u"cobrar"_s << QStringList{u"40"_s, u"30"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago2:tab"_s} << u"9"_s << u"TxtPago3"_s << true << 0;
    QTest::newRow("salir de TdbPago4 con suma que cubre lleva al comando")
        << u"cobrar"_s << QStringList{u"60"_s, u"0"_s, u"0"_s, u"45"_s} << u"100"_s
        << QStringList{u"TdbPago4:tab"_s} << u"5"_s << comando << true << 0;
    QTest::newRow("Enter en TdbPago4 con la suma justa")
        << u"cobrar"_s << QStringList{u"60"_s, u"0"_s, u"0"_s, u"40"_s} << u"100"_s
        << QStringList{u"TdbPago4:enter"_s} << u"0"_s << comando << true << 0;
    QTest::newRow("Escape en un importe cierra")
        << u"cobrar"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TdbPago2:esc"_s} << u"9"_s << QString() << false << 0;
    QTest::newRow("Escape con Mayúsculas en la moneda cierra")
        << u"cobrar"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"CmbMoneda:shift+esc"_s} << u"9"_s << QString() << false << 0;
    QTest::newRow("Escape en la cuenta cierra")
        << u"cobrar"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"TxtNumCtaPago:esc"_s} << u"9"_s << QString() << false << 0;
    QTest::newRow("clic en Moneda") << u"cobrar"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
                                    << QStringList{u"LblMoneda:click"_s} << u"9"_s << u"CmbMoneda"_s << true << 0;
    QTest::newRow("clic en Tipo de Cambio")
        << u"cobrar"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << u"100"_s
        << QStringList{u"LblTipoDeCambio:click"_s} << u"9"_s << u"TdbTipoDeCambio"_s << true << 0;
    QTest::newRow("ingresos: Enter se consume")
        << u"ingresos"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"500"_s} << u"0"_s
        << QStringList{u"TdbPago4:enter"_s} << u"9"_s << u"TdbPago4"_s << true << 0;
    QTest::newRow("ingresos: salir del importe lleva a Registrar")
        << u"ingresos"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"500"_s} << u"0"_s
        << QStringList{u"TdbPago4:tab"_s} << u"9"_s << u"CmdCobrarYVisualizar"_s << true << 0;
    QTest::newRow("ingresos: Enter en el comando registra")
        << u"ingresos"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"500"_s} << u"0"_s
        << QStringList{u"TdbPago4:tab"_s, u"CmdCobrarYVisualizar:enter"_s} << u"9"_s << u"CmdCobrarYVisualizar"_s << true << 1;
}

// The checkout's keys, and the cash income's from the same code with its
// own design: Enter checks the payments and carries the cashier on, leaving
// an amount writes the change as the box's rule says, Escape anywhere
// closes; each activation puts the focus where the design says.
void tst_TecladoPago::teclas()
{
    QFETCH(QString, ventana);
    QFETCH(QStringList, pagos);
    QFETCH(QString, total);
    QFETCH(QStringList, pasos);
    QFETCH(QString, cambio);
    QFETCH(QString, foco);
    QFETCH(bool, abierta);
    QFETCH(int, registros);

    std::unique_ptr<VentanaPago> w;
    if (ventana == u"cobrar"_s)
        w = std::make_unique<frmCobrarTicket>();
    else
        w = std::make_unique<VentanaDePrueba>(DisenoPago::Ingresos());
    w->TdbImporte->setValor(Decimal::Leer(total));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTRY_COMPARE(Foco(), w->Diseno().focoInicial);
    QVERIFY(!w->TdbImporte->isEnabled());

    for (int i = 0; i < 4; ++i)
        w->Pagos()[i]->setValor(Decimal::Leer(pagos.at(i)));
    w->TdbCambio->setValor(Decimal(9));
    for (const QString &paso : std::as_const(pasos)) {
        auto *control = w->findChild<QWidget *>(paso.section(u':', 0, 0));
        QVERIFY2(control, qPrintable(paso));
        const QString tecla = paso.section(u':', 1);
        if (tecla == u"click"_s) {
            QTest::mouseClick(control, Qt::LeftButton);
            continue;
        }
        if (QApplication::focusWidget() != control)
            control->setFocus(Qt::MouseFocusReason);
        QCOMPARE(Foco(), control->objectName());
        if (tecla == u"tab"_s)
            QTest::keyClick(control, Qt::Key_Tab);
        else if (tecla == u"enter"_s)
            QTest::keyClick(control, Qt::Key_Return);
        else if (tecla == u"esc"_s)
            QTest::keyClick(control, Qt::Key_Escape);
        else if (tecla == u"shift+esc"_s)
            QTest::keyClick(control, Qt::Key_Escape, Qt::ShiftModifier);
        else
            QFAIL(qPrintable(paso));
    }

    QCOMPARE(w->isVisible(), abierta);
    QCOMPARE(w->TdbCambio->Valor(), Decimal::Leer(cambio));
    if (abierta)
        QCOMPARE(Foco(), foco);
    // The amounts are as they were set: Enter is the window's, not the box's.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w->Pagos()[i]->Valor(), Decimal::Leer(pagos.at(i)));
    if (auto *prueba = dynamic_cast<VentanaDePrueba *>(w.get()))
        QCOMPARE(prueba->registros, registros);
}

#include "tst_TecladoPago.moc"
