/*
 * Turns each fatal condition of a run into a record of text, status and title, and carries out the
 * stop. The builders only format the values passed to them and change no state, so detecting a
 * condition and acting on it stay separate. executeCriticalStop is where the results are marked
 * invalid, the log is finished and the user is told. An empty title marks a stop that is logged
 * and posted but raises no message.
 */
#include "engine/critical_stops.h"

#include "engine/configuration.h"
#include "engine/event_log.h"
#include "engine/message_routing.h"
#include "engine/number_format.h"
#include "engine/quoted_text.h"
#include "engine/results_state.h"

#include <algorithm>

namespace {

const char* const kCriticalEventTitle = "Orvalendrix Velquoran - Critical Event";

} // namespace

// Demand is measured at the consumer's terminal and the required power at the HUB, before link
// losses. The unserved part is therefore demand less what a full link delivers: 110 kW of demand
// on a 100 kW link at efficiency 0.95 leaves 110 - 95 = 15 kW. It is held at 0 when the link could
// cover the demand.
CriticalStop localConsumerCongestionStop(double t, int hub, const std::string& id, double demand,
                                         double required, double linkCapacity,
                                         double linkEfficiency) {
    return {"SIMULATION STOPPED - LOCAL CONSUMER TRANSMISSION CONGESTION\nTime: " +
                formatFixed(t, 3) + " h | " + hubLabel(hub) + " | Consumer " + quotedText(id) +
                "\nTerminal demand: " + formatFixed(demand, 3) + " kW; required HUB power: " +
                formatFixed(required, 3) + " kW; link capacity: " + formatFixed(linkCapacity, 3) +
                " kW; minimum unserved terminal demand: " +
                formatFixed(std::max(demand - linkCapacity * linkEfficiency, 0.0), 3) + " kW",
            "Stopped - local Consumer line congestion", kCriticalEventTitle};
}

CriticalStop fixedProviderCongestionStop(double t, int hub, const std::string& id, double capacity,
                                         double linkCapacity) {
    return {"SIMULATION STOPPED - LOCAL TRANSMISSION CONGESTION\nTime: " + formatFixed(t, 3) +
                " h | " + hubLabel(hub) + " | Provider " + quotedText(id) +
                "\nFixed generation: " + formatFixed(capacity, 3) +
                " kW; link capacity: " + formatFixed(linkCapacity, 3) + " kW.",
            "Stopped - local Provider line congestion", kCriticalEventTitle};
}

CriticalStop fixedExternalCongestionStop(double t, int hub, double power, double lineCapacity) {
    return {"SIMULATION STOPPED - EXTERNAL PROVIDER LINE CONGESTION\nTime: " + formatFixed(t, 3) +
                " h | " + hubLabel(hub) + " | fixed power=" + formatFixed(power, 3) +
                " kW, line capacity=" + formatFixed(lineCapacity, 3) + " kW",
            "Stopped - External Provider line congestion", kCriticalEventTitle};
}

CriticalStop powerStarvationStop(bool modeB, double t, int hub, double need, double decisionTime) {
    return {std::string("CRITICAL POWER STARVATION\nMode: ") + (modeB ? "B" : "A") +
                "\nTime: " + formatFixed(t, 3) + " h | " + hubLabel(hub) +
                "\nUnserved power: " + formatFixed(need, 3) +
                " kW\nLast dispatch decision: " + formatFixed(decisionTime, 3) + " h",
            "Stopped - power starvation", "Orvalendrix Velquoran - Critical Power Starvation"};
}

// The interval index counts from 0 and is shown from 1, so index 4 reads as interval 5. The
// completed count is printed as given.
CriticalStop unabsorbedResidualStop(double t, int interval, int hub, double surplus,
                                    std::size_t completedIntervals) {
    return {"SIMULATION STOPPED - UNABSORBED MANDATORY POWER / SINKER OR TRANSMISSION "
            "CONGESTION\nTime: " +
                formatFixed(t, 3) + " h | interval " + std::to_string(interval + 1) + " | " +
                hubLabel(hub) + "\nUnabsorbed residual: " + formatFixed(surplus, 3) +
                " kW\nReview available Sinkers, storage and transmission capacities.\nCompleted "
                "intervals: " +
                std::to_string(completedIntervals),
            "Stopped - unabsorbed residual", "Orvalendrix Velquoran - Critical Simulation Event"};
}

// The empty title keeps this stop out of the message sink and the notice; its text still reaches
// the log and the status.
CriticalStop settlementBalanceStop(double t) {
    return {"CRITICAL SETTLEMENT ATTRIBUTION BALANCE FAILURE at " + formatFixed(t, 3) + " h",
            "Stopped - settlement attribution balance", ""};
}

CriticalStop lossAttributionStop(double t) {
    return {"CRITICAL LOSS ATTRIBUTION FAILURE at " + formatFixed(t, 3) + " h",
            "Stopped - loss attribution", ""};
}

// The event is logged before the log is finished, so that the finished log contains the reason for
// the stop.
void executeCriticalStop(const CriticalStop& stop, double t) {
    logEvent(t, "CRITICAL", stop.text);
    g_resultsValid = false;
    postStatusText(stop.text);
    finishEventLog(stop.status, t);
    // Returning here skips only the message; the invalid results, posted text and finished log
    // already stand.
    if (stop.title.empty()) {
        return;
    }
    // Appended to a copy made after the log was finished, so the logged and posted texts do not
    // carry the location.
    const std::string text = appendEventLogLocation(stop.text);
    // A sink replaces the notice entirely and receives the text without the title.
    if (g_messageSink) {
        g_messageSink(text);
        return;
    }
    showNotice(NoticeIcon::Error, stop.title, text);
}
