#pragma once

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QString>

#include <optional>

class GuardiaRechazo;

// The one date box: every date a window lets the user type goes through it.
//
// It shows its date in its display format (dd/MM/yyyy, dd/MMM/yyyy, yyyy, or
// the workstation's short date), with its calendar where it has one, and
// takes the whole date the user types in the forms he writes it for that
// format: the parts with "/", "-", "." or blanks between them, one or two
// digits for the day and month, two or four for the year ("01/05/2026",
// "1-5-26"), the digits alone ("01052026", "010526"), and the month by its
// name ("1 may 2026", "01/dic/26") as well as by its number. A two-digit year
// is one of this century (26: 2026). A format without a day or month (a year
// box) keeps those of the date it holds.
//
// What is typed replaces what the box shows: the whole date is selected when
// the focus arrives, from the keyboard, from the program or by a click.
// Once the text is a date it is the box's date at once, so a default button
// or a shortcut that reads the box while it still has the focus reads what
// the user sees; Return and leaving the box show the date in the box's
// format. The Up and Down keys (and the wheel) step the part of the date
// the caret is in (the day when the whole date is selected), F4 and Alt+Down
// open its calendar, and Tab leaves the box rather than walking its parts.
//
// A text that is no date (31/02/2026, 45/13/2026, letters) is never turned
// into one: the box keeps the date it held when the user began typing, and
// the text is refused with a message, selected, the focus kept in the box,
// when the user leaves the box for another control of the window (also
// straight from another window he looked at) or presses Return, a function
// key or a mnemonic, before any rule the window runs on those keys or on
// leaving the box; a click that tried to leave does not reach what it
// clicked (GuardiaRechazo). A refused text is told once; the box stays
// marked until it holds a date. The keys that choose a date (the calendar's,
// Up and Down) put a refused text right: they start from the date the box
// held and replace the text.
class CajaFecha : public QDateEdit {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget *padre = nullptr);

    // For a window that reads the box on a key or a command of its own: true
    // when what the box shows is its date; else the text is refused as on
    // leaving the box, and false.
    bool Comprobar();

    // A text as a box of that display format and language reads it: the
    // date, or the message that refuses it. 'base' gives the parts the
    // format does not show; a date outside minimo..maximo is refused.
    struct Lectura {
        std::optional<QDate> fecha;
        QString rechazo; // empty when the text is taken
    };
    static Lectura Leer(const QString &texto, const QString &formato, const QDate &base,
                        const QLocale &idioma = QLocale::c(), const QDate &minimo = {},
                        const QDate &maximo = {});

protected:
    QValidator::State validate(QString &texto, int &posicion) const override;
    void fixup(QString &texto) const override;
    QDateTime dateTimeFromText(const QString &texto) const override;
    void stepBy(int pasos) override;
    StepEnabled stepEnabled() const override;
    bool focusNextPrevChild(bool siguiente) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    // The box's text, or another, as this box reads it.
    Lectura Leido() const;
    Lectura LeerTexto(const QString &texto) const;
    QString Mostrado() const { return textFromDateTime(dateTime()); }
    // The text differs from the box's date as the box shows it.
    bool Tecleado() const;
    bool TextoRechazado() const;
    void TomarTecleado();
    bool Confirmar();
    // The date kept, the text as the user left it.
    void Guardar(const QDate &fecha);
    void Mostrar();
    void Paso(int pasos);
    void Rechazar();
    void QuitarMarca();
    // A refused text put away: the box shows the date it held, which the
    // keys that choose a date start from.
    void Descartar();
    void AbrirCalendario();

    GuardiaRechazo *m_guardia;

    // What the box held when the user began typing.
    QDate m_fechaPrevia;
    // A change of date the box makes itself, as the user types.
    bool m_guardando = false;
    // A click that brought the focus: its release selects the date again,
    // which the press put the caret into.
    bool m_seleccionarAlSoltar = false;
};
