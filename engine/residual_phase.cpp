#include "engine/residual_phase.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/inter_hub_routing.h"
#include "engine/performance_events.h"
#include "engine/quoted_text.h"
#include "engine/recorded_results.h"
#include "reports/number_format.h"

#include <algorithm>
#include <string>

namespace {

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

SinkerPowerTable routeResidual(const RunState& run, IntervalState& work) {
    SinkerPowerTable absorbed(g_hubs.size());
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& sinkers = g_hubs[h].sinkers;
        absorbed[h].resize(sinkers.size());
        for (std::size_t j = 0; j < sinkers.size(); ++j) {
            absorbed[h][j] = g_entityTraces[run.entries.sinkers[h][j]].power.back() /
                             std::max(sinkers[j].linkEfficiency, 1e-12);
        }
    }
    routeResidualToSinkers(work.surplus, absorbed, work.lines, work.t, work.dt);
    return absorbed;
}

void curtailGeneration(const RunState& run, IntervalState& work) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& providers = g_hubs[h].providers;
        double offered = 0.0;
        for (std::size_t j = 0; j < providers.size(); ++j) {
            if (!providers[j].fixedAtPmax) {
                offered += g_providerOfferedPower[run.entries.providers[h][j]].back();
            }
        }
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
            const double share = X * g_providerOfferedPower[entry].back() / offered;
            double& value = g_entityTraces[entry].power.back();
            value = std::max(value - share, 0.0);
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
        logSinkerRooms(work.t, absorbed);
        logLineRooms(work);
    }
}
