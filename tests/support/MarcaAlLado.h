#pragma once

#include "catalogs/EditorClasificacion.h"

#include <QMdiArea>
#include <QPointer>
#include <QString>

// The brand editor, open for a new brand in the area the program opens its
// windows in, beside the window under test: the other sub-window where the
// clerk files a brand in the middle of his work, typing its name there and
// pressing its Aceptar. While this lives the catalogs' windows are
// registered and the area is the one windows opened by name go to.
class MarcaAlLado {
public:
    static inline const QString Guardada = QStringLiteral("Marca Insertada Exitosamente");

    MarcaAlLado();
    ~MarcaAlLado();
    MarcaAlLado(const MarcaAlLado &) = delete;
    MarcaAlLado &operator=(const MarcaAlLado &) = delete;

    // A window the test owns, put into the area as the program would open
    // it there; the test keeps owning it: it is taken out again when this
    // goes.
    void Meter(QWidget *ventana);
    // Opens the editor by name and shows it beside 'ventana', a sub-window
    // of the area (opened by name while this lives, or put in by Meter),
    // which is left the active one; a window of its own stands beside the
    // area and is activated again. False when a window did not show or
    // become active.
    bool Abrir(QWidget *ventana);

    // The clerk's click into the brand's description (the area activated
    // first when it is a window of its own, as the window manager does on a
    // click), the name typed key by key into whatever has the focus, as the
    // clerk types on where he clicked, and a click on Aceptar.
    void Capturar(const QString &nombre);

    // Whether the editor closed, as its Aceptar does once it saved.
    bool Cerrado() const;
    // How many brands are stored under that description.
    static qint64 Guardadas(const QString &nombre);

    QMdiArea area;
    QPointer<EditorClasificacion> editor;

private:
    QPointer<QWidget> m_metida;
};
