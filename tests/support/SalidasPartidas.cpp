#include "SalidasPartidas.h"

#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace SalidasPartidas {

namespace {

// Zero-based column indexes, as QTableWidget counts them; Costo is only a target for leaving the
// box by clicking another cell.
enum Col { Cantidad = 2, Costo = 3, Marca = 5 };

// Two decimal points, so it cannot parse as a number.
const QString NoEsNumero = u"1.2.3"_s;
// Five decimals, one more than the rejection message allows.
const QString Decimales = u"1.23456"_s;

// Joins quantity and mark with '|' so one comparison checks both, e.g. "7.00|" followed by the
// mark.
QString Linea(const QTableWidget *grid, int renglon)
{
    return Celda(grid, renglon, Cantidad) + u'|' + Celda(grid, renglon, Marca);
}

} // namespace

void AgregarCasos()
{
    // These names must match the QFETCH calls in Rehusar, or the fetch fails at run time.
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("rechazo");
    const QString invalido = u"\"1.2.3\" no es un número válido."_s;
    const QString demasiados =
        u"\"1.23456\" lleva más de 4 decimales: escriba el número con 4 decimales como máximo."_s;
    // Every case is repeated for each engine, with the row name built by NombreFila from the
    // engine and the description.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "flecha abajo")) << motor << NoEsNumero << u"abajo"_s << invalido;
        QTest::newRow(NombreFila(motor, "clic en otra celda")) << motor << NoEsNumero << u"celda"_s << invalido;
        QTest::newRow(NombreFila(motor, "tabulador")) << motor << NoEsNumero << u"tab"_s << invalido;
        QTest::newRow(NombreFila(motor, "borrar marcadas")) << motor << NoEsNumero << u"borrar"_s << invalido;
        QTest::newRow(NombreFila(motor, "aceptar")) << motor << NoEsNumero << u"aceptar"_s << invalido;
        // The over-precise text is tried only with the arrow key and the cell click.
        QTest::newRow(NombreFila(motor, "decimales de más y flecha abajo"))
            << motor << Decimales << u"abajo"_s << demasiados;
        QTest::newRow(NombreFila(motor, "decimales de más y clic en otra celda"))
            << motor << Decimales << u"celda"_s << demasiados;
    }
}

void ClicEnCelda(QTableWidget *grid, int renglon, int columna)
{
    // renglon - 1 turns the 1-based line into the table's 0-based row; an invalid rectangle (cell
    // not laid out or visible) stops the test rather than clicking a wrong point.
    const QRect celda = grid->visualItemRect(grid->item(renglon - 1, columna));
    QVERIFY(celda.isValid());
    ClicPorLaVentana(grid->viewport(), Qt::LeftButton, celda.center());
}

void Escribir(QTableWidget *grid, int renglon, int columna, const QString &texto)
{
    ClicEnCelda(grid, renglon, columna);
    // The grid, not an editor, must hold the focus, so that the first typed key is the one that
    // opens the box.
    QCOMPARE(QApplication::focusWidget(), grid);
    TeclearEnFoco(texto);
    PulsarEnFoco(Qt::Key_Return);
}

void Rehusar(const Captura &c, const MensajesGrabadora &mensajes)
{
    QFETCH(QString, tecleado);
    QFETCH(QString, salida);
    QFETCH(QString, rechazo);
    QTableWidget *g = c.grid;
    // Clicks and keys only reach the window once it is active.
    QVERIFY(QTest::qWaitForWindowActive(g->window()));
    // Line 1 marked: the delete button would remove it.
    ClicEnCelda(g, 1, Marca);
    QCOMPARE(Celda(g, 1, Marca), MarcaPuesta);
    Escribir(g, 1, Cantidad, u"7"_s);
    QCOMPARE(Linea(g, 1), u"7.00|"_s + MarcaPuesta);
    QCOMPARE(mensajes.textos(), QStringList());

    ClicEnCelda(g, 2, Cantidad);
    TeclearEnFoco(tecleado);
    QCOMPARE(QApplication::focusWidget(), c.TDBNumber1);
    QCOMPARE(c.TDBNumber1->text(), tecleado);
    // Any salida not listed, such as "aceptar", clicks the save button.
    if (salida == u"abajo")
        PulsarEnFoco(Qt::Key_Down);
    else if (salida == u"tab")
        PulsarEnFoco(Qt::Key_Tab);
    else if (salida == u"celda")
        ClicEnCelda(g, 1, Costo);
    else if (salida == u"borrar")
        ClicPorLaVentana(c.PicBorrar);
    else
        ClicPorLaVentana(c.CmdGuardar);
    // QTRY_ because the message can appear only after further event processing; exactly one
    // exclamation message is expected.
    QTRY_COMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{u"Kantelo | "_s + rechazo});
    QTRY_COMPARE(QApplication::focusWidget(), c.TDBNumber1);
    QVERIFY(c.TDBNumber1->isVisible());
    QCOMPARE(c.TDBNumber1->text(), tecleado);
    QCOMPARE(c.TDBNumber1->selectedText(), tecleado);
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(Linea(g, 1), u"7.00|"_s + MarcaPuesta);
    QCOMPARE(Linea(g, 2), u"1|"_s + MarcaVacia);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->currentColumn(), int(Cantidad));

    // Aceptar while the text stands: refused again, told once (a window
    // that saved would be closing).
    ClicPorLaVentana(c.CmdGuardar);
    // The recorded texts still holding a single rejection is what "told once" checks after the
    // second click.
    QCOMPARE(mensajes.textos(), QStringList{rechazo});
    // A QPointer turns to null if the box is deleted with a closing window, so the comparison
    // fails instead of touching a freed object.
    const QPointer<CajaNumero> caja = c.TDBNumber1;
    QTRY_COMPARE(QApplication::focusWidget(), caja.data());
    QCOMPARE(Linea(g, 2), u"1|"_s + MarcaVacia);
}

void Corregir(const Captura &c)
{
    // Entered with the refused text selected, so typing "2" replaces it rather than appending.
    QCOMPARE(QApplication::focusWidget(), c.TDBNumber1);
    TeclearEnFoco(u"2"_s);
    QCOMPARE(c.TDBNumber1->text(), u"2"_s);
    PulsarEnFoco(Qt::Key_Return);
    // Enter accepts: the box hides and the cell shows the value with two decimals.
    QVERIFY(!c.TDBNumber1->isVisible());
    QCOMPARE(Linea(c.grid, 2), u"2.00|"_s + MarcaVacia);
}

} // namespace SalidasPartidas
