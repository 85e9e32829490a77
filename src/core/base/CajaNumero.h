#pragma once

#include "Decimal.h"

#include <QLineEdit>
#include <QString>

#include <optional>

// The one numeric box: every amount, rate and quantity a window lets the user
// type goes through it, so money is never read from a box as a double.
//
// While it has the focus it shows the plain number ("1053.3"); when the focus
// leaves it shows its pattern ("$1,053.30", through Formato). It takes what
// the user types or pastes in either form ("1053.33", "$1,053.33"), refuses
// keys that cannot be part of a number, and rounds the value to its
// decimals (half away from zero) and brings it within its minimum and
// maximum. What is typed is the box's value at once, so a default button,
// a shortcut or a toolbar action that reads the box while it still has the
// focus reads what the user sees; Return and leaving the box show the
// value as it was kept. The Up and Down keys add and take its step. A box
// may be empty (a stored NULL): Valor() then gives 0 and Vacia() says so.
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

    Decimal Valor() const { return m_valor.value_or(Decimal()); }
    std::optional<Decimal> ValorOpcional() const { return m_valor; }
    bool Vacia() const { return !m_valor.has_value(); }
    // Set by code: rounded and kept within the limits like a typed value.
    void setValor(const Decimal &valor);
    void Limpiar();

    // The decimals of a pattern: the digit placeholders after its point, in
    // its first section.
    static int DecimalesDePatron(const QString &patron);

Q_SIGNALS:
    // Whenever the value the box holds changes, set or typed (key by key).
    void valorCambiado();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    // The value of what is in the box now; nothing for an empty box.
    std::optional<Decimal> Leido() const;
    void TomarTecleado();
    void Confirmar();
    Decimal Ajustado(const Decimal &valor) const;
    void Guardar(const std::optional<Decimal> &valor);
    void Mostrar();

    QString m_patron;
    int m_decimales = 2;
    bool m_decimalesFijos = false;
    std::optional<Decimal> m_minimo;
    std::optional<Decimal> m_maximo;
    Decimal m_paso = Decimal(1);
    std::optional<Decimal> m_valor;
};
