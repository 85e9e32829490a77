#include "ContadorSalidas.h"
#include "OrdenesRechazadas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"
#include "core/base/Controles.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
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

// The date every box starts with: no typed date here shares its day or its
// month, so a box that kept a part of it shows.
const QDate Inicio(2026, 12, 17);

const QLocale Mexico(QLocale::Spanish, QLocale::Mexico);

// How the focus comes into the box.
enum Entrada { Tab, Atras, Clic, ClicEnCaja, Programa };

// A window with a box before the date box, the date box, and a box after it.
struct Ventana {
    // An empty format: the workstation's short date, as a box left
    // without one shows.
    explicit Ventana(const QString &formato = u"dd/MM/yyyy"_s, const QLocale &idioma = QLocale::c())
    {
        auto *columna = new QVBoxLayout(&dialogo);
        antes = new QLineEdit(&dialogo);
        if (formato.isEmpty()) {
            caja = new CajaFecha(&dialogo);
            caja->setLocale(idioma);
            caja->setDisplayFormat(idioma.dateFormat(QLocale::ShortFormat));
        } else {
            caja = Controles::Fecha(&dialogo, "caja", QRect());
            caja->setLocale(idioma);
            caja->setDisplayFormat(formato);
        }
        caja->setDate(Inicio);
        otra = new QLineEdit(&dialogo);
        columna->addWidget(antes);
        columna->addWidget(caja);
        columna->addWidget(otra);
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    }
    // The text the user sees and types into.
    QLineEdit *Texto() const { return caja->findChild<QLineEdit *>(); }
    void Entrar(Entrada como)
    {
        switch (como) {
        case Tab:
            antes->setFocus();
            QTest::keyClick(antes, Qt::Key_Tab);
            break;
        case Atras:
            otra->setFocus();
            QTest::keyClick(otra, Qt::Key_Backtab);
            break;
        case Clic:
            // On the text, where the pointer falls inside the box.
            otra->setFocus();
            QTest::mouseClick(Texto(), Qt::LeftButton, {},
                              QPoint(Texto()->width() / 3, Texto()->height() / 2));
            break;
        case ClicEnCaja:
            otra->setFocus();
            QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(caja->width() / 3, caja->height() / 2));
            break;
        case Programa:
            otra->setFocus();
            caja->setFocus();
            break;
        }
        QTRY_VERIFY(caja->hasFocus());
    }
    void Salir()
    {
        otra->setFocus();
        QTRY_VERIFY(!caja->hasFocus());
    }

    QDialog dialogo;
    QLineEdit *antes = nullptr;
    CajaFecha *caja = nullptr;
    QLineEdit *otra = nullptr;
};

QString Generico(const QString &texto)
{
    return u'"' + texto + u"\" no es una fecha: escriba el día, el mes y el año, por ejemplo 01/05/2026."_s;
}

} // namespace

class tst_CajaFecha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leer_data();
    void leer();
    void tecleado_data();
    void tecleado();
    void rechazado_data();
    void rechazado();
    void rechazadoSinEfectos_data();
    void rechazadoSinEfectos();
    void salidaConRechazado_data();
    void salidaConRechazado();
    void leidoConElFoco_data();
    void leidoConElFoco();
    void otraSubventana_data();
    void otraSubventana();
    void pegado();
    void flechas();
    void calendario();
    void teclasQueCorrigen_data();
    void teclasQueCorrigen();
    void porCodigo();
    void limites();
};

