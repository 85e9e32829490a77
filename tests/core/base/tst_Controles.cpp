/*
 * Widget tests for the Controles factory functions. Each test builds a real window, creates
 * controls through Caja, Boton, BotonOculto, Etiqueta, Accion or ListaEditable, then drives them
 * with keys from Teclado.h or with a palette change. It then checks the resulting text, current
 * entry, clicks, colours or alignment. Each _data slot fills QTest columns, and the slot of the
 * same name runs once per row, fetching that row's values. Tests that go through application focus
 * first show the window, wait until it is active and wait until the target really has focus,
 * because key clicks reach only the focused widget of the active window.
 */
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/Controles.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/ModEstandarFormularios.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Controles;

class tst_Controles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cajaLimitaYFiltra_data();
    void cajaLimitaYFiltra();
    void enterDelDialogo_data();
    void enterDelDialogo();
    void loNoDadoSigueAlControlYALaVentana();
    void listaEditableGuardaLoTecleado_data();
    void listaEditableGuardaLoTecleado();
};

void tst_Controles::cajaLimitaYFiltra_data()
{
    QTest::addColumn<int>("largo");
    QTest::addColumn<bool>("mayusculas");
    QTest::addColumn<QString>("filtro"); // empty: none
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("esperado");
    // With largo 0 and no filter the typed text passes unchanged, accents and ñ included, so 0
    // acts as no length limit here.
    QTest::newRow("sin límite ni filtro") << 0 << false << ""
                                          << "josé ñ-1"
                                          << "josé ñ-1";
    QTest::newRow("límite") << 3 << false << ""
                            << "abcdef"
                            << "abc";
    QTest::newRow("mayúsculas sin filtro") << 0 << true << ""
                                           << "josé ñ-1"
                                           << "JOSÉ Ñ-1";
    // The filter drops what it refuses: from a1b2 only 1 and 2 reach the box.
    QTest::newRow("filtro sin mayúsculas") << 0 << false << "SoloDigitos"
                                           << "a1b2"
                                           << "12";
    // Uppercase and filter together: x, a and ñ are raised and kept, & and the digits stay, and
    // only the hyphen is dropped.
    QTest::newRow("filtro y mayúsculas") << 0 << true << "SoloCaracteresRFC"
                                         << "xañ&0-1"
                                         << "XAÑ&01";
    // The limit applies to what survives the filter: of a1b2c3d4 the digits 1234 remain, and a
    // limit of 3 keeps 123.
    QTest::newRow("el límite cuenta lo que el filtro deja") << 3 << false << "SoloDigitos"
                                                            << "a1b2c3d4"
                                                            << "123";
    // Twenty letters against a limit of 15: only the first fifteen, A to O, are kept and raised.
    QTest::newRow("usuario del inicio") << 15 << true << ""
                                        << "abcdefghijklmnopqrst"
                                        << "ABCDEFGHIJKLMNO";
}

void tst_Controles::cajaLimitaYFiltra()
{
    QFETCH(int, largo);
    QFETCH(bool, mayusculas);
    QFETCH(QString, filtro);
    QFETCH(QString, tecleado);
    QFETCH(QString, esperado);
    // Stays default-constructed when the row gives no filter name, which the column marks as no
    // filter.
    FiltroTeclas::Filtro funcion;
    if (filtro == u"SoloDigitos")
        funcion = ModEstandar::SoloDigitos;
    else if (filtro == u"SoloCaracteresRFC")
        funcion = ModEstandar::SoloCaracteresRFC;
    // The window is never shown, because Teclear gets the box itself rather than going through
    // focus.
    QWidget ventana;
    QLineEdit *caja = Caja(&ventana, "txtPrueba", QRect(0, 0, 100, 20), {}, largo,
                           mayusculas ? FiltroTeclas::Mayusculas::Si : FiltroTeclas::Mayusculas::No, funcion);
    Teclear(caja, tecleado);
    QCOMPARE(caja->text(), esperado);
}

