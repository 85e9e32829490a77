#pragma once

#include <QMdiArea>
#include <QPointer>

#include <memory>

class QLineEdit;
class QMdiSubWindow;
class QWidget;

// A window beside another one, both sub-windows of an area as the main
// window holds them, the whole of both in view: the other one is where the
// clerk goes to look something up.
class DosSubventanas {
public:
    // In an area of its own. The test keeps owning the window: it is taken
    // out of the area again when this goes.
    explicit DosSubventanas(QWidget *ventana);
    // In the area the program opens its windows in, which keeps both
    // sub-windows: the window is the sub-window it is there, or is put in
    // as one.
    DosSubventanas(QMdiArea &area, QWidget *ventana);
    ~DosSubventanas();
    DosSubventanas(const DosSubventanas &) = delete;
    DosSubventanas &operator=(const DosSubventanas &) = delete;

    // The area shown and active, the window's sub-window the active one.
    bool Mostrar();
    // The same for two sub-windows of any area (the one the program opens
    // its windows in): side by side, the whole of both in view.
    static bool LadoALado(QMdiArea &area, QMdiSubWindow *marco, QMdiSubWindow *otroMarco);
    // The clerk's click into the other sub-window, and back to the window by
    // a click on its title bar.
    void IrALaOtra();
    void VolverPorElTitulo();

private:
    void Poner(QWidget *ventana);

    std::unique_ptr<QMdiArea> m_propia;

public:
    QMdiArea &area;
    QMdiSubWindow *marco = nullptr;
    QMdiSubWindow *otroMarco = nullptr;
    // What the other sub-window holds.
    QLineEdit *otra = nullptr;

protected:
    QPointer<QWidget> m_ventana;
};
