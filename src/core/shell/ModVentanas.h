#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QWidget;

// The windows the menu and other windows open by name. Each subsystem
// registers its windows once; a window opens on its single instance,
// modeless: an open one comes forward, a closed one is made anew.
namespace ModVentanas {

using Fabrica = std::function<QWidget *()>;

// A later registration of the same name replaces the earlier one.
void Registrar(const QString &nombre, Fabrica crear, bool hijaMdi);
bool Registrada(const QString &nombre);
void Quitar(const QString &nombre);
// The registered names, sorted.
QStringList Nombres();

// Where MDI children open: the main window's area. Without one they open
// as windows of their own.
void UsarArea(QMdiArea *area);

// Shows the window's single instance and returns it; nullptr when the name
// is not registered or its factory made nothing.
QWidget *Mostrar(const QString &nombre);

// The open instance, or nullptr.
QWidget *Abierta(const QString &nombre);

// Opens the window made anew: one still open from an earlier command is
// closed first, unsaved, so nothing that opening was given reaches this one.
QWidget *AbrirNueva(const QString &nombre);

// Brings an open window forward as the active one, in the main window's
// area or on its own.
void Adelante(QWidget *ventana);

// Tells who shows menu entries when a registration comes or goes.
class Avisos : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void Cambio(const QString &nombre);
};
Avisos &Notificador();

} // namespace ModVentanas
