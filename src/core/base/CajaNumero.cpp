#include "CajaNumero.h"

#include "Formato.h"
#include "GuardiaRechazo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

// Only what can be part of a number in either of the box's forms gets in,
// typed or pasted; whether it is one number is decided on leaving the box.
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
        return m_caja->LeerTexto(entrada).rechazo.isEmpty() ? Acceptable : Intermediate;
    }

private:
    const CajaNumero *m_caja;
};

} // namespace

CajaNumero::CajaNumero(QWidget *padre)
    : QLineEdit(padre),
      m_guardia(new GuardiaRechazo(
          this, [this] { return !isReadOnly() && TextoRechazado(); }, [this] { Rechazar(); }))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new ValidadorNumero(this));
    // Whatever writes the text, typed or not, writes the value.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_mostrando)
            TomarTecleado();
    });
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

CajaNumero::Lectura CajaNumero::Leer(const QString &texto, int decimales)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return {};
    const QString citado = u'"' + limpio + u'"';
    const std::optional<Decimal> numero = Decimal::Interpretar(limpio);
    if (!numero)
        return {std::nullopt, citado + u" no es un número válido."_s};
    if (numero->Normalizado().Escala() <= decimales)
        return {numero, {}};
    if (decimales == 0)
        return {std::nullopt, citado + u" lleva decimales: escriba un número entero."_s};
    const QString cuantos = decimales == 1 ? u"1 decimal"_s : QString::number(decimales) + u" decimales"_s;
    return {std::nullopt, citado + u" lleva más de "_s + cuantos + u": escriba el número con "_s + cuantos +
                              u" como máximo."_s};
}

CajaNumero::Lectura CajaNumero::Leido() const
{
    return LeerTexto(text());
}

CajaNumero::Lectura CajaNumero::LeerTexto(const QString &texto) const
{
    Lectura lectura = Leer(texto, m_redondear ? Decimal::EscalaMaxima : m_decimales);
    if (!lectura.numero)
        return lectura;
    const Decimal numero = lectura.numero->ConEscala(m_decimales);
    if (!numero.Valido())
        return {std::nullopt, u'"' + texto.trimmed() + u"\" no es un número válido."_s};
    lectura.numero = numero;
    if (m_acotar)
        lectura.numero = Ajustado(numero);
    else if ((m_minimo && numero < *m_minimo) || (m_maximo && numero > *m_maximo))
        return {std::nullopt, FueraDeLimites(texto)};
    return lectura;
}