// What a box of each format takes from a text, and how it refuses one.
void tst_CajaFecha::leer_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QLocale>("idioma");
    QTest::addColumn<QDate>("base");
    QTest::addColumn<QDate>("fecha");     // invalid: refused
    QTest::addColumn<QString>("rechazo"); // the message when refused
    const QDate mayo(2026, 5, 1);
    const QLocale c = QLocale::c();
    const auto toma = [&](const char *nombre, const QString &texto, const QString &formato,
                          const QLocale &idioma, const QDate &fecha, const QDate &base = Inicio) {
        QTest::newRow(nombre) << texto << formato << idioma << base << fecha << QString();
    };
    const auto rechaza = [&](const char *nombre, const QString &texto, const QString &formato,
                             const QString &rechazo) {
        QTest::newRow(nombre) << texto << formato << c << Inicio << QDate() << rechazo;
    };
    const QString dmy = u"dd/MM/yyyy"_s;
    toma("barras", u"01/05/2026"_s, dmy, c, mayo);
    toma("sin ceros", u"1/5/2026"_s, dmy, c, mayo);
    toma("año corto", u"01/05/26"_s, dmy, c, mayo);
    toma("guiones", u"1-5-26"_s, dmy, c, mayo);
    toma("puntos", u"01.05.2026"_s, dmy, c, mayo);
    toma("blancos", u" 1 5 2026 "_s, dmy, c, mayo);
    toma("cifras solas", u"01052026"_s, dmy, c, mayo);
    toma("cifras solas, año corto", u"010526"_s, dmy, c, mayo);
    toma("mes con nombre en caja de números", u"1/may/2026"_s, dmy, c, mayo);
    toma("formato corto, año corto", u"01/05/26"_s, u"dd/MM/yy"_s, Mexico, mayo);
    toma("formato corto, año largo", u"01/05/2026"_s, u"dd/MM/yy"_s, Mexico, mayo);
    toma("formato corto, como se muestra", u"17/12/26"_s, u"dd/MM/yy"_s, Mexico, Inicio);
    toma("mes abreviado", u"01/may/2026"_s, u"dd/MMM/yyyy"_s, Mexico, mayo);
    toma("mes abreviado, como se muestra", u"17/dic/2026"_s, u"dd/MMM/yyyy"_s, Mexico, Inicio);
    toma("mes en mayúsculas", u"1 MAY 26"_s, u"dd/MMM/yyyy"_s, Mexico, mayo);
    toma("mes con su nombre", u"1 mayo 2026"_s, u"dd/MMM/yyyy"_s, Mexico, mayo);
    toma("septiembre de la impresión", u"1/sep/2026"_s, u"dd/MMM/yyyy"_s, Mexico, QDate(2026, 9, 1));
    toma("septiembre del idioma", u"1/sept./2026"_s, u"dd/MMM/yyyy"_s, Mexico, QDate(2026, 9, 1));
    toma("mes con número en caja de nombres", u"01/05/2026"_s, u"dd/MMM/yyyy"_s, Mexico, mayo);
    toma("mes pegado a las cifras", u"01may2026"_s, u"dd/MMM/yyyy"_s, Mexico, mayo);
    toma("fecha corta del sistema, con barras", u"01/05/26"_s, u"d MMM yyyy"_s, c, mayo);
    toma("fecha corta del sistema, como se muestra", u"17 Dec 2026"_s, u"d MMM yyyy"_s, c, Inicio);
    toma("fecha corta del sistema, en español", u"1 may 2026"_s, u"d MMM yyyy"_s, c, mayo);
    toma("año", u"2025"_s, u"yyyy"_s, c, QDate(2025, 12, 17));
    toma("año corto en caja de año", u"25"_s, u"yyyy"_s, c, QDate(2025, 12, 17));
    toma("año de un 29 de febrero", u"2025"_s, u"yyyy"_s, c, QDate(2025, 2, 28), QDate(2024, 2, 29));

    rechaza("día que el mes no tiene", u"31/02/2026"_s, dmy,
            u"\"31/02/2026\" no es una fecha: febrero de 2026 no tiene día 31."_s);
    rechaza("día cero", u"00/05/2026"_s, dmy,
            u"\"00/05/2026\" no es una fecha: mayo de 2026 no tiene día 0."_s);
    rechaza("mes trece", u"45/13/2026"_s, dmy, u"\"45/13/2026\" no es una fecha: no hay mes 13."_s);
    rechaza("año cero", u"01/05/0000"_s, dmy, u"\"01/05/0000\" no es una fecha: no hay año 0."_s);
    rechaza("letras", u"abc"_s, dmy, Generico(u"abc"_s));
    rechaza("sin año", u"01/05"_s, dmy, Generico(u"01/05"_s));
    rechaza("año de tres cifras", u"01/05/202"_s, dmy, Generico(u"01/05/202"_s));
    rechaza("siete cifras", u"0105202"_s, dmy, Generico(u"0105202"_s));
    rechaza("día de tres cifras", u"001/05/2026"_s, dmy, Generico(u"001/05/2026"_s));
    rechaza("otro signo", u"01/05/2026!"_s, dmy, Generico(u"01/05/2026!"_s));
    rechaza("partes de más", u"01/05/2026/1"_s, dmy, Generico(u"01/05/2026/1"_s));
    rechaza("vacía", u"  "_s, dmy,
            u"Falta la fecha: escriba el día, el mes y el año, por ejemplo 01/05/2026."_s);
    rechaza("mes desconocido", u"01/xyz/2026"_s, u"dd/MMM/yyyy"_s,
            u"\"01/xyz/2026\" no es una fecha: \"xyz\" no es un mes."_s);
    rechaza("año con letras", u"dos mil"_s, u"yyyy"_s,
            u"\"dos mil\" no es un año: escriba el año, por ejemplo 2026."_s);
    rechaza("año de tres cifras en caja de año", u"202"_s, u"yyyy"_s,
            u"\"202\" no es un año: escriba el año, por ejemplo 2026."_s);
}

