#include "RegistroImpresos40.h"

namespace RegistroImpresos40 {

void RegistrarVentanas()
{
}

} // namespace RegistroImpresos40
