#include "FiltroTeclas.h"

#include "ModStringConverter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

bool EsC1(QChar caracter)
{
    return caracter.unicode() >= 0x80 && caracter.unicode() <= 0x9F;
}

bool EsControl(QChar caracter)
{
    const char16_t u = caracter.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Backspace, Enter, Tab, Esc and the Ctrl shortcuts carry control characters
// or no text at all: they edit or move, they do not type.
bool TecleaCaracteres(const QString &texto)
{
    return !texto.isEmpty() && !std::all_of(texto.cbegin(), texto.cend(), EsControl);
}

// Ctrl with a letter is a shortcut, whatever text the platform attaches; Qt's
// line edits tell shortcuts from typing the same way (AltGr, which arrives as
// Ctrl+Alt on Windows, types).
bool EsAtajo(const QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers teclas = tecla->modifiers() & ~Qt::KeypadModifier;
    return teclas == Qt::ControlModifier || teclas == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

FiltroTeclas::FiltroTeclas(Filtro filtro, Mayusculas mayusculas, QObject *parent)
    : QObject(parent), m_filtro(std::move(filtro)), m_mayusculas(mayusculas)
{
}

FiltroTeclas *FiltroTeclas::Instalar(QWidget *caja, Filtro filtro, Mayusculas mayusculas)
{
    auto *instalado = new FiltroTeclas(std::move(filtro), mayusculas, caja);
    caja->installEventFilter(instalado);
    // A combo box hands its keys to its line edit, which may also be sent keys directly.
    if (auto *combo = qobject_cast<QComboBox *>(caja); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(instalado);
    return instalado;
}

FiltroTeclas *FiltroTeclas::InstalarMayusculas(QWidget *caja)
{
    return Instalar(
        caja, [](qint16 codigo) { return codigo; }, Mayusculas::Si);
}

// Typing knows only the characters the page assigns: its five unassigned
// codes, carried as C1 controls for the sake of round trips, type nothing.
qint16 FiltroTeclas::CodigoAnsi(QChar caracter)
{
    if (EsC1(caracter))
        return -1;
    return static_cast<qint16>(ModStringConverter::CodigoAnsi(caracter));
}

QChar FiltroTeclas::CaracterAnsi(qint16 codigo)
{
    if (codigo < 0 || codigo > 0xFF)
        return {};
    const QChar caracter = ModStringConverter::CaracterAnsi(static_cast<uchar>(codigo));
    return EsC1(caracter) ? QChar() : caracter;
}

qint16 FiltroTeclas::BuscarEnLista(qint16 codigo, const QString &lista, bool nPorEnie)
{
    if (codigo == 8 || codigo == 13)
        return codigo;
    const QChar caracter = CaracterAnsi(codigo);
    if (caracter.isNull() || !lista.contains(caracter))
        return 0;
    return nPorEnie && caracter == u'Ñ' ? qint16('N') : codigo;
}

QString FiltroTeclas::Filtrar(const QString &tecleado) const
{
    QString resultado;
    for (QChar caracter : tecleado) {
        if (m_mayusculas == Mayusculas::Si) {
            // µ and ß have no upper case in the code page; they stay as typed.
            const QChar mayuscula = caracter.toUpper();
            if (CodigoAnsi(mayuscula) >= 0)
                caracter = mayuscula;
        }
        const qint16 codigo = CodigoAnsi(caracter);
        if (codigo < 0)
            continue;
        const QChar aceptado = CaracterAnsi(m_filtro(codigo));
        if (!aceptado.isNull())
            resultado.append(aceptado);
    }
    return resultado;
}

bool FiltroTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (m_reenviando)
        return false;
    if (evento->type() == QEvent::KeyPress)
        return FiltrarTecla(objeto, evento);
    if (evento->type() == QEvent::InputMethod) {
        auto *entrada = static_cast<QInputMethodEvent *>(evento);
        const QString filtrado = Filtrar(entrada->commitString());
        if (filtrado != entrada->commitString())
            entrada->setCommitString(filtrado, entrada->replacementStart(), entrada->replacementLength());
    }
    return false;
}

bool FiltroTeclas::FiltrarTecla(QObject *objeto, QEvent *evento)
{
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const QString tecleado = tecla->text();
    if (!TecleaCaracteres(tecleado) || EsAtajo(tecla))
        return false;
    const QString filtrado = Filtrar(tecleado);
    if (filtrado == tecleado)
        return false;
    if (!filtrado.isEmpty()) {
        // The box gets the filter's character as if it had been typed, so its
        // own editing signals fire as for any key.
        QKeyEvent sustituta(QEvent::KeyPress, tecla->key(), tecla->modifiers(), filtrado,
                            tecla->isAutoRepeat(), tecla->count());
        m_reenviando = true;
        QCoreApplication::sendEvent(objeto, &sustituta);
        m_reenviando = false;
    }
    return true;
}
