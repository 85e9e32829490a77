/*
 * Helpers the windows call from their handlers: key filters over a set of allowed characters, the
 * required-box check, the rejection of a box with a warning and the focus sent back, and the
 * clearing and disabling of a window's own controls. ControlesDe gathers those controls, leaving
 * out the ones of other windows parented below, and the dynamic properties Tag and TabIndex pick
 * which of them are touched. Rejections paint the box through MarcasCaja, show the warning through
 * Mensajes and then move the focus.
 */
#include "ModEstandarFormularios.h"

#include "CajaNumero.h"
#include "FiltroTeclas.h"
#include "Foco.h"
#include "MarcasCaja.h"
#include "Mensajes.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

namespace ModEstandar {

namespace {

constexpr qint16 Retroceso = 8;
constexpr qint16 Enter = 13;


qint16 FiltrarCon(const QString &permitidos, qint16 codigo)
{
    // Backspace and Enter pass before the character lookup, so no allowed set needs to list them.
    if (codigo == Retroceso || codigo == Enter)
        return codigo;
    const QChar caracter = FiltroTeclas::CaracterAnsi(codigo);
    // A code with no ANSI character is swallowed.
    if (caracter.isNull())
        return 0;
    // The case-insensitive match lets a capital pass when only the small letter is listed, and the
    // other way round.
    return permitidos.contains(caracter, Qt::CaseInsensitive) ? codigo : 0;
}

QList<QWidget *> ControlesDe(QWidget *formulario)
{
    QList<QWidget *> controles;
    const QWidget *ventana = formulario->window();
    // findChildren searches the whole tree below the form, but not the form itself.
    for (QWidget *control : formulario->findChildren<QWidget *>()) {
        if (control->window() == ventana)
            controles.append(control);
    }
    return controles;
}

QString Tag(const QWidget *control)
{
    return control->property(PropiedadTag).toString();
}

bool EsCajaDeTexto(const QWidget *control)
{
    if (qobject_cast<const QPlainTextEdit *>(control))
        return true;
    if (!qobject_cast<const QLineEdit *>(control))
        return false;
    // The line edits that spin, date and combo boxes are built from.
    const QWidget *padre = control->parentWidget();
    // A line edit whose parent is a spin or combo box is that control's inner part, not a text
    // box.
    return !qobject_cast<const QAbstractSpinBox *>(padre) && !qobject_cast<const QComboBox *>(padre);
}

// A box on a tab page that is not showing cannot take the focus.
void MostrarPestana(QWidget *caja)
{
    // Every tab widget among the ancestors switches to its page holding the box, so nested tabs
    // all show it.
    for (QWidget *ancestro = caja->parentWidget(); ancestro; ancestro = ancestro->parentWidget()) {
        auto *pestanas = qobject_cast<QTabWidget *>(ancestro);
        if (!pestanas)
            continue;
        for (int i = 0; i < pestanas->count(); ++i) {
            if (pestanas->widget(i)->isAncestorOf(caja))
                pestanas->setCurrentIndex(i);
        }
    }
}

bool ValidarRequerido(QWidget *caja, const QString &texto)
{
    if (!texto.trimmed().isEmpty()) {
        MarcarCampo(caja, false);
        return false;
    }
    const QString campo = caja->objectName().mid(3);
    RechazarCaja(caja, QStringLiteral("El campo ") + campo + QStringLiteral(" es requerido"),
                 QStringLiteral("ZORVATFAC (Validando  el campo ") + campo + QLatin1Char(')'));
    return true;
}

} // namespace

void EnfocarCaja(QWidget *caja)
{
    MostrarPestana(caja);
    caja->setFocus(Qt::OtherFocusReason);
}

void RechazarCaja(QWidget *caja, const QString &texto, const QString &titulo)
{
    MarcarCampo(caja, true);
    Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, titulo);
    // The focus moves only once the warning returns, after the message box has closed.
    EnfocarCaja(caja);
}

