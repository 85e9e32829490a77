#include "ContadorSalidas.h"
#include "DosSubventanas.h"
#include "OrdenesRechazadas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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
    void seleccionAlEntrar_data();
    void seleccionAlEntrar();
    void rechazado_data();
    void rechazado();
    void rechazadoSinEfectos_data();
    void rechazadoSinEfectos();
    void salidaConRechazado_data();
    void salidaConRechazado();
    void rechazadoEntreSubventanas_data();
    void rechazadoEntreSubventanas();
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
    QTest::newRow("negativo") << "#,##0.00" << "-0.05" << "-0.05" << "-0.05";
    QTest::newRow("letras rechazadas") << "#,##0.00" << "1a2b.5x" << "12.50" << "12.50";
    QTest::newRow("seis decimales") << "#,##0.000000" << "0.123456" << "0.123456" << "0.123456";
    QTest::newRow("ceros de más") << "#,##0.00" << "1.500" << "1.50" << "1.50";
    QTest::newRow("clave entera") << "####0" << "125" << "125" << "125";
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

// However the focus arrives, by the keyboard, the program or a click, the
// box has its content selected, and so has a box showing zero that is
// clicked into while it has the focus: what is typed replaces it. A second
// click into an amount leaves the caret where it fell, to edit it.
void tst_CajaNumero::seleccionAlEntrar_data()
{
    QTest::addColumn<int>("como");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("seleccionado");
    QTest::addColumn<QString>("valor"); // after "7" typed and Tab; when selected
    enum { Tab, Atras, Programa, Activacion, Clic, OtroClic };
    QTest::newRow("tab") << int(Tab) << "12.5" << true << "7.00";
    QTest::newRow("tab hacia atrás") << int(Atras) << "12.5" << true << "7.00";
    QTest::newRow("el programa, en cero") << int(Programa) << "0" << true << "7.00";
    QTest::newRow("el programa, con importe") << int(Programa) << "12.5" << true << "7.00";
    QTest::newRow("la ventana activada de nuevo") << int(Activacion) << "12.5" << true << "7.00";
    QTest::newRow("clic en cero") << int(Clic) << "0" << true << "7.00";
    QTest::newRow("clic en un importe") << int(Clic) << "100" << true << "7.00";
    QTest::newRow("clic en cero con el foco") << int(OtroClic) << "0" << true << "7.00";
    QTest::newRow("otro clic en un importe") << int(OtroClic) << "12.5" << false << "";
}

void tst_CajaNumero::seleccionAlEntrar()
{
    enum { Tab, Atras, Programa, Activacion, Clic, OtroClic };
    QFETCH(int, como);
    QFETCH(QString, antes);
    QFETCH(bool, seleccionado);
    QFETCH(QString, valor);
    Ventana v;
    v.caja->setPatron(u"$#,##0.00"_s);
    v.caja->setValor(Decimal::Leer(antes));
    auto *despues = new QLineEdit(&v.dialogo);
    v.dialogo.layout()->addWidget(despues);
    despues->show();
    switch (como) {
    case Tab: // from the last box, round to the first
        despues->setFocus();
        QTest::keyClick(despues, Qt::Key_Tab);
        break;
    case Atras:
        v.otra->setFocus();
        QTest::keyClick(v.otra, Qt::Key_Backtab);
        break;
    case Programa:
        v.Salir();
        v.Entrar();
        break;
    case Activacion: {
        v.Entrar();
        v.caja->setCursorPosition(1);
        QDialog otra;
        otra.show();
        QApplication::setActiveWindow(&otra);
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QVERIFY(!v.caja->hasFocus());
        QApplication::setActiveWindow(&v.dialogo);
        QVERIFY(QTest::qWaitForWindowActive(&v.dialogo));
        break;
    }
    case Clic:
        v.Salir();
        QTest::mouseClick(v.caja, Qt::LeftButton);
        break;
    case OtroClic:
        // The focus already there, put by the program, the text selected.
        v.Salir();
        v.Entrar();
        QTest::mouseClick(v.caja, Qt::LeftButton);
        break;
    }
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(v.caja->text(), Decimal::Leer(antes).ConEscala(2).Texto());
    QCOMPARE(v.caja->selectedText(), seleccionado ? v.caja->text() : QString());
    if (!seleccionado)
        return;
    QTest::keyClicks(v.caja, u"7"_s);
    QTest::keyClick(v.caja, Qt::Key_Tab);
    QTRY_VERIFY(!v.caja->hasFocus());
    QCOMPARE(v.caja->Valor().Texto(), valor);
}

