#pragma once

#include "Decimal.h"

#include <QLineEdit>
#include <QString>

#include <optional>

class GuardiaRechazo;

// The one numeric box: every amount, rate and quantity a window lets the user
// type goes through it, so money is never read from a box as a double.
//
// While it has the focus it shows the plain number ("1053.3"); when the focus
// leaves it shows its pattern ("$1,053.30", through Formato). It takes what
// the user types or pastes in either form ("1053.33", "$1,053.33") and
// refuses keys that cannot be part of a number. Its value is always what its
// text reads at that moment, however the text got there (typed, pasted, the
// first key of a grid's editor written by code), so a default button, a
// shortcut or a toolbar action that reads the box while it still has the
// focus reads what the user sees; Return and leaving the box show the value
// as it was kept. The Up and Down keys add and take its step, within its
// limits. A box may be empty (a stored NULL): Valor() then gives 0 and
// Vacia() says so.
//
// What is typed replaces what the box shows whenever the user may not have
// chosen where the caret goes: the content is selected when the focus
// arrives from the keyboard, from the program (a window's activation, a
// rule that puts the focus there, a refusal returning to it), from a click,
// and on a click into a box that shows zero. A second click into a box that
// has the focus and shows another amount puts the caret where it fell, to
// edit it.
//
// A text that is not one number in the box's form (a second decimal point,
// more decimals than the box keeps unless it rounds them, a comma that groups
// no thousands) or a number outside its minimum and maximum is no amount:
// never rounded or brought into one, it leaves the box holding what it held
// when the user began typing, and it is refused with a message, the text
// selected and the focus kept in the box, when the user leaves the box for
// another control of the window, presses Return or gives a command of the
// window (Foco). Those refusals come before any rule the window runs on those
// keys or on leaving the box, and a click that tried to leave the box does
// not reach what it clicked. A refused text is told once; the box stays
// marked until it holds a number.
class CajaNumero : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaNumero(QWidget *padre = nullptr);

    // The output pattern shown while the box does not have the focus; its
    // decimals (the digits after the point, "0" and "#") are also the
    // decimals a typed value keeps, unless Decimales says otherwise.
    void setPatron(const QString &patron);
    QString Patron() const { return m_patron; }
    void setDecimales(int decimales);
    int Decimales() const { return m_decimales; }
    void setMinimo(const std::optional<Decimal> &minimo);
    void setMaximo(const std::optional<Decimal> &maximo);
    std::optional<Decimal> Minimo() const { return m_minimo; }
    std::optional<Decimal> Maximo() const { return m_maximo; }
    void setPaso(const Decimal &paso) { m_paso = paso; }
    // A box whose typed value is rounded to its decimals (half away from
    // zero) rather than refused when it carries more.
    void setRedondear(bool redondear) { m_redondear = redondear; }
    // A box whose typed value outside its limits becomes the nearest limit
    // rather than being refused.
    void setAcotar(bool acotar) { m_acotar = acotar; }

    Decimal Valor() const { return m_valor.value_or(Decimal()); }
    std::optional<Decimal> ValorOpcional() const { return m_valor; }
    bool Vacia() const { return !m_valor.has_value(); }
    // Set by code: rounded to the box's decimals (half away from zero) and
    // kept within its limits.
    void setValor(const Decimal &valor);
    // Read back from storage: rounded to the box's decimals but kept even
    // past its limits, which another writer (a workbook import) may not have
    // heeded, so that a row saved again without the user typing in the box
    // keeps it. What the user types in the box still keeps to the limits.
    void setValorGuardado(const Decimal &valor);
    void Limpiar();
    // For a window that reads the box on a key or a command of its own: true
    // when what the box shows is its value (a number in its form, or empty);
    // else the text is refused as on leaving the box, and false.
    bool Comprobar();

    // The decimals of a pattern: the digit placeholders after its point, in
    // its first section.
    static int DecimalesDePatron(const QString &patron);

    // A text as a box that keeps 'decimales' decimals reads it: its number
    // as written (nothing for an empty text), or the message that refuses
    // it. Trailing zeros past the decimals change no amount and are taken.
    struct Lectura {
        std::optional<Decimal> numero;
        QString rechazo; // empty when the text is taken
    };
    static Lectura Leer(const QString &texto, int decimales);
    // The box's text, or another, as this box reads it: its decimals, its
    // rounding and its limits.
    Lectura Leido() const;
    Lectura LeerTexto(const QString &texto) const;

Q_SIGNALS:
    // Whenever the value the box holds changes, set or typed (key by key).
    void valorCambiado();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    bool TextoRechazado() const { return !Leido().rechazo.isEmpty(); }
    void TomarTecleado();
    void Confirmar();
    Decimal Ajustado(const Decimal &valor) const;
    QString FueraDeLimites(const QString &texto) const;
    void Guardar(const std::optional<Decimal> &valor);
    // A value set by code: kept, shown, and what a refused text leaves.
    void Poner(const std::optional<Decimal> &valor);
    void Mostrar();
    QString TextoSimple(const Decimal &valor) const;
    // The refusal of the text in the box: marked, the message the first
    // time for that text, the focus back in the box and the text selected.
    void Rechazar();
    void QuitarMarca();

    GuardiaRechazo *m_guardia;

    QString m_patron;
    int m_decimales = 2;
    bool m_decimalesFijos = false;
    std::optional<Decimal> m_minimo;
    std::optional<Decimal> m_maximo;
    Decimal m_paso = Decimal(1);
    bool m_redondear = false;
    bool m_acotar = false;
    // Set while the box writes its own value into its text.
    bool m_mostrando = false;
    std::optional<Decimal> m_valor;
    // What the box held when the user began typing.
    std::optional<Decimal> m_valorPrevio;
    // A click that brought the focus, or one into a box showing zero: its
    // release selects the content again, which the press put the caret into.
    bool m_seleccionarAlSoltar = false;
};
