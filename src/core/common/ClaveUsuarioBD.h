#pragma once

#include "core/base/ClaveUsuario.h"

#include <QString>

namespace ClaveUsuario {

// Checks the password of a user of USUARIOS on the main connection and, when
// it matched a clear-text password, replaces that with its hash.
bool ComprobarYRenovar(const QString &login, const QString &clave);

} // namespace ClaveUsuario
