#include "Pruebas.h"

#include "core/base/CajaNumero.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A window with the numeric box and a second box to move the focus to.
struct Ventana {
    Ventana()
    {
        auto *columna = new QVBoxLayout(&dialogo);
        caja = new CajaNumero(&dialogo);
        otra = new QLineEdit(&dialogo);
        columna->addWidget(caja);
        columna->addWidget(otra);
        QObject::connect(caja, &CajaNumero::valorCambiado, caja, [this] { avisados << caja->Valor().Texto(); });
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    }
    void Entrar()
    {
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
    }
    void Salir()
    {
        otra->setFocus();
        QTRY_VERIFY(!caja->hasFocus());
    }

    QDialog dialogo;
    CajaNumero *caja = nullptr;
    QLineEdit *otra = nullptr;
    QStringList avisados; // the value at each change, as one who listens reads it
};

Decimal D(const char *texto)
{
    return Decimal::Leer(QString::fromLatin1(texto));
}

} // namespace

class tst_CajaNumero : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tecleado_data();
    void tecleado();
    void leidoConElFoco_data();
    void leidoConElFoco();
    void pegado();
    void porCodigo();
    void limites_data();
    void limites();
    void pasoConFlechas();
    void vacia();
    void decimalesDePatron_data();
    void decimalesDePatron();
};

void tst_CajaNumero::tecleado_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("valor");   // Decimal::Texto of what the box holds
    QTest::addColumn<QString>("mostrado"); // what it shows after the focus left
    QTest::newRow("importe") << "$#,##0.00" << "1053.33" << "1053.33" << "$1,053.33";
    QTest::newRow("importe con su formato") << "$#,##0.00" << "$1,053.33" << "1053.33" << "$1,053.33";
    QTest::newRow("medio centavo hacia arriba") << "$#,##0.00" << "2.675" << "2.68" << "$2.68";
    QTest::newRow("negativo medio centavo") << "#,##0.00" << "-0.005" << "-0.01" << "-0.01";
    QTest::newRow("letras rechazadas") << "#,##0.00" << "1a2b.5x" << "12.50" << "12.50";
    QTest::newRow("seis decimales") << "#,##0.000000" << "0.1234567" << "0.123457" << "0.123457";
    QTest::newRow("clave entera") << "####0" << "125" << "125" << "125";
    QTest::newRow("no es número, vale 0") << "#,##0.00" << "$." << "0.00" << "0.00";
}

void tst_CajaNumero::tecleado()
{
    QFETCH(QString, patron);
    QFETCH(QString, tecleado);
    QFETCH(QString, valor);
    QFETCH(QString, mostrado);
    Ventana v;
    v.caja->setPatron(patron);
    QStringList &avisados = v.avisados;
    v.Entrar();
    QTest::keyClicks(v.caja, tecleado);
    // Before the focus leaves, the box already holds what was typed.
    QCOMPARE(v.caja->Valor().Texto(), valor);
    QVERIFY(!avisados.isEmpty());
    QCOMPARE(avisados.last(), valor);
    for (qsizetype i = 1; i < avisados.size(); ++i)
        QVERIFY2(avisados[i] != avisados[i - 1], qPrintable(avisados.join(u' ')));
    const qsizetype tecleados = avisados.size();
    v.Salir();
    QCOMPARE(v.caja->Valor().Texto(), valor);
    QCOMPARE(v.caja->text(), mostrado);
    QCOMPARE(avisados.size(), tecleados);
    // Back in the box, the plain number is there to be edited.
    v.Entrar();
    QCOMPARE(v.caja->text(), valor);
}

void tst_CajaNumero::leidoConElFoco_data()
{
    QTest::addColumn<int>("tecla"); // what reads the box while it has the focus
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("Enter en el botón por omisión") << int(Qt::Key_Return) << u"150.00"_s;
    QTest::newRow("atajo de una acción") << int(Qt::Key_F8) << u"150"_s;
}

void tst_CajaNumero::leidoConElFoco()
{
    QFETCH(int, tecla);
    QFETCH(QString, mostrado);
    Ventana v;
    v.caja->setPatron(u"#,##0.00"_s);
    v.caja->setMaximo(D("99999"));
    v.caja->setValor(D("100"));
    auto *aceptar = new QPushButton(u"Aceptar"_s, &v.dialogo);
    aceptar->setDefault(true);
    v.dialogo.layout()->addWidget(aceptar);
    aceptar->show();
    // An action of the window, as a toolbar's or an F-key's: it never takes the focus.
    auto *accion = new QAction(&v.dialogo);
    accion->setShortcut(Qt::Key_F8);
    v.dialogo.addAction(accion);
    QStringList leidos;
    QObject::connect(aceptar, &QPushButton::clicked, &v.dialogo, [&] { leidos << v.caja->Valor().Texto(); });
    QObject::connect(accion, &QAction::triggered, &v.dialogo, [&] { leidos << v.caja->Valor().Texto(); });
    QStringList &avisados = v.avisados;
    avisados.clear();

    v.Entrar();
    v.caja->selectAll();
    QTest::keyClicks(v.caja, u"150"_s);
    QCOMPARE(avisados, QStringList({u"1.00"_s, u"15.00"_s, u"150.00"_s}));
    QTest::keyClick(v.caja, Qt::Key(tecla));
    QCOMPARE(leidos, QStringList{u"150.00"_s});
    QVERIFY(v.caja->hasFocus());
    QCOMPARE(v.caja->text(), mostrado);
    QCOMPARE(avisados.size(), 3);

    // A value past the maximum is read as it will be kept.
    v.caja->selectAll();
    QTest::keyClicks(v.caja, u"123456"_s);
    QCOMPARE(v.caja->Valor(), D("99999"));
    QTest::keyClick(v.caja, Qt::Key(tecla));
    QCOMPARE(leidos, QStringList({u"150.00"_s, u"99999.00"_s}));
    v.Salir();
    QCOMPARE(v.caja->text(), u"99,999.00"_s);
}

