#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>

// Catalog texts of the printed CFDI 4.0 documents: a key shown with its
// description.
namespace Mod_Consulta_Catalogos_V40_PDF {

// One column of a catalog and the field name the lookup returns it under.
struct CampoCatalogo {
    QString columna;
    QString campo;
};

// The fields of a catalog the printouts look up ("Clave", "Descripcion" and,
// for CAT_USOCFDI, "RegimenFiscalReceptor"); empty for any other table.
QList<CampoCatalogo> CamposCatalogo(const QString &tabla);

// "key - description" of the catalog row whose field 'campo' ("Clave" or
// "Descripcion") equals the value, blanks around the value left out; a
// missing description counts as empty. The empty text when no row matches,
// or without a query when the table or the field is not one of the lists.
// When several rows match, the first in key and description order wins. A
// failed query gives the empty text and leaves its failure in *error.
QString TraerClaveDescripcion(const QString &tabla, const QString &campo, const QString &valor,
                              ErrorBD *error = nullptr);

} // namespace Mod_Consulta_Catalogos_V40_PDF
