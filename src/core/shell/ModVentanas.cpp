/*
 * Opens windows by name from factories kept in a static hash. Each entry holds its factory,
 * whether it belongs in the MDI area, and a guarded pointer to its one live instance. Mostrar
 * reuses that instance or asks Crear for a new one and brings it forward. Crear marks the window
 * delete-on-close, so closing it clears the pointer and the next Mostrar builds anew. The MDI area
 * comes from UsarArea, and each registration change is announced through Notificador's signal.
 */
#include "ModVentanas.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ModVentanas {

namespace {

struct Registro {
    Fabrica crear;
    bool hijaMdi = false;
    // QPointer becomes null when the widget is destroyed; a null value here means the window is
    // not open.
    QPointer<QWidget> instancia;
};

QHash<QString, Registro> &Registros()
{
    static QHash<QString, Registro> registros;
    return registros;
}

QPointer<QMdiArea> &Area()
{
    static QPointer<QMdiArea> area;
    return area;
}

} // namespace

void Adelante(QWidget *ventana)
{
    // The parent is checked because an MDI child's widget lives inside a QMdiSubWindow, which is
    // what must be restored and activated. The caller must pass a non-null window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        if (ventana->isMinimized())
            ventana->showNormal();
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
    }
}

namespace {

QWidget *Crear(Registro &registro)
{
    // An empty factory or one returning nullptr leaves instancia untouched and yields nullptr.
    QWidget *ventana = registro.crear ? registro.crear() : nullptr;
    if (!ventana)
        return nullptr;
    // Closing the window ends its instance, so the next opening makes a new one.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    registro.instancia = ventana;
    QMdiArea *area = Area();
    if (registro.hijaMdi && area) {
        // A window that asks for a reduced frame (no minimise or maximise
        // box) keeps it inside the area.
        const Qt::WindowFlags sugerencias = ventana->windowFlags() & ~Qt::WindowType_Mask;
        QMdiSubWindow *sub = area->addSubWindow(ventana, sugerencias.testFlag(Qt::CustomizeWindowHint)
                                                             ? (sugerencias | Qt::SubWindow)
                                                             : Qt::WindowFlags());
        sub->move(0, 0);
        // A child that closes itself leaves no empty frame behind.
        QObject::connect(ventana, &QObject::destroyed, area, [marco = QPointer<QMdiSubWindow>(sub)] {
            // The guard covers the case where the frame was already destroyed before its child.
            if (marco)
                marco->deleteLater();
        });
    }
    return ventana;
}

} // namespace

void Registrar(const QString &nombre, Fabrica crear, bool hijaMdi)
{
    // operator[] creates the entry or reuses it. A re-registration keeps any open instance and
    // changes only the factory and the MDI flag.
    Registro &registro = Registros()[nombre];
    registro.crear = std::move(crear);
    registro.hijaMdi = hijaMdi;
    Q_EMIT Notificador().Cambio(nombre);
}

bool Registrada(const QString &nombre)
{
    const auto it = Registros().constFind(nombre);
    // An entry whose factory is empty counts as unregistered, here and in Nombres.
    return it != Registros().cend() && it->crear;
}

void Quitar(const QString &nombre)
{
    // The signal is emitted only when an entry was actually removed. An open window of that name
    // stays open; it is only forgotten.
    if (Registros().remove(nombre) > 0)
        Q_EMIT Notificador().Cambio(nombre);
}

QStringList Nombres()
{
    QStringList nombres;
    for (auto it = Registros().cbegin(); it != Registros().cend(); ++it)
        if (it->crear)
            nombres << it.key();
    nombres.sort();
    return nombres;
}

void UsarArea(QMdiArea *area)
{
    Area() = area;
}

QWidget *Mostrar(const QString &nombre)
{
    const auto it = Registros().find(nombre);
    if (it == Registros().end())
        return nullptr;
    QWidget *ventana = it->instancia;
    if (!ventana)
        ventana = Crear(*it);
    if (ventana)
        Adelante(ventana);
    return ventana;
}

QWidget *Abierta(const QString &nombre)
{
    const auto it = Registros().constFind(nombre);
    return it == Registros().cend() ? nullptr : it->instancia.data();
}

QWidget *AbrirNueva(const QString &nombre)
{
    // Deleting the instance at once clears its QPointer, so Mostrar finds none and calls the
    // factory. When nothing is open this deletes a nullptr, which does nothing.
    delete Abierta(nombre);
    return Mostrar(nombre);
}

Avisos &Notificador()
{
    static Avisos avisos;
    return avisos;
}

} // namespace ModVentanas
