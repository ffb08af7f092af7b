#pragma once

// Child processes for tests of what a process must survive: memory running out, limits, signals.

#include <cstddef>
#include <functional>
#include <string>

// Whether address-space limits make allocations fail here: AddressSanitizer reserves its memory
// up front, so under it they do not.
bool memoryLimitsApply();

// How a child process ended and what it reported.
struct ChildOutcome {
    bool exitedNormally = false; // false when a signal ended it
    int exitCode = -1;
    std::string report; // the text the body returned
};

// Runs `body` in a forked child and waits for it: for what may end or damage the process that
// runs it (a signal's default action, process-wide limits). An exception leaving the body ends
// the child with exit code 3 and the exception's text as the report.
ChildOutcome runInChildProcess(const std::function<std::string()>& body);

// Runs `body` in a forked child whose address space may grow by at most `extraBytes` beyond its
// size at the fork (RLIMIT_AS), so that allocations fail there as on a machine out of memory,
// while the test process keeps its own limits.
ChildOutcome runWithMemoryLimit(std::size_t extraBytes, const std::function<std::string()>& body);