void tst_CajaFecha::leer()
{
    QFETCH(QString, texto);
    QFETCH(QString, formato);
    QFETCH(QLocale, idioma);
    QFETCH(QDate, base);
    QFETCH(QDate, fecha);
    QFETCH(QString, rechazo);
    const CajaFecha::Lectura leido = CajaFecha::Leer(texto, formato, base, idioma);
    QCOMPARE(leido.fecha.value_or(QDate()), fecha);
    QCOMPARE(leido.rechazo, rechazo);
}

// The whole date typed, however the focus came into the box, is its date
// at once and after the box is left by Tab, shown in the box's format.
void tst_CajaFecha::tecleado_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QLocale>("idioma");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<QString>("tecleado"); // "\b": Backspace
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("mostrado");
    const QDate mayo(2026, 5, 1);
    const QString dmy = u"dd/MM/yyyy"_s;
    const QLocale c = QLocale::c();
    QTest::newRow("barras, tab") << dmy << c << int(Tab) << "01/05/2026" << mayo << "01/05/2026";
    QTest::newRow("barras, clic") << dmy << c << int(Clic) << "01/05/2026" << mayo << "01/05/2026";
    QTest::newRow("barras, clic en la caja")
        << dmy << c << int(ClicEnCaja) << "01/05/2026" << mayo << "01/05/2026";
    QTest::newRow("sin ceros, tab hacia atrás")
        << dmy << c << int(Atras) << "1/5/2026" << mayo << "01/05/2026";
    QTest::newRow("año corto, por el programa")
        << dmy << c << int(Programa) << "01/05/26" << mayo << "01/05/2026";
    QTest::newRow("sin ceros, clic") << dmy << c << int(Clic) << "1/5/2026" << mayo << "01/05/2026";
    QTest::newRow("guiones, tab") << dmy << c << int(Tab) << "1-5-26" << mayo << "01/05/2026";
    QTest::newRow("cifras solas, clic") << dmy << c << int(Clic) << "01052026" << mayo << "01/05/2026";
    QTest::newRow("cifras solas, año corto, tab") << dmy << c << int(Tab) << "010526" << mayo << "01/05/2026";
    QTest::newRow("con borrado") << dmy << c << int(Tab) << "01/05/2025\b6" << mayo << "01/05/2026";
    QTest::newRow("formato corto, tab")
        << "dd/MM/yy" << Mexico << int(Tab) << "01/05/26" << mayo << "01/05/26";
    QTest::newRow("formato corto, año largo, clic")
        << "dd/MM/yy" << Mexico << int(Clic) << "01/05/2026" << mayo << "01/05/26";
    QTest::newRow("mes abreviado, tab")
        << "dd/MMM/yyyy" << Mexico << int(Tab) << "1 may 2026" << mayo << "01/may/2026";
    QTest::newRow("mes abreviado, con número, clic")
        << "dd/MMM/yyyy" << Mexico << int(Clic) << "01/05/2026" << mayo << "01/may/2026";
    QTest::newRow("fecha corta del sistema, clic")
        << "" << c << int(Clic) << "01/05/26" << mayo << "1 May 2026";
    QTest::newRow("fecha corta de México, tab")
        << "" << Mexico << int(Tab) << "01/05/26" << mayo << "01/05/26";
    QTest::newRow("año, tab") << "yyyy" << c << int(Tab) << "2025" << QDate(2025, 12, 17) << "2025";
    QTest::newRow("año corto, clic") << "yyyy" << c << int(Clic) << "25" << QDate(2025, 12, 17) << "2025";
}