// The window's default button lies out of sight and still takes Enter; a
// button that must never take it passes it on even when it has the focus.
void tst_Controles::enterDelDialogo_data()
{
    // Object name of the widget that holds focus when Enter is pressed.
    QTest::addColumn<QString>("foco");
    // Object name of the only button expected to report a click.
    QTest::addColumn<QString>("pulsado");
    QTest::newRow("en la caja: el oculto por omisión") << "txtCaja"
                                                       << "cmdOK";
    QTest::newRow("en el botón que nunca lo recibe: el oculto por omisión") << "cmdCancel"
                                                                            << "cmdOK";
    QTest::newRow("en un botón normal: ese botón") << "cmdOtro"
                                                   << "cmdOtro";
}

void tst_Controles::enterDelDialogo()
{
    QFETCH(QString, foco);
    QFETCH(QString, pulsado);
    QDialog dialogo;
    // The fixed height is 100, so both hidden buttons, placed at y 120, lie below the visible
    // area.
    dialogo.setFixedSize(200, 100);
    Caja(&dialogo, "txtCaja", QRect(10, 10, 100, 20));
    QStringList pulsados;
    // Records the name of every button that emits clicked; the button is the context object, so
    // the connection ends with it.
    const auto anotar = [&pulsados](QPushButton *boton) {
        connect(boton, &QPushButton::clicked, boton, [&pulsados, boton] { pulsados << boton->objectName(); });
    };
    anotar(Boton(&dialogo, "cmdOtro", u"Otro"_s, QRect(10, 50, 80, 30)));
    anotar(BotonOculto(&dialogo, "cmdOK", u"&Aceptar"_s, QRect(10, 120, 80, 30), u"Aceptar los datos"_s,
                       Enter::PorOmision));
    anotar(BotonOculto(&dialogo, "cmdCancel", u"&Cancelar"_s, QRect(100, 120, 80, 30), u"Salir"_s,
                       Enter::Nunca));
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    auto *destino = dialogo.findChild<QWidget *>(foco);
    QVERIFY(destino);
    destino->setFocus();
    // Focus can arrive only after events are processed, so this retries until it matches or times
    // out.
    QTRY_COMPARE(QApplication::focusWidget(), destino);
    QTest::keyClick(destino, Qt::Key_Return);
    // A one-element list checks both that a single button reacted and which one.
    QCOMPARE(pulsados, QStringList{pulsado});
}

