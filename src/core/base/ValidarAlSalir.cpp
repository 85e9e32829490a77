/*
 * A FocusOut filter on one box runs the check and, when the check says to stop, gives the focus
 * back to the box through Foco::Rehusar. Instalar is the only way to create one: it makes the box
 * the filter's parent and registers the box with Foco.
 */
#include "ValidarAlSalir.h"

#include "Foco.h"

#include <QApplication>
#include <QWidget>

ValidarAlSalir::ValidarAlSalir(QWidget *caja, Comprobacion cancelar, const QList<QWidget *> &sinValidar)
    : QObject(caja), m_caja(caja), m_cancelar(std::move(cancelar))
{
    // QPointer turns a listed control into null when it is destroyed, so the comparison below
    // never touches a dangling pointer.
    for (QWidget *control : sinValidar)
        m_sinValidar.append(control);
}

ValidarAlSalir *ValidarAlSalir::Instalar(QWidget *caja, Comprobacion cancelar,
                                         const QList<QWidget *> &sinValidar)
{
    auto *validar = new ValidarAlSalir(caja, std::move(cancelar), sinValidar);
    caja->installEventFilter(validar);
    Foco::ConReglaAlSalir(caja);
    return validar;
}

bool ValidarAlSalir::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_caja || evento->type() != QEvent::FocusOut || m_validando)
        return QObject::eventFilter(objeto, evento);
    // The control that is taking the focus, compared against the exempt controls below.
    QWidget *destino = QApplication::focusWidget();
    if (!Foco::SalidaReal(objeto, evento))
        return QObject::eventFilter(objeto, evento);
    for (const QPointer<QWidget> &libre : std::as_const(m_sinValidar))
        if (libre == destino)
            return QObject::eventFilter(objeto, evento);

    // m_validando blocks re-entry: a check that itself moves the focus out of the box must not run
    // the check a second time.
    m_validando = true;
    const bool detener = m_cancelar();
    m_validando = false;
    if (detener)
        Foco::Rehusar(m_caja, evento);
    // The event is always passed on; the filter never swallows FocusOut.
    return QObject::eventFilter(objeto, evento);
}