void tst_CajaFecha::tecleado()
{
    QFETCH(QString, formato);
    QFETCH(QLocale, idioma);
    QFETCH(int, entrada);
    QFETCH(QString, tecleado);
    QFETCH(QDate, fecha);
    QFETCH(QString, mostrado);
    MensajesGrabadora mensajes;
    Ventana v(formato, idioma);
    v.Entrar(Entrada(entrada));
    // What is typed replaces the whole date the box shows.
    QCOMPARE(v.Texto()->selectedText(), v.Texto()->text());
    for (const QChar tecla : tecleado) {
        if (tecla == u'\b')
            PulsarEnFoco(Qt::Key_Backspace);
        else
            TeclearEnFoco(QString(tecla));
    }
    // Before the focus leaves, the box already holds what was typed, as typed.
    QCOMPARE(v.caja->date(), fecha);
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_VERIFY(!v.caja->hasFocus());
    QCOMPARE(v.caja->date(), fecha);
    QCOMPARE(v.caja->text(), mostrado);
    QCOMPARE(mensajes.textos(), QStringList());
}

// A text that is no date: leaving the box (Tab, Enter, a click elsewhere)
// says so, the focus stays in it with the text selected, and the box keeps
// the date it held.
void tst_CajaFecha::rechazado_data()
{
    QTest::addColumn<QString>("tecleado"); // "\b": Backspace
    QTest::addColumn<int>(
        "salida"); // the key that leaves the box; 0: a click on "Aceptar"; 1: on the other box
    QTest::addColumn<QString>("mensaje");
    const int tab = Qt::Key_Tab;
    const int enter = Qt::Key_Return;
    QTest::newRow("día que el mes no tiene, tab")
        << "31/02/2026" << tab << u"\"31/02/2026\" no es una fecha: febrero de 2026 no tiene día 31."_s;
    QTest::newRow("mes trece, enter")
        << "45/13/2026" << enter << u"\"45/13/2026\" no es una fecha: no hay mes 13."_s;
    QTest::newRow("letras, clic en Aceptar") << "abc" << 0 << Generico(u"abc"_s);
    QTest::newRow("sin año, clic en otra caja") << "01/05" << 1 << Generico(u"01/05"_s);
    QTest::newRow("año de tres cifras, tab") << "01/05/202" << tab << Generico(u"01/05/202"_s);
    QTest::newRow("siete cifras, enter") << "0105202" << enter << Generico(u"0105202"_s);
    QTest::newRow("borrada, tab")
        << "\b" << tab << u"Falta la fecha: escriba el día, el mes y el año, por ejemplo 01/05/2026."_s;
}

