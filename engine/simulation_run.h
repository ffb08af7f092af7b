#pragma once

// The simulation run: the configured network stepped through its intervals, and the entry
// through which the user interface starts it.

#include "engine/message_routing.h"

#include <string>

inline constexpr const char* kRunOutOfMemoryText =
    "SIMULATION STOPPED - NOT ENOUGH MEMORY\nThe system could not give the run the memory it "
    "needed; its partial results were discarded.\nReduce the number of intervals (duration / "
    "step) or of resources, then start again.";

// Runs one simulation with the stop-request callback (may be empty) and returns every text the
// engine said during it, each followed by "\n\n". Never throws: running out of memory ends the
// run with kRunOutOfMemoryText and releases its tables.
std::string ezuRun(CancelCallback cancel);

// The run itself: rule check, set-up, the intervals, then the completion summary; results are
// marked available only after the last interval. Exceptions leave it (ezuRun catches them).
void run();

// Intervals of a run: duration / step, counted as a whole number when within 2^-49 of one
// (relative), rounded up otherwise, at least 1.
int simulationIntervalCount(double duration, double step);

// Intervals per Mode B plan: horizon / step rounded, at least 1.
int modeBHorizonLength(double horizon, double step);
