/*
 * Reports and reduces the surplus left in an interval, working on the surplus, absorbed power and
 * line flows in IntervalState and on the entries recorded for the run. routeResidual first fills
 * the table of absorbed power and lets the inter-HUB routing add to it. curtailGeneration then
 * cuts the offers of the HUB that still has surplus, and firstUnabsorbedHub finds what even that
 * could not remove. The audit only reads this state and writes warnings to the event log.
 */
#include "engine/residual_phase.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/inter_hub_routing.h"
#include "engine/number_format.h"
#include "engine/performance_events.h"
#include "engine/quoted_text.h"
#include "engine/recorded_results.h"

#include <algorithm>
#include <string>

namespace {

// The room is what the link and the present performance still admit beyond the power already
// absorbed. With a link of 12 kW, a power of 10 kW, a factor of 0.5 and 3 kW absorbed it is
// min(12, 5) - 3 = 2 kW.
void logSinkerRooms(double t, const SinkerPowerTable& absorbed) {
    for (std::size_t m = 0; m < g_hubs.size(); ++m) {
        const auto& sinkers = g_hubs[m].sinkers;
        for (std::size_t j = 0; j < sinkers.size(); ++j) {
            const double perf =
                performanceFactor(static_cast<int>(m), EntityKinds::Sinker, static_cast<int>(j), t);
            const double room = std::max(
                std::min(sinkers[j].linkCapacity, perf * sinkers[j].power) - absorbed[m][j], 0.0);
            logEvent(t, "WARNING",
                     "SINKER CAPACITY " + hubLabel(m) + " " + quotedText(sinkers[j].id) +
                         " available input=" + formatFixed(room, 6) + " kW");
        }
    }
}

void logLineRooms(const IntervalState& work) {
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        const LineFlow& flow = work.lines.lines[l];
        logEvent(work.t, "WARNING",
                 "LINE " + hubLabel(line.hubA) + "-" + hubLabel(line.hubB) + " forward=" +
                     formatFixed(flow.sentAB, 6) + " kW; reverse=" + formatFixed(flow.sentBA, 6) +
                     " kW; forward room=" + formatFixed(lineResidual(work.lines, l, 1), 6) +
                     " kW; reverse room=" + formatFixed(lineResidual(work.lines, l, -1), 6) +
                     " kW; eta=" + formatFixed(line.efficiencyAB, 6));
    }
}

} // namespace

const SinkerPowerTable& routeResidual(RunState& run, IntervalState& work) {
    // A reference into the interval's working values: the caller's result lives as long as `work`,
    // and the next call overwrites it.
    SinkerPowerTable& absorbed = work.absorbed;
    absorbed.resize(g_hubs.size());
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& sinkers = g_hubs[h].sinkers;
        absorbed[h].resize(sinkers.size());
        for (std::size_t j = 0; j < sinkers.size(); ++j) {
            // Recorded power counts behind the link, the table before it: 9 kW recorded at a link
            // efficiency of 0.9 are 10 kW of input. The floor keeps an efficiency of 0 from
            // dividing by zero.
            absorbed[h][j] = run.recording.power(run.entries.sinkers[h][j]) /
                             std::max(sinkers[j].linkEfficiency, 1e-12);
        }
    }
    // The run's traces are its entries by position (ids are unique).
    routeResidualToSinkers(
        work.surplus, absorbed, work.lines, work.t, work.dt,
        [&run](int hub, int sinker, double power) {
            run.recording.power(run.entries.sinkers[hub][sinker]) += power;
        },
        run.sinkerGraph);
    return absorbed;
}

// Two passes per HUB: the first sums the offers that may be cut, the second spreads the cut over
// them. Offers of 6 and 2 kW with 4 kW of surplus lose 3 and 1 kW.
void curtailGeneration(RunState& run, IntervalState& work) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& providers = g_hubs[h].providers;
        double offered = 0.0;
        for (std::size_t j = 0; j < providers.size(); ++j) {
            if (!providers[j].fixedAtPmax) {
                offered += run.recording.offered(run.entries.providers[h][j]);
            }
        }
        // Never more than was offered: 10 kW of surplus against offers of 8 kW cuts 8 and leaves 2
        // for firstUnabsorbedHub to find.
        const double X = std::min(offered, std::max(work.surplus[h], 0.0));
        // Residue of the floating-point balance is no surplus to curtail.
        if (!(X > 1e-9 && offered > 0.0)) {
            continue;
        }
        for (std::size_t j = 0; j < providers.size(); ++j) {
            if (providers[j].fixedAtPmax) {
                continue;
            }
            const std::size_t entry = run.entries.providers[h][j];
            const double share = X * run.recording.offered(entry) / offered;
            double& value = run.recording.power(entry);
            value = std::max(value - share, 0.0);
            // Cost and energy totals already contain the full generation, so the cut part is taken
            // out again.
            g_hubTotals[h].providerCost -= work.dt * share * providers[j].tariff;
        }
        work.providerPower[h] -= X;
        g_hubTotals[h].generatedEnergy -= X * work.dt;
        work.surplus[h] = std::max(work.surplus[h] - X, 0.0);
        logEvent(work.t, "INFO",
                 "VARIABLE GENERATION CURTAILMENT " + hubLabel(h) +
                     " curtailed=" + formatFixed(X, 6) + " kW");
    }
}

// The limit lies above the 1e-9 at which curtailment gives up, so a residue skipped there is not
// reported here as unabsorbed.
int firstUnabsorbedHub(const IntervalState& work) {
    for (std::size_t h = 0; h < work.surplus.size(); ++h) {
        if (work.surplus[h] > 1e-7) {
            return static_cast<int>(h);
        }
    }
    return -1;
}

void logResidualAudit(const IntervalState& work, const SinkerPowerTable& absorbed) {
    for (std::size_t h = 0; h < work.surplus.size(); ++h) {
        if (!(work.surplus[h] > 1e-7)) {
            continue;
        }
        logEvent(work.t, "WARNING",
                 "RESIDUAL AUDIT " + hubLabel(h) + " remaining=" + formatFixed(work.surplus[h], 6) +
                     " kW");
        // The rooms cover the whole network, not just this HUB, because a Sinker or line elsewhere
        // may explain why the surplus stayed.
        logSinkerRooms(work.t, absorbed);
        logLineRooms(work);
    }
}
