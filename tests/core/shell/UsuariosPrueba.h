#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QToolButton;

// Users of USUARIOS and stand-in windows for the tests of the menu gate and
// of the About window's maintenance commands.

// A user with the permission columns given ("PCAJA" -> 1, a null QVariant
// for NULL); the columns not given stay NULL. With a password, its hash.
bool CrearUsuario(const QString &login, const QVariantMap &permisos, const QString &clave = {});
bool CambiarPermisos(const QString &login, const QVariantMap &permisos);

// PIMPORTACAT comes with a schema step: the test database has the base schema.
bool AgregarColumnaImportaCat();

// Plain windows named after their registration, so a test can find them.
void RegistrarVentanasFalsas(const QStringList &nombres, bool hijaMdi);
void QuitarVentanas(const QStringList &nombres);

// Every window the menu and its first button open, but the About window.
QStringList VentanasDelMenu();

// The stored connection parameters back to those of a new workstation:
// the test database, removed, must not be what later tests connect to.
void OlvidarBaseDePrueba();

// Clicks a toolbar button's face. A menu it opens (in a loop of its own) is
// closed as soon as it shows; true when one showed.
bool ClicEnCara(QToolButton *boton);
