#pragma once

#include "output/FilasDocumento.h"

#include <QString>
#include <QVariantMap>

// A document's rows as a window composes them for a preview.
namespace FilasPrueba {

// The header table's one row with the columns given besides SERIE, FOLIO
// and SUCURSAL "S1" (a column given wins), 'lineas' rows in the line table
// and as many print rows.
FilasDocumento Documento(const QString &tabla, const QString &tablaLineas, const QString &serie, int folio,
                         const QVariantMap &cabecera, int lineas = 1);

} // namespace FilasPrueba
