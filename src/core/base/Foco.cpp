#include "Foco.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace Foco {

namespace {

const char *const PropiedadRegla = "focoReglaAlSalir";
const char *const PropiedadRetencion = "focoRetencion";
const char *const PropiedadSalida = "focoOrdenDeSalida";

// The window a control belongs to as the clerk sees it: its sub-window in
// the main window's area, or its own window.
const QWidget *Ventana(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

// The widget a window's content is drawn in: what takes the focus while a
// command of the window itself (a function key, a shortcut) is checked.
QWidget *Contenido(QWidget *control)
{
    QWidget *w = control;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// The box a focused control is part of: the combo or the spin box whose
// line edit it is, or the control itself.
QWidget *Caja(QWidget *control)
{
    QWidget *padre = control ? control->parentWidget() : nullptr;
    if (qobject_cast<QLineEdit *>(control) &&
        (qobject_cast<QComboBox *>(padre) || qobject_cast<QAbstractSpinBox *>(padre)))
        return padre;
    return control;
}

bool TieneReglaAlSalir(const QWidget *caja)
{
    return caja && caja->property(PropiedadRegla).toBool();
}

// A command that leaves its window without using its boxes.
bool EsSalida(const QWidget *control)
{
    return control && control->property(PropiedadSalida).toBool();
}

bool NoSeMueve(Qt::FocusReason razon)
{
    return razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason ||
           razon == Qt::MenuBarFocusReason;
}

// The leave run before the command orden acts; a command that takes no
// focus (sinFoco) leaves only a pending box or one that holds the clerk.
bool Antes(QWidget *orden, bool sinFoco);

// A control the clerk clicks to give an order: a button, a clickable caption.
bool EsOrden(const QWidget *control)
{
    return qobject_cast<const QAbstractButton *>(control) ||
           control->metaObject()->indexOfSignal("clicked()") >= 0;
}

// What a marked box tells a click on a command that takes no focus.
class Retencion : public QObject {
public:
    Retencion(QWidget *caja, std::function<bool()> retiene) : QObject(caja), m_retiene(std::move(retiene)) {}
    bool Retiene() const { return m_retiene && m_retiene(); }

private:
    std::function<bool()> m_retiene;
};

// Swallows every mouse press while it lives.
class SinClic : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        return evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick;
    }
};

// Watches the whole application for the focus arriving in a window that
// holds a pending leave, and for the commands of a window.
class Vigia : public QObject {
public:
    static Vigia &Uno()
    {
        static QPointer<Vigia> vigia;
        if (!vigia) {
            vigia = new Vigia(qApp);
            qApp->installEventFilter(vigia);
        }
        return *vigia;
    }

    // Per window, the box left for another window whose leave is pending.
    QHash<const QWidget *, QPointer<QWidget>> pendientes;
    bool devolviendo = false;
    bool rehusada = false;
    bool enOrden = false;
    QPointer<SinClic> sinClic;
    // The control a click is taking the focus to from a box with a rule.
    QPointer<QWidget> destinoDelClic;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
            return objeto->isWidgetType() &&
                   AlEntrar(static_cast<QWidget *>(objeto), static_cast<QFocusEvent *>(evento));
        case QEvent::FocusOut:
            return objeto->isWidgetType() &&
                   HaciaLaSalida(static_cast<QWidget *>(objeto), static_cast<QFocusEvent *>(evento));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return objeto->isWidgetType() && (ClicDesviado() || ClicRehusado(static_cast<QWidget *>(objeto)));
        case QEvent::Shortcut:
            return AtajoRehusado(objeto);
        case QEvent::KeyPress:
            return TeclaRehusada(objeto, static_cast<QKeyEvent *>(evento));
        case QEvent::Hide:
            // A window closed: what was pending there is no more.
            if (!evento->spontaneous() && objeto->isWidgetType())
                pendientes.remove(static_cast<QWidget *>(objeto));
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The focus arriving at a control of a window with a pending leave: the
    // box is left for that control now. True when a rule took the focus on
    // elsewhere, so this arrival no longer stands.
    bool AlEntrar(QWidget *control, const QFocusEvent *entrada)
    {
        // The frame of a sub-window taking the focus as it is activated is
        // no control: it hands the focus on to the one it had.
        if (control->isWindow() || qobject_cast<QMdiSubWindow *>(control))
            return false;
        // A command that leaves the window moves the clerk on from nowhere.
        if (EsSalida(control))
            return false;
        const QWidget *ventana = Ventana(control);
        const auto pendiente = pendientes.constFind(ventana);
        if (pendiente == pendientes.constEnd())
            return false;
        const QPointer<QWidget> caja = pendiente.value();
        if (caja && (caja == control || caja->isAncestorOf(control))) {
            // The clerk coming back into the box cancels its leave; the
            // program giving it the focus again (the sub-window or the
            // window activated anew) does not.
            const Qt::FocusReason razon = entrada->reason();
            if (razon != Qt::OtherFocusReason && razon != Qt::ActiveWindowFocusReason)
                pendientes.erase(pendiente);
            return false;
        }
        pendientes.erase(pendiente);
        if (!caja || Ventana(caja) != ventana || !caja->isVisible() || !caja->isEnabled())
            return false;
        const Qt::FocusReason razon = NoSeMueve(entrada->reason()) ? Qt::OtherFocusReason : entrada->reason();
        QFocusEvent salida(QEvent::FocusOut, razon);
        QCoreApplication::sendEvent(caja, &salida);
        if (QApplication::focusWidget() != control)
            return true;
        // The rule left the clerk where the click took him: whatever moves
        // the focus next (the window's own activation) takes no click's place.
        destinoDelClic = nullptr;
        return false;
    }