void tst_CajaFecha::rechazado()
{
    QFETCH(QString, tecleado);
    QFETCH(int, salida);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    Ventana v;
    auto *aceptar = new QPushButton(u"Aceptar"_s, &v.dialogo);
    aceptar->setDefault(true);
    v.dialogo.layout()->addWidget(aceptar);
    aceptar->show();
    QSignalSpy aceptado(aceptar, &QPushButton::clicked);
    auto *salidas = new ContadorSalidas(v.otra);
    const QColor normal = v.caja->palette().color(QPalette::Base);
    v.Entrar(Tab);
    for (const QChar tecla : tecleado) {
        if (tecla == u'\b')
            PulsarEnFoco(Qt::Key_Backspace);
        else
            TeclearEnFoco(QString(tecla));
    }
    const QString texto = v.Texto()->text();
    if (salida == 0)
        QTest::mouseClick(aceptar, Qt::LeftButton);
    else if (salida == 1)
        QTest::mouseClick(v.otra, Qt::LeftButton);
    else
        PulsarEnFoco(Qt::Key(salida));

    QTRY_COMPARE(mensajes.textos(), QStringList{mensaje});
    QCOMPARE(mensajes.mensajes().constFirst().icono, Mensajes::Icono::Exclamacion);
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(v.Texto()->text(), texto);
    QCOMPARE(v.Texto()->selectedText(), texto);
    QCOMPARE(v.caja->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    QCOMPARE(aceptado.count(), 0);
    QCOMPARE(salidas->cuantas, 0);
    // Nothing of the text was taken, not even a date in a part of it.
    QCOMPARE(v.caja->date(), Inicio);

    // Leaving it again, by the user or by the program, meets the same
    // refusal; told once, the user is not told again for that text.
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_VERIFY(v.caja->hasFocus());
    v.otra->setFocus();
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(mensajes.textos().size(), 1);
    QCOMPARE(v.caja->date(), Inicio);

    // Typed again, the date is taken.
    TeclearEnFoco(u"01/05/2026"_s);
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_VERIFY(!v.caja->hasFocus());
    QCOMPARE(mensajes.textos().size(), 1);
    QCOMPARE(v.caja->date(), QDate(2026, 5, 1));
    QCOMPARE(v.caja->palette().color(QPalette::Base), normal);
    QCOMPARE(aceptado.count(), 0);
}

// While the box shows a text that is no date, nothing acts on the date it
// held: a command key comes to the box and meets the refusal, and the box
// the clerk clicked into, never really reached, is not left either when
// the focus goes back.
void tst_CajaFecha::rechazadoSinEfectos_data()
{
    OrdenesRechazadas::AgregarCasos();
}

void tst_CajaFecha::rechazadoSinEfectos()
{
    MensajesGrabadora mensajes;
    Ventana v;
    v.Entrar(Tab);
    TeclearEnFoco(u"31/02/2026"_s);
    if (!OrdenesRechazadas::Probar(v.dialogo, v.caja, v.otra))
        return;
    QCOMPARE(mensajes.textos(),
             QStringList{u"\"31/02/2026\" no es una fecha: febrero de 2026 no tiene día 31."_s});
    QCOMPARE(v.caja->date(), Inicio);
}

// A text that is no date, or a date past the box's range, holds back no
// command that leaves the window: it closes at once, nothing told, and the
// box keeps its date.
void tst_CajaFecha::salidaConRechazado_data()
{
    OrdenesRechazadas::AgregarSalidas();
}

void tst_CajaFecha::salidaConRechazado()
{
    for (const QString &tecleado : {u"31/02/2026"_s, u"01/05/2030"_s}) {
        MensajesGrabadora mensajes;
        Ventana v;
        v.caja->setDateRange(QDate(2026, 1, 1), QDate(2027, 12, 31));
        v.Entrar(Tab);
        TeclearEnFoco(tecleado);
        if (!OrdenesRechazadas::ProbarSalida(v.dialogo, v.caja))
            return;
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(v.caja->date(), Inicio);
    }
}

// A default button or an action that reads the box while it still has the
// focus reads the date the user typed.
void tst_CajaFecha::leidoConElFoco_data()
{
    QTest::addColumn<int>("tecla");
    QTest::newRow("Enter en el botón por omisión") << int(Qt::Key_Return);
    QTest::newRow("atajo de una acción") << int(Qt::Key_F8);
}

void tst_CajaFecha::leidoConElFoco()
{
    QFETCH(int, tecla);
    Ventana v;
    auto *aceptar = new QPushButton(u"Aceptar"_s, &v.dialogo);
    aceptar->setDefault(true);
    v.dialogo.layout()->addWidget(aceptar);
    aceptar->show();
    auto *accion = new QAction(&v.dialogo);
    accion->setShortcut(Qt::Key_F8);
    v.dialogo.addAction(accion);
    QList<QDate> leidas;
    QObject::connect(aceptar, &QPushButton::clicked, &v.dialogo, [&] { leidas << v.caja->date(); });
    QObject::connect(accion, &QAction::triggered, &v.dialogo, [&] { leidas << v.caja->date(); });
    v.Entrar(Clic);
    TeclearEnFoco(u"1/5/2026"_s);
    PulsarEnFoco(Qt::Key(tecla));
    QCOMPARE(leidas, QList<QDate>{QDate(2026, 5, 1)});
    QVERIFY(v.caja->hasFocus());
}

void tst_CajaFecha::otraSubventana_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("mostrado"); // while the other sub-window is active
    QTest::addColumn<QString>("mensaje");  // on the click on the command
    QTest::newRow("fecha") << u"1/5/26"_s << u"01/05/2026"_s << QString();
    QTest::newRow("no es fecha") << u"31/02/2026"_s << u"31/02/2026"_s
                                 << u"\"31/02/2026\" no es una fecha: febrero de 2026 no tiene día 31."_s;
}

