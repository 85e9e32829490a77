#pragma once

#include <QString>

class QWidget;

// One key press per character, carrying the character as its text, as a
// keyboard layout that has the character would send it (QTest::keyClicks
// takes ASCII only).
void Teclear(QWidget *destino, const QString &texto);

// Teclear, with "\b" a Backspace.
void TeclearConBorrado(QWidget *destino, const QString &texto);
