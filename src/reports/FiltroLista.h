#pragma once

#include "core/base/ErrorBD.h"

#include <QString>
#include <QVariant>

class QComboBox;

// The filter lists of the report windows: "TODOS" first, then a catalog's
// descriptions, each entry carrying its key; resolved when the report runs.
namespace FiltroLista {

inline const QString Todos = QStringLiteral("TODOS");

// A catalog a list shows. The names come from the code, never from the user.
struct Catalogo {
    QString tabla;
    QString clave;
    QString descripcion;
    // What the catalog's own window says of a description naming nothing.
    QString noExiste;
};

// "TODOS", then the catalog's rows in the order of 'orden' (a fixed column
// list); "TODOS" chosen. False with the error.
bool Llenar(QComboBox *caja, const Catalogo &catalogo, const QString &orden, ErrorBD &error);

// The two boxes of an article range: "TODOS", then every article code
// (upper case, then by code point, alike on both engines), read once into
// one model both boxes show; "TODOS" chosen in each. False with the error.
bool LlenarArticulos(QComboBox *inicial, QComboBox *final, ErrorBD &error);

enum class Estado { Todos, Clave, NoExiste, Fallo };
struct Eleccion {
    Estado estado = Estado::Todos;
    QVariant clave;
};

// What the box's text names. "TODOS" names everything; an entry still
// showing its own text gives its key; any other text is looked up by
// description (trimmed, the lowest key first). A typed text thus counts as
// shown, whatever entry was picked before.
Eleccion Resolver(const QComboBox *caja, const Catalogo &catalogo, ErrorBD &error);

} // namespace FiltroLista