void RechazarAlSalir(QWidget *caja, const QString &texto)
{
    MarcarCampo(caja, true);
    Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, Mensajes::TituloAplicacion);
    MostrarPestana(caja);
    // Unlike RechazarCaja, the title is always the application's, and the focus goes back through
    // Foco rather than setFocus.
    Foco::Devolver(caja);
}

void MarcarCampo(QWidget *caja, bool marcado)
{
    MarcasCaja::Pintar(caja, marcado ? MarcasCaja::Rechazado : MarcasCaja::Blanco);
}

qint16 SoloDigitos(qint16 codigo)
{
    return FiltrarCon(QStringLiteral("0123456789"), codigo);
}

qint16 SoloCaracteresValidos(qint16 codigo)
{
    return FiltrarCon(QStringLiteral("0123456789abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ"
                                     "\"/-+*.:_,()[]$%áéíóú&#' "),
                      codigo);
}

qint16 SoloCaracteresRFC(qint16 codigo)
{
    return FiltrarCon(QStringLiteral("0123456789abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ&"),
                      codigo);
}

bool ValidarCampoRequerido(QLineEdit *caja)
{
    return ValidarRequerido(caja, caja->text());
}

bool ValidarCampoRequerido(QPlainTextEdit *caja)
{
    return ValidarRequerido(caja, caja->toPlainText());
}

void LimpiarCajasTexto(QWidget *formulario)
{
    static const QStringList Conservadas = {QStringLiteral("Ingresopor"), QStringLiteral("Descuento"),
                                            QStringLiteral("DescripRet1"), QStringLiteral("DescripRet2")};
    for (QWidget *control : ControlesDe(formulario)) {
        // Worked out for every control, though only the numeric branches read it.
        const bool conservaNumero = Tag(control).compare(QLatin1String("Impuesto"), Qt::CaseInsensitive) == 0;
        // A CajaNumero is built on a line edit, yet it is a numeric box:
        // asked for first, or it would be emptied as text.
        if (auto *numero = qobject_cast<CajaNumero *>(control)) {
            if (!conservaNumero)
                numero->setValor(Decimal());
        } else if (EsCajaDeTexto(control)) {
            if (Conservadas.contains(Tag(control), Qt::CaseInsensitive))
                continue;
            // Being a text box but not a QLineEdit, the control can only be a QPlainTextEdit, so
            // the static cast holds.
            if (auto *linea = qobject_cast<QLineEdit *>(control))
                linea->clear();
            else
                static_cast<QPlainTextEdit *>(control)->clear();
        } else if (auto *entero = qobject_cast<QSpinBox *>(control)) {
            if (!conservaNumero)
                entero->setValue(0);
        } else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control)) {
            if (!conservaNumero)
                decimal->setValue(0);
        }
    }
}

void DeshabilitarControles(QWidget *formulario, qint16 primero, qint16 ultimo)
{
    for (QWidget *control : ControlesDe(formulario)) {
        if (qobject_cast<QLabel *>(control))
            continue;
        bool tiene = false;
        // toInt leaves tiene false when the property is missing or not a number, so such controls
        // are skipped.
        const int indice = control->property(PropiedadTabIndex).toInt(&tiene);
        // Both ends count: primero 3 and ultimo 5 disable the indices 3, 4 and 5.
        if (tiene && indice >= primero && indice <= ultimo)
            control->setEnabled(false);
    }
}

QString SoloNumerosYComas(const QString &texto)
{
    QString conservado;
    for (const QChar caracter : texto) {
        if (caracter == QLatin1Char(',') || (caracter >= QLatin1Char('0') && caracter <= QLatin1Char('9')))
            conservado.append(caracter);
    }
    // E.g. "1,234.50" gives "1,23450", while "abc" has neither and comes back whole.
    return conservado.isEmpty() ? texto : conservado;
}

} // namespace ModEstandar
