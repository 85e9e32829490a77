#pragma once

#include "DosSubventanas.h"

#include <QString>
#include <QStringList>

class QMdiArea;
class QWidget;

// A window the clerk leaves by its Cancelar or Salir while one of its boxes
// would hold him: a text the box refuses typed into it (an amount that is no
// number or lies past the box's limits, a date that is none), or that box
// left for another sub-window, its leave pending. The window stands in the
// area the program opens its windows in, beside another sub-window, where
// the clerk looks something up.
class SalidaSinCajas : public DosSubventanas {
public:
    SalidaSinCajas(QMdiArea &area, QWidget *ventana) : DosSubventanas(area, ventana) {}

    // A click into the box (a date box's text), and the text typed over
    // what it shows, key by key.
    void Teclear(QWidget *caja, const QString &texto);
    // The clerk's click into the other sub-window: the box is left for it.
    void Visitar();
    // The click on the command; true when the window closed then.
    bool Salir(QWidget *orden);

    // "TABLE=rows" of each table, to compare before and after.
    static QStringList Filas(const QStringList &tablas);
};
