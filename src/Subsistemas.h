#pragma once

// Every subsystem fills the hooks the lower layers call and registers its
// windows here: the library is static, so objects that register themselves
// would be dropped by the linker. main() and the test runner call it once.
namespace Subsistemas {
void Registrar();
} // namespace Subsistemas
