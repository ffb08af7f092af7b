/*
 * A single function-local slot, created on first use, holds the writer for both functions, so a
 * run calls whichever was installed last.
 */
#include "engine/stability_report_hook.h"

#include <utility>

namespace {

StabilityReportWriter& stabilityReportWriter() {
    static StabilityReportWriter writer;
    return writer;
}

} // namespace

void installStabilityReportWriter(StabilityReportWriter writer) {
    stabilityReportWriter() = std::move(writer);
}

bool runStabilityReportWriter() {
    if (!stabilityReportWriter()) {
        return false;
    }
    stabilityReportWriter()();
    return true;
}
