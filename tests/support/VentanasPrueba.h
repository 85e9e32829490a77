#pragma once

#include "core/shell/MIDZorvat.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>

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

// Every window the menu opens, by its menu entry ("" for the Empresa
// button) and its registered name.
inline QList<std::pair<QString, QString>> EntradasDelMenu()
{
    QList<std::pair<QString, QString>> entradas = {{QString(), ModPermisos::Empresa().ventana}};
    for (const ModPermisos::Entrada &entrada : ModPermisos::Entradas())
        entradas.append({entrada.texto, entrada.ventana});
    return entradas;
}

// Opens one of those as the user does, by its menu entry or the Empresa
// button, and returns the window open under nombre, or nullptr when the
// entry is missing or opened nothing.
inline QWidget *AbrirEntradaDelMenu(const MIDZorvat &principal, const QString &texto, const QString &nombre)
{
    if (texto.isEmpty()) {
        QTest::mouseClick(principal.Botones[0], Qt::LeftButton);
    } else {
        QAction *accion = EntradaDelMenu(principal, texto);
        if (!accion)
            return nullptr;
        accion->trigger();
    }
    return ModVentanas::Abierta(nombre);
}
