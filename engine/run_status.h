#pragma once

// What the user interface asks about runs: progress, whether results exist, and the stability
// report's messages.

#include "engine/results_state.h"

#include <string>

// True when a completed run's results are valid and at least one interval is recorded.
bool ezuResultsAvailable();

RunProgress ezuRunProgress();

// Writes the stability report and returns every message it gave, each followed by a line feed.
std::string ezuStabilityReport();
