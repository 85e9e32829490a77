#pragma once

#include "cfdi/cfdi40/ArbolCfdi.h"

#include "core/base/ErrorBD.h"

#include <QString>

// The addenda block of a CFDI 3.x file, from the document's ADDENDA rows:
// one cfdi:Documento holding an element named after the first row's group,
// with one element per field. It is no part of the original string.
namespace AddendaCfdi {

// The block's lines (with their tabs) appended to the root's raw lines,
// nothing when the document has no ADDENDA rows. Rows in PARTIDA order; a
// NULL name or value is empty. False with the reason in error when a
// statement fails or a group or field name is no XML name once escaped.
[[nodiscard]] bool Agregar(const QString &serie, int folio, ArbolCfdi::Elemento &raiz, ErrorBD &error);

// A name an element may carry (an XML 1.0 name without a prefix).
bool EsNombreXml(const QString &nombre);

} // namespace AddendaCfdi