// The user looks at another sub-window of the main window's area and comes
// back by a click on a command of the date's window: the other window takes
// the activation as it would, and the command reads the date he typed, or
// meets the refusal of a text that is no date.
void tst_CajaFecha::otraSubventana()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, mostrado);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    QMdiArea area;
    auto *ventana = new QWidget;
    auto *columna = new QVBoxLayout(ventana);
    CajaFecha *caja = Controles::Fecha(ventana, "caja", QRect());
    caja->setDate(Inicio);
    auto *buscar = new QPushButton(u"Buscar"_s, ventana);
    columna->addWidget(caja);
    columna->addWidget(buscar);
    QMdiSubWindow *marco = area.addSubWindow(ventana);
    auto *otra = new QLineEdit;
    QMdiSubWindow *otroMarco = area.addSubWindow(otra);
    area.resize(600, 400);
    marco->setGeometry(0, 0, 250, 150);
    otroMarco->setGeometry(300, 0, 250, 80);
    area.show();
    QApplication::setActiveWindow(&area);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QList<QDate> leidas;
    QObject::connect(buscar, &QPushButton::clicked, ventana, [&] { leidas << caja->date(); });
    area.setActiveSubWindow(marco);
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    TeclearEnFoco(tecleado);
    QTest::mouseClick(otra, Qt::LeftButton);
    QTRY_COMPARE(area.activeSubWindow(), otroMarco);
    QCOMPARE(QApplication::focusWidget(), otra);
    QCOMPARE(caja->text(), mostrado);
    QCOMPARE(mensajes.textos(), QStringList());

    QTest::mouseClick(buscar, Qt::LeftButton);
    if (mensaje.isEmpty()) {
        QCOMPARE(leidas, QList<QDate>{QDate(2026, 5, 1)});
        QCOMPARE(mensajes.textos(), QStringList());
        return;
    }
    QTRY_COMPARE(mensajes.textos(), QStringList{mensaje});
    QTRY_VERIFY(caja->hasFocus());
    QCOMPARE(caja->text(), tecleado);
    QCOMPARE(leidas, QList<QDate>());
    QCOMPARE(caja->date(), Inicio);
}

