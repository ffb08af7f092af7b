#pragma once

// Hands memory the program has freed back to the system. The allocator keeps freed blocks
// inside its heap for reuse; after a large result is dropped (a run's tables, a report's text
// and pages) that room would otherwise add to the next step's peak.

#ifdef __GLIBC__
#include <malloc.h>
#endif

inline void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
