#pragma once

// How much memory this process can still take before the system, its control group or its own
// limits refuse it.

#include <cstdint>

// The least of: the memory the system reports available, what the process's control group
// still allows (without the file cache it can reclaim), and the room left under the process's
// address-space and data limits.
std::uint64_t availableMemoryBytes();
