#pragma once

// How much memory this process can still take before the system, its control groups or its own
// limits refuse it.

#include <cstdint>
#include <string>

// Where the figures are read: the system's own files, or a folder standing in for the root of
// the file system (its proc/ and sys/ in place of /proc and /sys), for tests.
struct MemorySources {
    std::string root;          // prefix before "/proc/..." and "/sys/..."; empty: the system's
    bool processLimits = true; // also the room under this process's RLIMIT_AS and RLIMIT_DATA
};

// The least of: the memory the system reports available (MemAvailable), the room every memory
// control group up the process's hierarchy still allows (cgroup v2 memory.max and memory.high,
// v1 memory.limit_in_bytes, each less the group's use without the file cache it can reclaim),
// and the room left under the process's address-space and data limits.
std::uint64_t availableMemoryBytes(const MemorySources& sources);
std::uint64_t availableMemoryBytes();
