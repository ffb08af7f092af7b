#include "engine/run_status.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/stability_report_hook.h"

namespace {

void appendStabilityMessage(std::string& result, const std::string& text) {
    result += text;
    result += '\n';
}

} // namespace

bool ezuResultsAvailable() {
    return g_resultsValid && !g_intervals.empty();
}

RunProgress ezuRunProgress() {
    return g_runProgress;
}

std::string ezuStabilityReport() {
    std::string result;
    // The sink points into `result`, so it must not outlive this call, whatever happens.
    struct SinkRemoval {
        ~SinkRemoval() { g_messageSink = nullptr; }
    } removal;
    g_messageSink = [&result](const std::string& text) { appendStabilityMessage(result, text); };
    // Without a writer there is no report to write: the answer is the missing precondition or
    // the missing writer.
    if (!runStabilityReportWriter()) {
        notifyUser(ezuResultsAvailable() ? "The stability report is not available in this program."
                                         : "Run a completed simulation first.");
    }
    return result;
}
