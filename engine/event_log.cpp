/*
 * Gathers event lines in g_eventLog during a run and, at its end, runs the installed writer and
 * reports how that went. g_eventLogSaved picks the report, and the location is read only after the
 * writer returns.
 */
#include "engine/event_log.h"

#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"

#include <new>

namespace {

std::string eventLogLocationText() {
    return g_eventLogLocation.empty() ? std::string("(location unavailable)") : g_eventLogLocation;
}

} // namespace

void logEvent(double time, const std::string& severity, const std::string& text) {
    g_eventLog.push_back("t=" + formatFixed(time, 3) + " h | " + severity + " | " + text);
}

std::string appendEventLogLocation(const std::string& text) {
    return text + "\n\nSimulation Event Log:\n" + eventLogLocationText();
}

void finishEventLog(const std::string& status, double time) {
    // The document is built in memory; without room for it the log is not saved, and the run
    // that asked for it still ends as it would.
    bool outOfMemory = false;
    try {
        g_eventLogSaved = runEventLogWriter(status, time);
    } catch (const std::bad_alloc&) {
        // The throw skipped the assignment above, so a true left by an earlier run would otherwise
        // stand.
        g_eventLogSaved = false;
        outOfMemory = true;
    }
    if (g_eventLogSaved) {
        postStatusText("Simulation Event Log saved to:\r\n" + eventLogLocationText());
        return;
    }
    // The std::string in the middle turns the joined literals into string additions. The disk
    // advice is dropped when memory ran out, since it would not help.
    const std::string text =
        (outOfMemory ? "Unable to save Simulation Event Log PDF: not enough memory.\n"
                     : "Unable to save Simulation Event Log PDF.\n") +
        std::string("Attempted location:\n") + eventLogLocationText() +
        (outOfMemory ? "" : "\nCheck folder permissions and available disk space.");
    // A sink replaces the notice, so the failure is reported once.
    if (g_messageSink) {
        g_messageSink(text);
        return;
    }
    showNotice(NoticeIcon::Error, "Simulation Log Error", text);
}
