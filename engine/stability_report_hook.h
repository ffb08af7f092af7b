#pragma once

// How ezuStabilityReport reaches the report writer, which lives above the engine: the program
// installs the writer, as it installs the event pump and the notifier.

#include <functional>

using StabilityReportWriter = std::function<void()>;

// An empty writer removes the current one.
void installStabilityReportWriter(StabilityReportWriter writer);

// Runs the installed writer; false without one.
bool runStabilityReportWriter();
