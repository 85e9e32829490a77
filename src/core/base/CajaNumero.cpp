#include "CajaNumero.h"

#include "Formato.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Only what can be part of a number in either of the box's forms gets in,
// typed or pasted; whether it is a number is decided on leaving the box.
class ValidadorNumero : public QValidator {
public:
    explicit ValidadorNumero(CajaNumero *caja) : QValidator(caja), m_caja(caja) {}

    State validate(QString &entrada, int &) const override
    {
        // A box that holds no negatives takes no minus sign.
        const bool negativos = !m_caja->Minimo() || m_caja->Minimo()->Negativo();
        for (const QChar c : std::as_const(entrada)) {
            if (c.isDigit() && c.unicode() < 128)
                continue;
            if (c == u'.' || c == u',' || c == u'$' || c == u' ' || c == u'+')
                continue;
            if (c == u'-' && negativos)
                continue;
            return Invalid;
        }
        return Decimal::Interpretar(entrada).has_value() || entrada.trimmed().isEmpty() ? Acceptable : Intermediate;
    }

private:
    const CajaNumero *m_caja;
};

} // namespace

CajaNumero::CajaNumero(QWidget *padre) : QLineEdit(padre)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new ValidadorNumero(this));
    connect(this, &QLineEdit::textEdited, this, &CajaNumero::TomarTecleado);
    connect(this, &QLineEdit::returnPressed, this, &CajaNumero::Confirmar);
    connect(this, &QLineEdit::editingFinished, this, &CajaNumero::Confirmar);
}

int CajaNumero::DecimalesDePatron(const QString &patron)
{
    const QString seccion = patron.section(u';', 0, 0);
    const qsizetype punto = seccion.indexOf(u'.');
    if (punto < 0)
        return 0;
    int decimales = 0;
    for (qsizetype i = punto + 1; i < seccion.size(); ++i) {
        const QChar c = seccion.at(i);
        if (c == u'0' || c == u'#')
            ++decimales;
        else if (c != u',')
            break;
    }
    return qMin(decimales, Decimal::EscalaMaxima);
}

void CajaNumero::setPatron(const QString &patron)
{
    m_patron = patron;
    if (!m_decimalesFijos && !patron.isEmpty())
        m_decimales = DecimalesDePatron(patron);
    Mostrar();
}

void CajaNumero::setDecimales(int decimales)
{
    m_decimales = qBound(0, decimales, Decimal::EscalaMaxima);
    m_decimalesFijos = true;
    if (m_valor)
        Guardar(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setMinimo(const std::optional<Decimal> &minimo)
{
    m_minimo = minimo;
    if (m_valor)
        Guardar(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setMaximo(const std::optional<Decimal> &maximo)
{
    m_maximo = maximo;
    if (m_valor)
        Guardar(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setValor(const Decimal &valor)
{
    Guardar(Ajustado(valor));
    Mostrar();
}

void CajaNumero::Limpiar()
{
    Guardar(std::nullopt);
    Mostrar();
}

std::optional<Decimal> CajaNumero::Leido() const
{
    const QString texto = text().trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // What is no number counts as 0, as the windows have always read their
    // numeric boxes.
    return Decimal::Leer(texto);
}

void CajaNumero::TomarTecleado()
{
    const std::optional<Decimal> leido = Leido();
    Guardar(leido ? std::optional<Decimal>(Ajustado(*leido)) : std::nullopt);
}

void CajaNumero::Confirmar()
{
    TomarTecleado();
    Mostrar();
}

Decimal CajaNumero::Ajustado(const Decimal &valor) const
{
    Decimal ajustado = valor.ConEscala(m_decimales);
    if (m_minimo && ajustado < *m_minimo)
        ajustado = m_minimo->ConEscala(m_decimales);
    if (m_maximo && ajustado > *m_maximo)
        ajustado = m_maximo->ConEscala(m_decimales);
    return ajustado;
}

void CajaNumero::Guardar(const std::optional<Decimal> &valor)
{
    // A value past the exact range is refused: the box keeps what it held.
    if (valor && !valor->Valido())
        return;
    if (valor == m_valor)
        return;
    m_valor = valor;
    Q_EMIT valorCambiado();
}

void CajaNumero::Mostrar()
{
    if (!m_valor)
        setText(QString());
    else if (hasFocus())
        setText(m_valor->Texto());
    else
        setText(Formato(*m_valor, m_patron));
}

void CajaNumero::focusInEvent(QFocusEvent *evento)
{
    Mostrar();
    QLineEdit::focusInEvent(evento);
}

void CajaNumero::focusOutEvent(QFocusEvent *evento)
{
    TomarTecleado();
    QLineEdit::focusOutEvent(evento);
    Mostrar();
}

void CajaNumero::keyPressEvent(QKeyEvent *evento)
{
    if ((evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down) && !isReadOnly()) {
        const Decimal actual = Leido().value_or(Decimal());
        Guardar(Ajustado(evento->key() == Qt::Key_Up ? actual + m_paso : actual - m_paso));
        Mostrar();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}
