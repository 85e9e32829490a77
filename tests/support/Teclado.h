#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QWidget;

// A click as the platform delivers it, through the control's window: the
// press gives the focus, activates the sub-window under it and a right
// button opens the control's context menu. At the control's centre unless
// punto (in the control's coordinates) says otherwise.
void ClicPorLaVentana(QWidget *control, Qt::MouseButton boton = Qt::LeftButton, QPoint punto = {});

// One key press per character, carrying the character as its text, as a
// keyboard layout that has the character would send it (QTest::keyClicks
// takes ASCII only).
void Teclear(QWidget *destino, const QString &texto);

// A key, or Teclear's characters, as the keyboard sends them: each to the
// widget that has the focus as it is pressed, so a key that moves the focus
// sends the next ones elsewhere (the test fails when none has it).
void PulsarEnFoco(Qt::Key tecla);
void TeclearEnFoco(const QString &texto);

// Teclear, with "\b" a Backspace.
void TeclearConBorrado(QWidget *destino, const QString &texto);

// What a clerk types over a box's content: a click into it, Ctrl+A, and
// TeclearConBorrado's keys.
void TeclearEncima(QWidget *caja, const QString &texto);

// What a clerk types into an editable list in place of its text: the focus
// given to it, its text selected and deleted, then TeclearEnFoco's keys.
void TeclearEnLista(QComboBox *combo, const QString &texto);

// What a clerk types over an editable list's text: a click into it, through
// the window, Ctrl+A and Teclear's keys; the test fails unless the click
// gave it the focus.
void TeclearEncimaDeLista(QComboBox *combo, const QString &texto);

// A pick from the combo's open list through the keyboard, as the user makes
// it: the list shown, the entry's row made current, Return. The entry
// already shown may be picked again.
void EscogerDeLista(QComboBox *combo, const QString &texto);
