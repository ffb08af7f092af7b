/*
 * Compares the flow of each line direction with its limit and logs only when the direction crosses
 * the 90 % mark, which it knows from the flags kept in run.highUtilisation between calls.
 */
#include "engine/line_utilisation_events.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/number_format.h"

#include <string>

namespace {

void checkDirection(char& flag, double t, int from, int to, double capacity, double flow) {
    // Without the 1e-12 test a direction with neither capacity nor flow would count as high, since
    // 0 >= -1e-8. With capacity 100, a flow of 90 is high and 89.9 is not.
    const bool high = capacity > 1e-12 && flow >= 0.9 * capacity - 1e-8;
    if (high == (flag != 0)) {
        return;
    }
    flag = high ? 1 : 0;
    logEvent(t, high ? "WARNING" : "INFO",
             "Line " + hubLabel(from) + " -> " + hubLabel(to) +
                 (high ? " utilization >=90%" : " utilization below 90%") + ", sent=" +
                 formatFixed(flow, 3) + " kW, available=" + formatFixed(capacity, 3) + " kW");
}

} // namespace

void logLineUtilisationEvents(RunState& run, const IntervalState& work) {
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        const LineFlow& flow = work.lines.lines[l];
        checkDirection(run.highUtilisation[l][0], work.t, line.hubA, line.hubB, flow.limitAB,
                       flow.sentAB);
        checkDirection(run.highUtilisation[l][1], work.t, line.hubB, line.hubA, flow.limitBA,
                       flow.sentBA);
    }
}
