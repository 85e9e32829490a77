#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// A check that runs when the focus leaves a box for another control of the
// same window, as a box's old Validate event did: when the check says to
// stop, the focus goes back into the box. Controls that do not cause
// validation are let through, and so is the focus leaving the window
// altogether or going to a command that leaves it (Foco::SalidaReal).
class ValidarAlSalir : public QObject {
    Q_OBJECT
public:
    using Comprobacion = std::function<bool()>; // true keeps the focus in the box

    // Installs a check owned by the box.
    static ValidarAlSalir *Instalar(QWidget *caja, Comprobacion cancelar, const QList<QWidget *> &sinValidar = {});

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    ValidarAlSalir(QWidget *caja, Comprobacion cancelar, const QList<QWidget *> &sinValidar);

    QWidget *m_caja;
    Comprobacion m_cancelar;
    QList<QPointer<QWidget>> m_sinValidar;
    bool m_validando = false;
};
