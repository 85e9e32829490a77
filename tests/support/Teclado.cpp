/*
 * Simulated keyboard and mouse input for widget tests, built on QTest. Teclear is the base: one
 * key event per character, carrying the character as its text. The other helpers combine it with
 * clicks, Ctrl+A, Backspace and Delete to reproduce how a user replaces text in boxes and editable
 * combos. The "EnFoco" variants look up QApplication::focusWidget before every key. A failed
 * QVERIFY or QCOMPARE inside a helper returns only from that helper, so the calling test keeps
 * running unless it checks QTest::currentTestFailed.
 */
#include "Teclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

void ClicPorLaVentana(QWidget *control, Qt::MouseButton boton, QPoint punto)
{
    // The click goes to the top-level QWindow, so the point is mapped into window coordinates. A
    // punto of (0,0) counts as null and also means the centre.
    QWidget *ventana = control->window();
    QTest::mouseClick(ventana->windowHandle(), boton, {},
                      control->mapTo(ventana, punto.isNull() ? control->rect().center() : punto));
}

void Teclear(QWidget *destino, const QString &texto)
{
    for (const QChar caracter : texto) {
        const QChar mayuscula = caracter.toUpper();
        // Qt::Key values for Latin-1 letters equal their upper-case codes: 'a' becomes 'A' (0x41,
        // Qt::Key_A) and 'ñ' becomes 'Ñ' (0xD1, Qt::Key_Ntilde). Characters above 0xFF get
        // Key_unknown but still carry their text.
        const auto tecla = mayuscula.unicode() <= 0xFF ? Qt::Key(mayuscula.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, destino, tecla, QString(caracter), Qt::NoModifier);
    }
}

void PulsarEnFoco(Qt::Key tecla)
{
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, tecla);
}

void TeclearEnFoco(const QString &texto)
{
    for (const QChar caracter : texto) {
        // The focus is read again for each character, so the keys after a Tab go to the next
        // widget.
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        Teclear(foco, QString(caracter));
    }
}

void TeclearConBorrado(QWidget *destino, const QString &texto)
{
    for (const QChar caracter : texto) {
        if (caracter == u'\b')
            QTest::keyClick(destino, Qt::Key_Backspace);
        else
            Teclear(destino, QString(caracter));
    }
}

void TeclearEncima(QWidget *caja, const QString &texto)
{
    QTest::mouseClick(caja, Qt::LeftButton);
    // Ctrl+A selects the whole content, so the first typed key replaces it.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    TeclearConBorrado(caja, texto);
}

void TeclearEnLista(QComboBox *combo, const QString &texto)
{
    combo->setFocus();
    // Focus may only arrive once the window is activated, so this polls instead of checking once.
    QTRY_VERIFY(combo->hasFocus());
    combo->lineEdit()->selectAll();
    PulsarEnFoco(Qt::Key_Delete);
    TeclearEnFoco(texto);
}

void TeclearEncimaDeLista(QComboBox *combo, const QString &texto)
{
    ClicPorLaVentana(combo);
    QCOMPARE(QApplication::focusWidget(), combo);
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    Teclear(combo->lineEdit(), texto);
}

void EscogerDeLista(QComboBox *combo, const QString &texto)
{
    // findText matches exactly and case-sensitively by default; -1 fails the test with the missing
    // text.
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->showPopup();
    QAbstractItemView *lista = combo->view();
    // The index is taken in modelColumn, the column the combo displays.
    lista->setCurrentIndex(combo->model()->index(i, combo->modelColumn()));
    QTest::keyClick(lista, Qt::Key_Return);
    // Return both commits the row and closes the popup.
    QVERIFY(!lista->isVisible());
    QCOMPARE(combo->currentText(), texto);
}
