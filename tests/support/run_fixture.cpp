/*
 * Searches the global event log by whole line in `logged` and by substring in `countLines`, where
 * a line holding the marker twice counts once.
 */
#include "support/run_fixture.h"

#include "engine/recorded_results.h"

#include <algorithm>

bool RunFixture::logged(const std::string& line) const {
    return std::find(g_eventLog.begin(), g_eventLog.end(), line) != g_eventLog.end();
}

std::size_t RunFixture::countLines(const std::string& marker) const {
    return static_cast<std::size_t>(
        std::count_if(g_eventLog.begin(), g_eventLog.end(), [&](const std::string& line) {
            return line.find(marker) != std::string::npos;
        }));
}
