#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of USUARIOS the user editor reads and writes, apart from any
// window: who the user is, which modules the user may open, the user's
// warehouse, and the stored form of the password.
namespace ReglasUsuario {

// What the editor was opened for.
inline constexpr qint16 Agregar = 1;
inline constexpr qint16 Modificar = 2;
inline constexpr qint16 Eliminar = 3;

// One access right: its column, its check box, the box's caption and the
// tab that holds it (0 to 6).
struct Permiso {
    const char *columna;
    const char *caja;
    const char *texto;
    int pestana;
};

// The 33 rights in the order the window loads them.
const QList<Permiso> &Permisos();

struct DatosUsuario {
    QString login;
    QString nombre;
    QStringList permisos; // the columns of Permisos() that hold 1
    bool todos = false;   // PTODOS as read; every save writes 0
    bool activado = false;
    std::optional<qint32> almacen;
};

struct Almacen {
    qint32 numero = 0;
    QString descripcion;
};

// The user whose login is the given one. A second row that differs only in
// letter case is read only when no row has the exact login.
bool LeerUsuario(const QString &login, std::optional<DatosUsuario> *usuario, ErrorBD *error = nullptr);

// Whether a user with this login, trimmed, exists in any letter case.
bool LoginExiste(const QString &login, bool *existe, ErrorBD *error = nullptr);

// The warehouses that can be chosen, in key order (text order: "10" before
// "2"). A key that is not a number cannot be stored in USUARIOS and a blank
// description cannot be picked, so such rows are left out.
bool LeerAlmacenes(QList<Almacen> *almacenes, ErrorBD *error = nullptr);

// The description of the warehouse with the number, or none.
bool DescripcionAlmacen(qint32 numero, std::optional<QString> *descripcion, ErrorBD *error = nullptr);

// The warehouse whose description the text is: trimmed, an exact match
// first, then one in another letter case; none when no description matches.
bool ResolverAlmacen(const QString &texto, std::optional<qint32> *numero, ErrorBD *error = nullptr);

// Whether the password box must be filled before saving: adding, an empty
// password would make a user the sign-in never lets in (it refuses every
// empty password); modifying, an empty box keeps the stored one.
bool ClaveRequerida(qint16 modo, const QString &clave);

enum class Resultado {
    Hecho,         // a row was written or removed
    LoginRepetido, // adding: the login is taken
    SinClave,      // adding: no password (ClaveRequerida)
    NoExiste,      // modifying or removing: no row has the login any more
    Fallo,         // a statement failed; the error says which
};

// Writes one user in one transaction. Adding, the login is trimmed and the
// password stored as its hash, a user without password being refused;
// modifying and removing act on the row of 'cargado' (the login the editor
// loaded), whatever the data's login says, and an empty password keeps the
// stored one. Any other mode writes nothing and fails.
Resultado Guardar(qint16 modo, const QString &cargado, const DatosUsuario &datos, const QString &clave,
                  ErrorBD *error = nullptr);

} // namespace ReglasUsuario
