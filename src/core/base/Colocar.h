#pragma once

#include "Geometria.h"

#include <QAnyStringView>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

// A control of a window that shows a text, named after the member that
// holds it (tests find it by that name) and set at its place.
template <class Control>
Control *Colocar(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar)
{
    auto *control = new Control(texto, padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    return control;
}

// The colour of a control's text (labels and captions).
inline void ColorTexto(QWidget *control, const QColor &color)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::WindowText, color);
    control->setPalette(paleta);
}
