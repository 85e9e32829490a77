#pragma once

#include "core/ui/RejillaCatalogo.h"

// The browser values of a catalog that classifies articles by a number and
// a description: its table and key column, the words that name one row ("la
// Marca") and the catalog ("Marcas").
RejillaEstandar::Definicion DefinicionClasificacion(const QString &nombre, const QString &tabla,
                                                    const QString &clave, const QString &uno,
                                                    const QString &catalogo);