// A date pasted over the one shown is the box's date at once; a pasted text
// with a sign no date is written with does not get in.
void tst_CajaFecha::pegado()
{
    Ventana v;
    v.Entrar(Tab);
    QApplication::clipboard()->setText(u"01/05/2026"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v.caja->date(), QDate(2026, 5, 1));
    QCOMPARE(v.Texto()->text(), u"01/05/2026"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(u"$2,000"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v.Texto()->text(), u"01/05/2026"_s);
    v.Salir();
    QCOMPARE(v.caja->date(), QDate(2026, 5, 1));
}

// Up and Down step the part of the date the caret is in, the day when the
// whole date is selected; the part stepped stays selected.
void tst_CajaFecha::flechas()
{
    Ventana v;
    v.Entrar(Tab);
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(v.caja->date(), QDate(2026, 12, 18));
    QCOMPARE(v.Texto()->selectedText(), u"18"_s);
    PulsarEnFoco(Qt::Key_Down);
    PulsarEnFoco(Qt::Key_Down);
    QCOMPARE(v.caja->date(), QDate(2026, 12, 16));
    PulsarEnFoco(Qt::Key_End);
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(v.caja->date(), QDate(2027, 12, 16));
    QCOMPARE(v.Texto()->selectedText(), u"2027"_s);
    // Into the month.
    PulsarEnFoco(Qt::Key_Home);
    PulsarEnFoco(Qt::Key_Right);
    PulsarEnFoco(Qt::Key_Right);
    PulsarEnFoco(Qt::Key_Right);
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(v.caja->date(), QDate(2028, 1, 16));
    // A typed date is taken first; the caret in its year steps the year.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"1/5/2026"_s);
    for (int i = 0; i < 3; ++i)
        PulsarEnFoco(Qt::Key_Left);
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(v.caja->date(), QDate(2027, 5, 1));
    QCOMPARE(v.caja->text(), u"01/05/2027"_s);
    // A text that is no date gives way to the date the box held, stepped
    // by its day, unrefused.
    MensajesGrabadora mensajes;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"31/02/2026"_s);
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(v.caja->date(), QDate(2027, 5, 2));
    QCOMPARE(v.caja->text(), u"02/05/2027"_s);
}

// The calendar opens from the box's arrow and the date picked in it is the
// box's, over a text the user had typed and not finished.
void tst_CajaFecha::calendario()
{
    MensajesGrabadora mensajes;
    Ventana v;
    v.Entrar(Tab);
    TeclearEnFoco(u"31/02"_s);
    QTest::mouseClick(v.caja, Qt::LeftButton, {}, QPoint(v.caja->width() - 4, v.caja->height() / 2));
    QCalendarWidget *calendario = v.caja->calendarWidget();
    QTRY_VERIFY(calendario->isVisible());
    QCOMPARE(calendario->selectedDate(), Inicio);
    PulsarEnFoco(Qt::Key_Right);
    PulsarEnFoco(Qt::Key_Return);
    QTRY_VERIFY(!calendario->isVisible());
    QCOMPARE(v.caja->date(), QDate(2026, 12, 18));
    QCOMPARE(v.caja->text(), u"18/12/2026"_s);
    v.Salir();
    QCOMPARE(mensajes.textos(), QStringList());
}

// A text that is no date is put right with the box's own keys: F4 or
// Alt+Down open the calendar on the date the box held, Up and Down step
// that date, each in place of the text and without a word; the date picked
// or stepped is the box's when the clerk moves on. The date the box holds
// is not today's: the clerk typed it, just as the box shows it, and
// confirmed it with Return; the refused text keeps it.
void tst_CajaFecha::teclasQueCorrigen_data()
{
    QTest::addColumn<int>("abrir"); // 0: no calendar
    QTest::addColumn<int>("alt");
    QTest::addColumn<int>("paso");
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("F4, un día escogido, arriba")
        << int(Qt::Key_F4) << 0 << int(Qt::Key_Up) << QDate(2026, 3, 11);
    QTest::newRow("Alt+abajo, un día escogido, abajo")
        << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Down) << QDate(2026, 3, 7);
    QTest::newRow("arriba") << 0 << 0 << int(Qt::Key_Up) << QDate(2026, 3, 10);
    QTest::newRow("abajo") << 0 << 0 << int(Qt::Key_Down) << QDate(2026, 3, 8);
}