// A text that is not one number in the box's form is no amount: leaving
// the box (Tab, Enter, a click elsewhere) says so, the focus stays in it
// with the text selected, and the box keeps what it held before.
void tst_CajaNumero::rechazado_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<int>("salida"); // the key that leaves the box; 0: a click on "Aceptar"
    QTest::addColumn<QString>("mensaje");
    const auto noEsNumero = [](const char *texto) -> QString {
        return u"\""_s + QString::fromUtf8(texto) + u"\" no es un número válido."_s;
    };
    const auto dosDecimales = [](const char *texto) -> QString {
        return u"\""_s + QString::fromUtf8(texto) +
               u"\" lleva más de 2 decimales: escriba el número con 2 decimales como máximo."_s;
    };
    const int tab = Qt::Key_Tab;
    const int enter = Qt::Key_Return;
    QTest::newRow("dos puntos, tab") << "#,##0.00"
                                     << "1.2.3" << tab << noEsNumero("1.2.3");
    QTest::newRow("dos puntos, enter") << "#,##0.00"
                                       << "1.2.3" << enter << noEsNumero("1.2.3");
    QTest::newRow("dos puntos, clic") << "#,##0.00"
                                      << "1.2.3" << 0 << noEsNumero("1.2.3");
    QTest::newRow("tras el cero") << "$#,##0.00"
                                  << "0.00580.00" << tab << noEsNumero("0.00580.00");
    QTest::newRow("medio centavo") << "$#,##0.00"
                                   << "2.675" << tab << dosDecimales("2.675");
    QTest::newRow("negativo medio centavo") << "#,##0.00"
                                            << "-0.005" << enter << dosDecimales("-0.005");
    QTest::newRow("siete decimales") << "#,##0.000000"
                                     << "0.1234567" << tab
                                     << u"\"0.1234567\" lleva más de 6 decimales: escriba el número con 6 "
                                        u"decimales como máximo."_s;
    QTest::newRow("un decimal") << "0.0"
                                << "1.25" << tab
                                << u"\"1.25\" lleva más de 1 decimal: escriba el número con 1 decimal como "
                                   u"máximo."_s;
    QTest::newRow("decimales en un entero")
        << "####0"
        << "12.5" << tab << u"\"12.5\" lleva decimales: escriba un número entero."_s;
    QTest::newRow("sin cifras") << "#,##0.00"
                                << "$." << tab << noEsNumero("$.");
    QTest::newRow("coma decimal") << "#,##0.00"
                                  << "1,50" << enter << noEsNumero("1,50");
}

