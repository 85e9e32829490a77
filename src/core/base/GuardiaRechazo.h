#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QWidget;

// Keeps the user in a box while it shows a text the box refuses (an amount
// or a date that is none), before any rule of its window runs on it:
// - Enter, a function key or an Alt mnemonic comes to the box and meets the
//   refusal, so no default button, shortcut or command acts on what the
//   box held before;
// - leaving the box for another control of its window is refused, and a
//   click that tried to leave does not reach what it clicked (Foco);
// - another window or sub-window, a menu or the box's own popup taking the
//   keyboard is no leaving, but coming back from there to another control
//   of the box's window, or to a command of it, leaves the box (Foco's
//   pending leave), and so does a click on a command that takes no focus.
// 'rechazado' tells whether the box's text is refused now (false for a
// read-only box); 'rechazar' refuses it, through Rechazar. 'propia' names
// the keys the box answers itself whatever its text (a date box's keys for
// its calendar): they reach the box, and what they do there puts the text
// right. The box calls Adelantar as it takes the focus.
class GuardiaRechazo : public QObject {
public:
    GuardiaRechazo(QWidget *caja, std::function<bool()> rechazado, std::function<void()> rechazar,
                   std::function<bool(const QKeyEvent *)> propia = {});

    // Ahead of the box's other filters: the windows' rules on its keys and
    // on leaving it come after.
    void Adelantar();

    // For a window that reads the box on a key or a command of its own:
    // true when the box's text is not refused; else it is refused as on
    // leaving the box, and false.
    bool Comprobar();

    // The box marked, the message the first time for that text, the focus
    // back in the box: the program taking the focus away again (a window's
    // activation rule after the message closed) or several rules reading
    // the box on one key meet the same refusal in silence.
    void Rechazar(const QString &texto, const QString &mensaje);
    // The box's colours back, once it holds a value.
    void QuitarMarca();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool AlSalir(QEvent *evento);

    QWidget *m_caja;
    std::function<bool()> m_rechazado;
    std::function<void()> m_rechazar;
    std::function<bool(const QKeyEvent *)> m_propia;
    // The last text refused, told to the user (an empty text may be one).
    std::optional<QString> m_textoRechazado;
    // The box's colours before a refusal marked it.
    std::optional<QPalette> m_paletaAntes;
};
