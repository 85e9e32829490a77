#pragma once

#include "core/base/ErrorBD.h"
#include "core/base/Mensajes.h"

#include <QList>
#include <QString>

// The checks a new warehouse must pass before it is stored.
namespace MValidaciones {

// A message of the warehouse checks and the box it is about.
struct Aviso {
    enum Caja { Clave, Descripcion };
    QString texto;
    Mensajes::Icono icono = Mensajes::Icono::Ninguno;
    QString titulo;
    Caja caja = Clave;
    bool enfocar = false;
};

// The checks before a warehouse is added, key first, then description: the
// key must be new, present, one to five digits and not start with 0 (users,
// locations and documents keep it as a number, where 01 and 1 are one
// warehouse); the description must be new and present. Every problem found
// is listed, in that order.
bool ValidarAlmacen(const QString &clave, const QString &descripcion, QList<Aviso> *avisos,
                    ErrorBD *error = nullptr);

} // namespace MValidaciones