void tst_CajaNumero::rechazado()
{
    QFETCH(QString, patron);
    QFETCH(QString, tecleado);
    QFETCH(int, salida);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    Ventana v;
    v.caja->setPatron(patron);
    v.caja->setValor(Decimal(5));
    auto *aceptar = new QPushButton(u"Aceptar"_s, &v.dialogo);
    aceptar->setDefault(true);
    v.dialogo.layout()->addWidget(aceptar);
    aceptar->show();
    QSignalSpy aceptado(aceptar, &QPushButton::clicked);
    const QColor normal = v.caja->palette().color(QPalette::Base);
    v.Salir();
    v.Entrar();
    v.avisados.clear();
    QTest::keyClicks(v.caja, tecleado);
    if (salida == 0)
        QTest::mouseClick(aceptar, Qt::LeftButton);
    else
        QTest::keyClick(v.caja, Qt::Key(salida));

    QTRY_COMPARE(mensajes.textos(), QStringList{mensaje});
    QCOMPARE(mensajes.mensajes().constFirst().icono, Mensajes::Icono::Exclamacion);
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(v.caja->text(), tecleado);
    QCOMPARE(v.caja->selectedText(), tecleado);
    QCOMPARE(v.caja->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    QCOMPARE(aceptado.count(), 0);
    // Nothing of the text was taken, not even a number at its start.
    QCOMPARE(v.caja->Valor(), Decimal(5));
    const QString cinco = Decimal(5).ConEscala(v.caja->Decimales()).Texto();
    QVERIFY2(v.avisados.isEmpty() || v.avisados.last() == cinco, qPrintable(v.avisados.join(u' ')));

    // Leaving it again, by the user or by the program, meets the same
    // refusal; told once, the user is not told again for that text.
    QTest::keyClick(v.caja, Qt::Key_Tab);
    QTRY_VERIFY(v.caja->hasFocus());
    v.otra->setFocus();
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(mensajes.textos().size(), 1);
    QCOMPARE(v.caja->Valor(), Decimal(5));
    QCOMPARE(aceptado.count(), 0);

    // Typed again, the number is taken.
    QTest::keyClicks(v.caja, u"7"_s);
    QTest::keyClick(v.caja, Qt::Key_Tab);
    QTRY_VERIFY(!v.caja->hasFocus());
    QCOMPARE(mensajes.textos().size(), 1);
    QCOMPARE(v.caja->Valor(), Decimal(7));
    QCOMPARE(v.caja->palette().color(QPalette::Base), normal);
}

// While the box shows a text that is no amount, nothing acts on the amount
// it held: a command key comes to the box and meets the refusal, and the
// box the clerk clicked into, never really reached, is not left either
// when the focus goes back.
void tst_CajaNumero::rechazadoSinEfectos_data()
{
    OrdenesRechazadas::AgregarCasos();
}

void tst_CajaNumero::rechazadoSinEfectos()
{
    MensajesGrabadora mensajes;
    Ventana v;
    v.caja->setValor(Decimal(5));
    v.Salir();
    v.Entrar();
    QTest::keyClicks(v.caja, u"1.2.3"_s);
    if (!OrdenesRechazadas::Probar(v.dialogo, v.caja, v.otra))
        return;
    QCOMPARE(mensajes.textos(), QStringList{u"\"1.2.3\" no es un número válido."_s});
    QCOMPARE(v.caja->Valor(), Decimal(5));
}

// A text refused, or a value past the box's limits, holds back no command
// that leaves the window: it closes at once, nothing told, and the box keeps
// what it held.
void tst_CajaNumero::salidaConRechazado_data()
{
    OrdenesRechazadas::AgregarSalidas();
}

void tst_CajaNumero::salidaConRechazado()
{
    for (const QString &tecleado : {u"1.2.3"_s, u"1000"_s}) {
        MensajesGrabadora mensajes;
        Ventana v;
        v.caja->setMaximo(Decimal(999));
        v.caja->setValor(Decimal(5));
        v.Entrar();
        QTest::keyClicks(v.caja, tecleado);
        if (!OrdenesRechazadas::ProbarSalida(v.dialogo, v.caja))
            return;
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(v.caja->Valor(), Decimal(5));
    }
}

// A refused text keeps the clerk in its window, not out of the others of the
// main window's area: another sub-window takes the activation as it would.
// Back in the box's window, a command (a button, a caption clicked as one)
// meets the refusal and does not act on the amount the box held.
void tst_CajaNumero::rechazadoEntreSubventanas_data()
{
    QTest::addColumn<bool>("rotulo");
    QTest::newRow("botón") << false;
    QTest::newRow("rótulo") << true;
}

void tst_CajaNumero::rechazadoEntreSubventanas()
{
    QFETCH(bool, rotulo);
    MensajesGrabadora mensajes;
    QWidget ventana;
    auto *columna = new QVBoxLayout(&ventana);
    auto *caja = new CajaNumero;
    caja->setPatron(u"$#,##0.00"_s);
    caja->setValor(Decimal(100));
    auto *boton = new QPushButton(u"Aceptar"_s);
    auto *etiqueta = new EtiquetaBoton(u"Aceptar"_s);
    for (QWidget *w :
         {static_cast<QWidget *>(caja), static_cast<QWidget *>(boton), static_cast<QWidget *>(etiqueta)})
        columna->addWidget(w);
    QStringList leidos;
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&] { leidos << caja->Valor().Texto(); });
    QObject::connect(etiqueta, &EtiquetaBoton::clicked, &ventana, [&] { leidos << caja->Valor().Texto(); });
    DosSubventanas dos(&ventana);
    QVERIFY(dos.Mostrar());
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    caja->selectAll();
    QTest::keyClicks(caja, u"12.34567"_s);
    dos.IrALaOtra();
    QCOMPARE(dos.area.activeSubWindow(), dos.otroMarco);
    QCOMPARE(QApplication::focusWidget(), dos.otra);
    QCOMPARE(mensajes.textos(), QStringList());

    QWidget *orden = rotulo ? static_cast<QWidget *>(etiqueta) : boton;
    ClicPorLaVentana(orden);
    QTRY_COMPARE(mensajes.textos(),
                 QStringList{u"\"12.34567\" lleva más de 2 decimales: escriba el número con 2 decimales como "
                             u"máximo."_s});
    QCOMPARE(dos.area.activeSubWindow(), dos.marco);
    QTRY_VERIFY(caja->hasFocus());
    QCOMPARE(leidos, QStringList());
    QCOMPARE(caja->Valor(), Decimal(100));
}

