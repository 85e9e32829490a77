#include "RegistroCatalogos.h"

#include "core/shell/ModVentanas.h"

using namespace Qt::StringLiterals;

namespace RegistroCatalogos {

void RegistrarVentanas()
{
}

} // namespace RegistroCatalogos