    // A box with a rule left for the command that leaves its window: no rule
    // on it runs, the window's nor the box's refusal; the box only does what
    // it does on losing the focus (show its value in its format). Its leave
    // is pending, should the clerk stay in the window.
    bool HaciaLaSalida(QWidget *control, QFocusEvent *salida)
    {
        QWidget *destino = QApplication::focusWidget();
        QWidget *caja = Caja(control);
        if (devolviendo || !EsSalida(destino) || NoSeMueve(salida->reason()) || !TieneReglaAlSalir(caja) ||
            Ventana(destino) != Ventana(caja))
            return false;
        pendientes.insert(Ventana(caja), caja);
        static_cast<QObject *>(control)->event(salida);
        return true;
    }

    // A box's leave rule that sent the clerk elsewhere (the box a value is
    // missing from) has taken the click's place: what was clicked does not
    // act.
    bool ClicDesviado()
    {
        if (!destinoDelClic)
            return false;
        const QPointer<QWidget> destino = std::exchange(destinoDelClic, nullptr);
        QWidget *foco = QApplication::focusWidget();
        return destino && foco != destino && !destino->isAncestorOf(foco);
    }

    // A click on a command that takes no focus: nothing else would leave
    // the box first. One that takes it has it by now, unless the window's
    // activation by that same click put it in a box (the quote's customer):
    // it moves on from there to the command, as the click would take it.
    bool ClicRehusado(QWidget *control)
    {
        if (!EsOrden(control) || !control->isEnabled())
            return false;
        const bool sinFoco = !(control->focusPolicy() & Qt::ClickFocus);
        if (!sinFoco && QApplication::focusWidget() == control)
            return false;
        return !Antes(control, sinFoco);
    }

    bool AtajoRehusado(QObject *objeto)
    {
        QWidget *orden = nullptr;
        if (auto *atajo = qobject_cast<QShortcut *>(objeto)) {
            orden = qobject_cast<QWidget *>(atajo->parent());
        } else if (auto *boton = qobject_cast<QAbstractButton *>(objeto)) {
            // A button's mnemonic is its click.
            return !Antes(boton, boton->focusPolicy() == Qt::NoFocus);
        } else if (auto *accion = qobject_cast<QAction *>(objeto)) {
            for (QObject *asociado : accion->associatedObjects())
                if (asociado->isWidgetType() && !qobject_cast<QMenu *>(asociado)) {
                    orden = static_cast<QWidget *>(asociado);
                    break;
                }
        }
        return orden && !Antes(orden, false);
    }

    // A function key the box itself does not use is a command of its
    // window (a list's or a calendar's F4 is the box's own).
    bool TeclaRehusada(QObject *objeto, const QKeyEvent *tecla)
    {
        if (tecla->key() < Qt::Key_F1 || tecla->key() > Qt::Key_F35)
            return false;
        QWidget *foco = QApplication::focusWidget();
        if (objeto != foco)
            return false; // the same key handed on to a parent
        QWidget *caja = Caja(foco);
        if (tecla->key() == Qt::Key_F4 &&
            (qobject_cast<QComboBox *>(caja) || qobject_cast<QDateTimeEdit *>(caja)))
            return false;
        return TieneReglaAlSalir(caja) && !Antes(Contenido(caja), false);
    }
};

} // namespace