QString CajaNumero::FueraDeLimites(const QString &texto) const
{
    const auto limite = [](const Decimal &valor) {
        const Decimal exacto = valor.Normalizado();
        const int decimales = exacto.Escala();
        return Formato(exacto, decimales > 0 ? u"#,##0."_s + QString(decimales, u'0') : u"#,##0"_s);
    };
    QString cual;
    if (m_minimo && m_maximo)
        cual = u"entre "_s + limite(*m_minimo) + u" y "_s + limite(*m_maximo);
    else if (m_minimo)
        cual = u"no menor que "_s + limite(*m_minimo);
    else
        cual = u"no mayor que "_s + limite(*m_maximo);
    return u'"' + texto.trimmed() + u"\" está fuera de los límites: escriba un número "_s + cual + u'.';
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
        Poner(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setMinimo(const std::optional<Decimal> &minimo)
{
    m_minimo = minimo;
    if (m_valor)
        Poner(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setMaximo(const std::optional<Decimal> &maximo)
{
    m_maximo = maximo;
    if (m_valor)
        Poner(Ajustado(*m_valor));
    Mostrar();
}

void CajaNumero::setValor(const Decimal &valor)
{
    Poner(Ajustado(valor));
}

void CajaNumero::setValorGuardado(const Decimal &valor)
{
    Poner(valor.ConEscala(m_decimales));
}

void CajaNumero::Limpiar()
{
    Poner(std::nullopt);
}

void CajaNumero::Poner(const std::optional<Decimal> &valor)
{
    Guardar(valor);
    m_valorPrevio = m_valor;
    QuitarMarca();
    Mostrar();
}

void CajaNumero::TomarTecleado()
{
    const Lectura leido = Leido();
    if (!leido.rechazo.isEmpty()) {
        // Nothing of it is taken, not even a number at its start.
        Guardar(m_valorPrevio);
        return;
    }
    QuitarMarca();
    Guardar(leido.numero);
}

void CajaNumero::Confirmar()
{
    TomarTecleado();
    if (TextoRechazado())
        return;
    // What a later refused text leaves in the box.
    m_valorPrevio = m_valor;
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
    // What was selected whole stays so: typing still replaces it.
    const bool todo = hasSelectedText() && selectedText() == text();
    const QScopedValueRollback<bool> mostrando(m_mostrando, true);
    if (!m_valor)
        setText(QString());
    else if (hasFocus())
        setText(TextoSimple(*m_valor));
    else
        setText(Formato(*m_valor, m_patron));
    if (todo)
        selectAll();
}

// The plain number as it is edited: the decimals the pattern shows, and
// those kept beyond them only when they are not zero ("116.00" in a box
// that shows two and keeps four, "17.2534").
QString CajaNumero::TextoSimple(const Decimal &valor) const
{
    const int minimo = qMin(DecimalesDePatron(m_patron), m_decimales);
    const Decimal exacto = valor.Normalizado();
    return (exacto.Escala() < minimo ? exacto.ConEscala(minimo) : exacto).Texto();
}

bool CajaNumero::Comprobar()
{
    return m_guardia->Comprobar();
}

void CajaNumero::Rechazar()
{
    m_guardia->Rechazar(text(), Leido().rechazo);
    selectAll();
}

void CajaNumero::QuitarMarca()
{
    m_guardia->QuitarMarca();
}

void CajaNumero::focusInEvent(QFocusEvent *evento)
{
    // A refused text stays as typed, to be corrected.
    const bool rechazado = TextoRechazado();
    if (!rechazado) {
        m_valorPrevio = m_valor;
        Mostrar();
    }
    QLineEdit::focusInEvent(evento);
    m_guardia->Adelantar();
    const Qt::FocusReason razon = evento->reason();
    if (razon == Qt::MouseFocusReason) {
        // The press that gave the focus puts the caret under the pointer;
        // the release selects again.
        m_seleccionarAlSoltar = !rechazado;
        if (m_seleccionarAlSoltar)
            selectAll();
    } else if (razon != Qt::PopupFocusReason && razon != Qt::MenuBarFocusReason) {
        selectAll();
    }
}

void CajaNumero::focusOutEvent(QFocusEvent *evento)
{
    m_seleccionarAlSoltar = false;
    TomarTecleado();
    QLineEdit::focusOutEvent(evento);
    if (!TextoRechazado())
        Mostrar();
}

void CajaNumero::mousePressEvent(QMouseEvent *evento)
{
    // Qt gives the focus before it hands the press on: a box that already
    // had it and shows zero is clicked into to type an amount.
    if (!m_seleccionarAlSoltar && evento->button() == Qt::LeftButton && m_valor && m_valor->EsCero() &&
        !TextoRechazado())
        m_seleccionarAlSoltar = true;
    QLineEdit::mousePressEvent(evento);
}

void CajaNumero::mouseReleaseEvent(QMouseEvent *evento)
{
    QLineEdit::mouseReleaseEvent(evento);
    // A drag that selected part of the text keeps it.
    if (m_seleccionarAlSoltar && !hasSelectedText())
        selectAll();
    m_seleccionarAlSoltar = false;
}

void CajaNumero::keyPressEvent(QKeyEvent *evento)
{
    m_seleccionarAlSoltar = false;
    if ((evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down) && !isReadOnly()) {
        const Decimal actual = Leido().numero.value_or(Valor());
        Guardar(Ajustado(evento->key() == Qt::Key_Up ? actual + m_paso : actual - m_paso));
        // A step is a value the user chose: what a later refused text
        // leaves in the box.
        m_valorPrevio = m_valor;
        QuitarMarca();
        Mostrar();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}