void tst_CajaNumero::leidoConElFoco_data()
{
    QTest::addColumn<int>("tecla"); // what reads the box while it has the focus
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("Enter en el botón por omisión") << int(Qt::Key_Return) << u"150.00"_s;
    // The box is left for the action, and the focus comes back to it.
    QTest::newRow("atajo de una acción") << int(Qt::Key_F8) << u"150.00"_s;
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

    // A value past the maximum is no amount: nothing reads it.
    MensajesGrabadora mensajes;
    v.caja->selectAll();
    QTest::keyClicks(v.caja, u"123456"_s);
    QCOMPARE(v.caja->Valor(), D("150"));
    QTest::keyClick(v.caja, Qt::Key(tecla));
    QTRY_COMPARE(
        mensajes.textos(),
        QStringList{u"\"123456\" está fuera de los límites: escriba un número no mayor que 99,999."_s});
    QCOMPARE(leidos, QStringList{u"150.00"_s});
    QVERIFY(v.caja->hasFocus());
    QCOMPARE(v.caja->text(), u"123456"_s);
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

// A typed value outside the box's limits is refused, with a message that
// names them, and never brought within them; a box that brings it within
// them says so. Set by code, a value is kept within them.
void tst_CajaNumero::limites_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("acotar");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    const QString fuera = u"está fuera de los límites: escriba un número entre -99,999 y 99,999."_s;
    QTest::newRow("dentro") << "500" << false << "500.00" << QString();
    QTest::newRow("sobre el máximo") << "100000" << false << "5.00" << u"\"100000\" "_s + fuera;
    QTest::newRow("bajo el mínimo") << "-100000" << false << "5.00" << u"\"-100000\" "_s + fuera;
    QTest::newRow("en el máximo") << "99999" << false << "99999.00" << QString();
    QTest::newRow("sobre el máximo, acotada") << "100000" << true << "99999.00" << QString();
    QTest::newRow("bajo el mínimo, acotada") << "-100000" << true << "-99999.00" << QString();
}

void tst_CajaNumero::limites()
{
    QFETCH(QString, tecleado);
    QFETCH(bool, acotar);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    Ventana v;
    v.caja->setPatron(u"#,##0.00"_s);
    v.caja->setMinimo(D("-99999"));
    v.caja->setMaximo(D("99999"));
    v.caja->setAcotar(acotar);
    v.caja->setValor(Decimal(5));
    v.Entrar();
    v.caja->selectAll();
    QTest::keyClicks(v.caja, tecleado);
    QTest::keyClick(v.caja, Qt::Key_Tab);
    QTRY_COMPARE(mensajes.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    QCOMPARE(v.caja->hasFocus(), !mensaje.isEmpty());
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
    // A box without negatives takes no minus sign; a 3 is past its maximum.
    MensajesGrabadora mensajes;
    QTest::keyClick(v.caja, Qt::Key_Up);
    v.caja->selectAll();
    QTest::keyClicks(v.caja, u"-3"_s);
    QCOMPARE(v.caja->text(), u"3"_s);
    QTest::keyClick(v.caja, Qt::Key_Tab);
    QTRY_COMPARE(mensajes.textos(),
                 QStringList{u"\"3\" está fuera de los límites: escriba un número entre 0 y 2."_s});
    QCOMPARE(v.caja->Valor(), D("2"));
    QTest::keyClicks(v.caja, u"0.5"_s);
    v.Salir();
    QCOMPARE(v.caja->Valor(), D("0.5"));

    // A read-only box does not move.
    v.caja->setReadOnly(true);
    v.Entrar();
    QTest::keyClick(v.caja, Qt::Key_Down);
    QCOMPARE(v.caja->Valor(), D("0.5"));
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
