#pragma once

#include <QString>

// What the browsers hand the branch and user editors before showing them
// by name; the editors read them once per opening.
namespace frmDatosSucursales_ {
inline QString opcion;     // "NUEVO" or "ACTUALIZAR"
inline QString IDSUCURSAL; // the branch to change
} // namespace frmDatosSucursales_

namespace FrmUsuarios_ {
inline int Accion = 0; // 1 add, 2 change, 3 delete
inline QString USUARIO;
inline int PERMISO = 0;
} // namespace FrmUsuarios_