// What a caption is not given stays the control's own or its window's, so a
// clickable caption keeps its centred text and a window that recolours
// itself later recolours its captions too.
void tst_Controles::loNoDadoSigueAlControlYALaVentana()
{
    QWidget ventana;
    QLabel *simple = Etiqueta(&ventana, "lblSimple", u"Nombre:"_s, QRect(0, 0, 80, 20));
    QLabel *marino = Etiqueta(&ventana, "lblMarino", u"&Usuario:"_s, QRect(0, 20, 80, 20),
                              {.color = AzulMarino, .alineacion = Qt::AlignRight | Qt::AlignVCenter});
    EtiquetaBoton *accion = Accion(&ventana, "lblAceptar", u"Aceptar"_s, QRect(0, 40, 80, 20));
    // The palette changes after the captions exist: only captions whose colour was not set follow
    // it.
    QPalette rojo = ventana.palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    ventana.setPalette(rojo);

    QCOMPARE(simple->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(accion->palette().color(QPalette::WindowText), QColor(Qt::red));
    // An explicit colour survives the window's later palette change.
    QCOMPARE(marino->palette().color(QPalette::WindowText), AzulMarino);
    QCOMPARE(simple->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(marino->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Accion's caption is centred and underlined without being asked, unlike Etiqueta's left,
    // vertically centred default.
    QCOMPARE(accion->alignment(), Qt::AlignCenter);
    QVERIFY(accion->font().underline());
}

// What is typed stays as typed, key by key and when the box is left or
// Enter is pressed: no entry that begins with it or differs in letter case
// takes its place, and it is not added to the list. A text that is an
// entry's very text is that entry; the arrows pick an entry.
void tst_Controles::listaEditableGuardaLoTecleado_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("entrada"); // the current entry after the key; -1 none
    // BODEGA is entry 1's whole text and also the start of entry 0, BODEGA NORTE; it must stay
    // BODEGA at index 1, not grow into the longer entry.
    QTest::newRow("una entrada que empieza otra, Tab") << u"BODEGA"_s << int(Qt::Key_Tab) << u"BODEGA"_s << 1;
    QTest::newRow("una entrada que empieza otra, Enter")
        << u"BODEGA"_s << int(Qt::Key_Return) << u"BODEGA"_s << 1;
    // TRANS begins Transferencia but is kept as typed, and no entry becomes current.
    QTest::newRow("el comienzo de una entrada, Tab") << u"TRANS"_s << int(Qt::Key_Tab) << u"TRANS"_s << -1;
    QTest::newRow("el comienzo de una entrada, Enter")
        << u"TRANS"_s << int(Qt::Key_Return) << u"TRANS"_s << -1;
    // bodega differs from entry 1 only in letter case, so it is kept and matches nothing.
    QTest::newRow("otra letra, Tab") << u"bodega"_s << int(Qt::Key_Tab) << u"bodega"_s << -1;
    QTest::newRow("otra letra de una entrada entera, Enter")
        << u"EFECTIVO"_s << int(Qt::Key_Return) << u"EFECTIVO"_s << -1;
    // Down after BOD makes entry 0 current and its text replaces the typed one.
    QTest::newRow("la flecha elige") << u"BOD"_s << int(Qt::Key_Down) << u"BODEGA NORTE"_s << 0;
}

void tst_Controles::listaEditableGuardaLoTecleado()
{
    QFETCH(QString, tecleado);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(int, entrada);
    QStringList vistos; // outlives the window, whose list reports its last change as it goes
    QWidget ventana;
    ventana.resize(300, 100);
    QComboBox *lista = ListaEditable(&ventana, "cmbPrueba", QRect(10, 10, 200, 22));
    // BODEGA NORTE comes before BODEGA, so completing by prefix would reach the longer entry
    // first.
    const QStringList entradas{u"BODEGA NORTE"_s, u"BODEGA"_s, u"Transferencia"_s, u"Efectivo"_s};
    lista->addItems(entradas);
    // addItems makes entry 0 current; clearing it starts the box empty, and the signal is
    // connected afterwards so vistos holds only typed changes.
    lista->setCurrentIndex(-1);
    // Gives Tab a widget to move focus to, so the list is really left.
    Caja(&ventana, "txtSiguiente", QRect(10, 50, 200, 22));
    connect(lista, &QComboBox::currentTextChanged, &ventana, [&vistos](const QString &t) { vistos << t; });
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    lista->setFocus();
    QTRY_VERIFY(lista->hasFocus());

    TeclearEnFoco(tecleado);
    // A handler of the text sees each key's text, nothing filled in.
    QStringList tecleados;
    // One expected change per key, each a longer prefix: BOD gives B, BO, BOD.
    for (qsizetype i = 1; i <= tecleado.size(); ++i)
        tecleados << tecleado.left(i);
    QCOMPARE(vistos, tecleados);
    // The key is stored as int in its column and cast back here.
    PulsarEnFoco(Qt::Key(tecla));
    QCOMPARE(lista->currentText(), texto);
    QCOMPARE(lista->currentIndex(), entrada);
    // The list after the key must equal the original entries in order: nothing typed was added.
    QStringList tras;
    for (int i = 0; i < lista->count(); ++i)
        tras << lista->itemText(i);
    QCOMPARE(tras, entradas);
}

KANTELO_PRUEBA(tst_Controles)
#include "tst_Controles.moc"
