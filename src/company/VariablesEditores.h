#pragma once

#include <QString>

// What the users browser hands the user editor before showing it by name;
// the editor reads them once per opening.
namespace FrmUsuarios_ {
inline int Accion = 0; // 1 add, 2 change, 3 delete
inline QString USUARIO;
inline int PERMISO = 0;
} // namespace FrmUsuarios_
