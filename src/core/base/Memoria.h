#pragma once

namespace Memoria {

// Keeps the memory a save frees for the next one: the allocator gives it
// back to the system only past tens of megabytes, instead of after every
// document, whose tree and texts take and free a few hundred kilobytes.
void ConservarLiberada();

} // namespace Memoria
