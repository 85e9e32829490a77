#pragma once

#include <QApplication>
#include <QString>
#include <QTableWidget>
#include <QTest>

// Types into the box a line grid lays over its cell (renglon from 1) and
// commits it with Enter, as a clerk edits a line: the first key opens the
// box, which takes the rest. The window is made active again first, should
// a message or another window have taken the activation.
inline void EscribirEnCelda(QWidget *ventana, QTableWidget *grid, int renglon, int columna, const QString &texto)
{
    if (!ventana->isActiveWindow()) {
        ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana));
    }
    grid->setFocus();
    grid->setCurrentCell(renglon - 1, columna);
    QTest::keyClicks(grid, texto.left(1));
    QWidget *caja = QApplication::focusWidget();
    QVERIFY(caja && caja != grid);
    if (texto.size() > 1)
        QTest::keyClicks(caja, texto.mid(1));
    QTest::keyClick(caja, Qt::Key_Return);
}
