#include "engine/event_log.h"

#include "engine/recorded_results.h"
#include "reports/number_format.h"

void logEvent(double time, const std::string& severity, const std::string& text) {
    g_eventLog.push_back("t=" + formatFixed(time, 3) + " h | " + severity + " | " + text);
}

std::string appendEventLogLocation(const std::string& text) {
    return text + "\n\nSimulation Event Log:\n" +
           (g_eventLogLocation.empty() ? std::string("(location unavailable)")
                                       : g_eventLogLocation);
}