bool SalidaReal(const QObject *caja, const QEvent *evento)
{
    if (evento->type() != QEvent::FocusOut || !caja->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(caja);
    const Qt::FocusReason razon = static_cast<const QFocusEvent *>(evento)->reason();
    // Qt names the new focus before it tells the box it lost it; a focus
    // cleared goes to no control, and one sent back to the box is not gone.
    const QWidget *destino = QApplication::focusWidget();
    const bool mismaVentana = destino && Ventana(destino) == Ventana(w);
    Vigia &vigia = Vigia::Uno();
    auto *conRegla = Caja(const_cast<QWidget *>(w));
    // The command that leaves the window is no control the clerk moves on
    // to: the box is left as for another window.
    if (!NoSeMueve(razon) && mismaVentana && !EsSalida(destino)) {
        if (destino == w || w->isAncestorOf(destino))
            return false;
        // Left now, its leave is pending no more.
        const auto pendiente = vigia.pendientes.constFind(Ventana(w));
        if (pendiente != vigia.pendientes.constEnd() && pendiente.value() == conRegla)
            vigia.pendientes.erase(pendiente);
        if (razon == Qt::MouseFocusReason && TieneReglaAlSalir(conRegla)) {
            vigia.destinoDelClic = const_cast<QWidget *>(destino);
            QTimer::singleShot(0, &vigia, [&vigia] { vigia.destinoDelClic = nullptr; });
        }
        return true;
    }
    if (!vigia.devolviendo && (NoSeMueve(razon) || destino) && conRegla->isVisible() &&
        conRegla->isEnabled() && TieneReglaAlSalir(conRegla)) {
        // The boxes of windows closed since go.
        vigia.pendientes.removeIf([](const auto &pendiente) { return pendiente.value().isNull(); });
        vigia.pendientes.insert(Ventana(conRegla), conRegla);
    }
    return false;
}

void ConReglaAlSalir(QWidget *caja, std::function<bool()> retiene)
{
    caja->setProperty(PropiedadRegla, true);
    if (retiene)
        caja->setProperty(PropiedadRetencion,
                          QVariant::fromValue<QObject *>(new Retencion(caja, std::move(retiene))));
    Vigia::Uno();
}

void OrdenDeSalida(QWidget *orden)
{
    orden->setProperty(PropiedadSalida, true);
    // A click on a control that takes no focus hands it to the sub-window's
    // frame, a leaving of the box for its own window: the command takes it.
    orden->setFocusPolicy(Qt::FocusPolicy(orden->focusPolicy() | Qt::ClickFocus));
    Vigia::Uno();
}

bool AtajoDeSalida(const QWidget *caja, const QKeyEvent *tecla)
{
    const QWidget *ventana = Ventana(caja);
    if (!ventana || !(tecla->modifiers() & Qt::AltModifier))
        return false;
    const QKeySequence atajo(tecla->keyCombination());
    const auto botones = ventana->findChildren<QAbstractButton *>();
    return std::any_of(botones.cbegin(), botones.cend(), [&atajo](const QAbstractButton *boton) {
        return EsSalida(boton) && boton->isVisible() && boton->isEnabled() && boton->shortcut() == atajo;
    });
}

void Rehusar(QWidget *caja, const QEvent *salida, std::function<void()> despues)
{
    Vigia &vigia = Vigia::Uno();
    vigia.rehusada = true;
    // Qt hands a click's press to the widget it clicked once the focus has
    // moved: that press goes nowhere, so the click does not happen.
    if (salida->type() == QEvent::FocusOut &&
        static_cast<const QFocusEvent *>(salida)->reason() == Qt::MouseFocusReason && !vigia.sinClic) {
        vigia.sinClic = new SinClic(&vigia);
        qApp->installEventFilter(vigia.sinClic);
    }
    const QPointer<QWidget> puntero = caja;
    QTimer::singleShot(0, &vigia, [&vigia, puntero, despues = std::move(despues)] {
        delete vigia.sinClic;
        if (!puntero)
            return;
        if (despues)
            despues();
        else
            Devolver(puntero);
    });
}

void Devolver(QWidget *caja)
{
    Vigia &vigia = Vigia::Uno();
    vigia.pendientes.remove(Ventana(caja));
    const QScopedValueRollback<bool> devolviendo(vigia.devolviendo, true);
    caja->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

bool Antes(QWidget *orden, bool sinFoco)
{
    Vigia &vigia = Vigia::Uno();
    if (vigia.enOrden || !orden || EsSalida(orden))
        return true;
    const QWidget *ventana = Ventana(orden);
    const QPointer<QWidget> antes = QApplication::focusWidget();
    QWidget *caja = Caja(antes);
    bool enCaja = caja && caja != orden && !caja->isAncestorOf(orden) && Ventana(caja) == ventana &&
                  TieneReglaAlSalir(caja);
    if (enCaja && sinFoco) {
        const auto *retencion =
            static_cast<Retencion *>(caja->property(PropiedadRetencion).value<QObject *>());
        enCaja = retencion && retencion->Retiene();
    }
    if (!enCaja && !vigia.pendientes.value(ventana))
        return true;
    const QScopedValueRollback<bool> enOrden(vigia.enOrden, true);
    vigia.rehusada = false;
    // The focus moves on to the command, as a click on a button would take
    // it: the box's leave rules run as on any leaving.
    const QPointer<QWidget> destino = orden;
    orden->setFocus(Qt::OtherFocusReason);
    if (vigia.rehusada)
        return false;
    // A command a click gives no focus to leaves the clerk where he was.
    if (destino && antes && !(destino->focusPolicy() & Qt::ClickFocus) &&
        QApplication::focusWidget() == destino) {
        const QScopedValueRollback<bool> devolviendo(vigia.devolviendo, true);
        antes->setFocus(Qt::ActiveWindowFocusReason);
    }
    return true;
}

} // namespace

} // namespace Foco
