/*
 * On glibc, returns heap to the system only past 64 MB and pads growth by 16 MB; elsewhere
 * nothing.
 */
#include "core/base/Memoria.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memoria {

void ConservarLiberada()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

} // namespace Memoria
