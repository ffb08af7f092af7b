#include "engine/stability_report_hook.h"

#include "engine/message_routing.h"
#include "engine/run_status.h"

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

void runStabilityReportWriter() {
    if (stabilityReportWriter()) {
        stabilityReportWriter()();
        return;
    }
    notifyUser(ezuResultsAvailable() ? "The stability report is not available in this program."
                                     : "Run a completed simulation first.");
}
