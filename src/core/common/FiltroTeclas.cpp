#include "FiltroTeclas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

// Windows-1252 codes 0x80..0x9F; the rest of the page is Latin-1. Zero marks
// the five codes the page leaves unassigned.
constexpr char16_t Cp1252Altos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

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

qint16 FiltroTeclas::CodigoAnsi(QChar caracter)
{
    const char16_t u = caracter.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<qint16>(u);
    for (int i = 0; i < 32; ++i) {
        if (Cp1252Altos[i] != 0 && Cp1252Altos[i] == u)
            return static_cast<qint16>(0x80 + i);
    }
    return -1;
}

QChar FiltroTeclas::CaracterAnsi(qint16 codigo)
{
    if (codigo < 0 || codigo > 0xFF)
        return {};
    if (codigo >= 0x80 && codigo <= 0x9F)
        return Cp1252Altos[codigo - 0x80] ? QChar(Cp1252Altos[codigo - 0x80]) : QChar();
    return QChar(static_cast<char16_t>(codigo));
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