void tst_CajaNumero::pegado()
{
    Ventana v;
    v.caja->setPatron(u"$#,##0.00"_s);
    v.Entrar();
    QApplication::clipboard()->setText(u"$1,053.33"_s);
    v.caja->paste();
    QCOMPARE(v.caja->text(), u"$1,053.33"_s);
    v.Salir();
    QCOMPARE(v.caja->Valor(), D("1053.33"));

    // A pasted text that cannot be part of a number does not get in.
    v.Entrar();
    v.caja->selectAll();
    QApplication::clipboard()->setText(u"mil pesos"_s);
    v.caja->paste();
    v.Salir();
    QCOMPARE(v.caja->Valor(), D("1053.33"));
    QCOMPARE(v.caja->text(), u"$1,053.33"_s);
}

void tst_CajaNumero::porCodigo()
{
    Ventana v;
    v.Salir();
    v.caja->setPatron(u"#,##0.00"_s);
    QSignalSpy cambios(v.caja, &CajaNumero::valorCambiado);
    v.caja->setValor(D("1234567.891"));
    QCOMPARE(v.caja->text(), u"1,234,567.89"_s);
    QCOMPARE(v.caja->Valor().Texto(), u"1234567.89"_s);
    QCOMPARE(cambios.count(), 1);
    v.caja->setValor(D("1234567.89")); // the same value: no change
    QCOMPARE(cambios.count(), 1);
    // A new pattern shows the same value its way, with its decimals.
    v.caja->setPatron(u"$#,##0.0000"_s);
    QCOMPARE(v.caja->text(), u"$1,234,567.8900"_s);
}

void tst_CajaNumero::limites_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("valor");
    QTest::newRow("dentro") << "500" << "500.00";
    QTest::newRow("sobre el máximo") << "100000" << "99999.00";
    QTest::newRow("bajo el mínimo") << "-100000" << "-99999.00";
    QTest::newRow("en el máximo") << "99999" << "99999.00";
}

void tst_CajaNumero::limites()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, valor);
    Ventana v;
    v.caja->setPatron(u"#,##0.00"_s);
    v.caja->setMinimo(D("-99999"));
    v.caja->setMaximo(D("99999"));
    v.Entrar();
    QTest::keyClicks(v.caja, tecleado);
    v.Salir();
    QCOMPARE(v.caja->Valor().Texto(), valor);

    // Set by code, the same limits hold.
    v.caja->setValor(D("1000000"));
    QCOMPARE(v.caja->Valor(), D("99999"));
}

void tst_CajaNumero::pasoConFlechas()
{
    Ventana v;
    v.caja->setPatron(u"0.0"_s);
    v.caja->setPaso(D("0.5"));
    v.caja->setMinimo(D("0"));
    v.caja->setMaximo(D("2"));
    v.caja->setValor(D("1"));
    v.Entrar();
    QTest::keyClick(v.caja, Qt::Key_Up);
    QCOMPARE(v.caja->Valor(), D("1.5"));
    QTest::keyClick(v.caja, Qt::Key_Up);
    QTest::keyClick(v.caja, Qt::Key_Up);
    QCOMPARE(v.caja->Valor(), D("2"));
    QTest::keyClick(v.caja, Qt::Key_Down);
    QCOMPARE(v.caja->text(), u"1.5"_s);
    // A box without negatives takes no minus sign.
    v.caja->selectAll();
    QTest::keyClicks(v.caja, u"-3"_s);
    v.Salir();
    QCOMPARE(v.caja->Valor(), D("2"));

    // A read-only box does not move.
    v.caja->setReadOnly(true);
    v.Entrar();
    QTest::keyClick(v.caja, Qt::Key_Down);
    QCOMPARE(v.caja->Valor(), D("2"));
}

void tst_CajaNumero::vacia()
{
    Ventana v;
    v.Salir();
    v.caja->setPatron(u"$#,###,###,###,##0.00; -$#,###,###,###,##0.00"_s);
    QVERIFY(v.caja->Vacia());
    QCOMPARE(v.caja->Valor(), Decimal());
    v.caja->setValor(D("-1500"));
    QCOMPARE(v.caja->text(), u" -$1,500.00"_s);
    v.Entrar();
    v.caja->selectAll();
    QTest::keyClick(v.caja, Qt::Key_Delete);
    v.Salir();
    QVERIFY(v.caja->Vacia());
    QCOMPARE(v.caja->text(), QString());
}

void tst_CajaNumero::decimalesDePatron_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<int>("decimales");
    QTest::newRow("importe") << "$#,##0.00" << 2;
    QTest::newRow("entero") << "####0" << 0;
    QTest::newRow("decimales opcionales") << "#,##0.000000##" << 8;
    QTest::newRow("secciones") << "0.0;(0.00)" << 1;
    QTest::newRow("sin patrón") << "" << 0;
}

void tst_CajaNumero::decimalesDePatron()
{
    QFETCH(QString, patron);
    QFETCH(int, decimales);
    QCOMPARE(CajaNumero::DecimalesDePatron(patron), decimales);
}

KANTELO_PRUEBA(tst_CajaNumero)
#include "tst_CajaNumero.moc"