void tst_CajaFecha::teclasQueCorrigen()
{
    QFETCH(int, abrir);
    QFETCH(int, alt);
    QFETCH(int, paso);
    QFETCH(QDate, fecha);
    MensajesGrabadora mensajes;
    Ventana v;
    v.Entrar(Tab);
    const QDate tenia(2026, 3, 9);
    TeclearEnFoco(u"09/03/2026"_s);
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(v.caja->date(), tenia);
    TeclearEnFoco(u"31/02/2026"_s);
    QCOMPARE(v.caja->date(), tenia);
    if (abrir) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(abrir), Qt::KeyboardModifiers(alt));
        QCalendarWidget *calendario = v.caja->calendarWidget();
        QVERIFY(calendario->isVisible());
        QCOMPARE(calendario->selectedDate(), tenia);
        QCOMPARE(v.caja->text(), u"09/03/2026"_s);
        // The next day picked, or the one before.
        const bool siguiente = abrir == Qt::Key_F4;
        PulsarEnFoco(siguiente ? Qt::Key_Right : Qt::Key_Left);
        PulsarEnFoco(Qt::Key_Return);
        QTRY_VERIFY(!calendario->isVisible());
        QCOMPARE(v.caja->date(), tenia.addDays(siguiente ? 1 : -1));
        QTRY_VERIFY(v.caja->hasFocus());
    }
    PulsarEnFoco(Qt::Key(paso));
    QCOMPARE(v.caja->date(), fecha);
    QCOMPARE(v.caja->text(), fecha.toString(u"dd/MM/yyyy"_s));
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), v.otra);
    QCOMPARE(v.caja->date(), fecha);
    QCOMPARE(mensajes.textos(), QStringList());
}

// A date set by the program replaces a refused text and its mark; a window
// reading the box on a command of its own meets the refusal through
// Comprobar, told once.
void tst_CajaFecha::porCodigo()
{
    MensajesGrabadora mensajes;
    Ventana v;
    const QColor normal = v.caja->palette().color(QPalette::Base);
    v.Entrar(Tab);
    QVERIFY(v.caja->Comprobar());
    TeclearEnFoco(u"31/02/2026"_s);
    QVERIFY(!v.caja->Comprobar());
    QVERIFY(!v.caja->Comprobar());
    QCOMPARE(mensajes.textos(),
             QStringList{u"\"31/02/2026\" no es una fecha: febrero de 2026 no tiene día 31."_s});
    QCOMPARE(v.caja->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    v.caja->setDate(QDate(2026, 5, 1));
    QCOMPARE(v.caja->text(), u"01/05/2026"_s);
    QCOMPARE(v.caja->palette().color(QPalette::Base), normal);
    QVERIFY(v.caja->Comprobar());
    v.Salir();
    QCOMPARE(v.caja->date(), QDate(2026, 5, 1));
    QCOMPARE(mensajes.textos().size(), 1);
}

// A date outside the box's range is refused, not brought within it.
void tst_CajaFecha::limites()
{
    MensajesGrabadora mensajes;
    Ventana v;
    v.caja->setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
    v.Entrar(Tab);
    TeclearEnFoco(u"01/05/2027"_s);
    QCOMPARE(v.caja->date(), Inicio);
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_COMPARE(mensajes.textos(),
                 QStringList{u"\"01/05/2027\" está fuera de las fechas que admite la caja: del 01/01/2026 al "
                             u"31/12/2026."_s});
    QTRY_VERIFY(v.caja->hasFocus());
    QCOMPARE(v.caja->date(), Inicio);
    TeclearEnFoco(u"31/12/26"_s);
    PulsarEnFoco(Qt::Key_Tab);
    QTRY_VERIFY(!v.caja->hasFocus());
    QCOMPARE(v.caja->date(), QDate(2026, 12, 31));
}

KANTELO_PRUEBA(tst_CajaFecha)
#include "tst_CajaFecha.moc"
