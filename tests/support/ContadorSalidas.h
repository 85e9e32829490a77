#pragma once

#include "core/base/Foco.h"

#include <QObject>
#include <QWidget>

// Counts the times a box is left as a window's leave rule sees it.
class ContadorSalidas : public QObject {
public:
    explicit ContadorSalidas(QWidget *caja) : QObject(caja) { caja->installEventFilter(this); }
    int cuantas = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (Foco::SalidaReal(objeto, evento))
            ++cuantas;
        return false;
    }
};
