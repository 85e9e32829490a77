#pragma once

#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QToolButton>

#include <functional>

// The entry of the main window's toolbar menus with that caption, or nullptr.
inline QAction *EntradaDelMenu(const MIDZorvat &principal, const QString &texto)
{
    for (QToolButton *boton : principal.Botones)
        if (boton->menu())
            for (QAction *accion : boton->menu()->actions())
                if (accion->text() == texto)
                    return accion;
    return nullptr;
}

// Registers a plain window under the name of a window this tree lacks (an
// editor opened by name); anotar runs each time one is made, to note what
// its opener handed it.
inline void RegistrarSuplente(const QString &nombre, std::function<void()> anotar)
{
    ModVentanas::Registrar(
        nombre,
        [anotar] {
            anotar();
            return new QWidget;
        },
        false);
}

// Closes the windows a test opened by name and forgets their registrations,
// so the next test makes them anew.
inline void CerrarYQuitar(const QStringList &nombres)
{
    for (const QString &nombre : nombres) {
        delete ModVentanas::Abierta(nombre);
        ModVentanas::Quitar(nombre);
    }
}

// A grid's rows as "cell|cell|...", or one column's cells when columna >= 0.
inline QStringList FilasDe(const QTableView *rejilla, int columna = -1)
{
    QStringList filas;
    const QAbstractItemModel *modelo = rejilla->model();
    for (int f = 0; f < modelo->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (columna < 0 || c == columna)
                celdas << modelo->index(f, c).data().toString();
        filas << celdas.join(u'|');
    }
    return filas;
}

// Triggers the menu entry and returns the window it opened under nombre, or
// nullptr when there is no entry or the window is not a child of the main
// window's area.
inline QWidget *AbrirPorElMenu(const MIDZorvat &principal, const QString &entrada, const QString &nombre)
{
    QAction *accion = EntradaDelMenu(principal, entrada);
    if (!accion)
        return nullptr;
    accion->trigger();
    QWidget *ventana = ModVentanas::Abierta(nombre);
    auto *marco = ventana ? qobject_cast<QMdiSubWindow *>(ventana->parentWidget()) : nullptr;
    return marco && marco->mdiArea() == principal.mdiArea ? ventana : nullptr;
}
