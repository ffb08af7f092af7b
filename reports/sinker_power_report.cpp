/*
 * Turns the recorded traces into one text: network totals first, then a block for each Sinker,
 * then a status table with one row per interval. The time base and the network series are built
 * once and handed to each writer, and they are indexed by the same interval number. Energies are
 * sums of interval length times power, so hours and kW give kWh. The network blocks test the
 * summed series, while a Sinker's block tests its own trace and looks to the network series just
 * for starvation. Entity names are annotated at the very end, on the finished text.
 */
#include "reports/sinker_power_report.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "reports/activation_episodes.h"
#include "reports/entity_name_annotation.h"
#include "reports/network_power_series.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>

namespace {

// Compared with kW, with the efficiency, with hours and with kWh alike. The tests are strict, so a
// value of exactly 1e-7 counts as inactive.
constexpr double kActivity = 1e-7; // the threshold of every test of this report

bool sinkerActive(const NetworkPowerSeries& series, std::size_t i) {
    return series.sinker[i] > kActivity;
}

bool starved(const NetworkPowerSeries& series, std::size_t i) {
    return series.unserved[i] > kActivity;
}

// Adds up the network series over the intervals; 0.5 h at 10 kW adds 5 kWh. Lengths are taken per
// interval rather than from base.step, so intervals of unequal length are weighted correctly.
void writeSummary(ReportTextWriter& out, const NetworkPowerSeries& series,
                  const ReportTimeBase& base) {
    double sinkEnergy = 0.0;
    double chargeEnergy = 0.0;
    double unservedEnergy = 0.0;
    double activeTime = 0.0;
    long long simultaneousCount = 0;
    double simultaneousTime = 0.0;
    double simultaneousEnergy = 0.0;
    for (std::size_t i = 0; i < base.intervals; ++i) {
        const double length = base.length[i];
        sinkEnergy += length * series.sinker[i];
        chargeEnergy += length * series.charging[i];
        unservedEnergy += length * series.unserved[i];
        // The three energies are already added at this point, so skipping affects just the active
        // and simultaneous figures. Starvation without absorption therefore shows up in the
        // unserved energy but not in the simultaneous counts.
        if (!sinkerActive(series, i)) {
            continue;
        }
        activeTime += length;
        if (starved(series, i)) {
            ++simultaneousCount;
            simultaneousTime += length;
            simultaneousEnergy += length * series.sinker[i];
        }
    }
    out.line();
    out.line("NETWORK SUMMARY");
    out.line("Total Sinker received energy: ", num(sinkEnergy), " kWh");
    out.line("Total battery charging input: ", num(chargeEnergy), " kWh");
    out.line("Total unserved consumer energy: ", num(unservedEnergy), " kWh");
    out.line("Any-Sinker active time: ", num(activeTime), " h");
    out.line("Simultaneous Sinker absorption and unserved demand: ", simultaneousCount,
             " intervals, ", num(simultaneousTime), " h");
    out.line("Sinker received energy during simultaneous unserved demand: ",
             num(simultaneousEnergy), " kWh");
    // Found by subtraction, so this line and the one before it add up to the total received
    // energy. It also takes in the energy of intervals whose sink power or unserved demand is
    // positive but not above kActivity.
    out.line("Sinker received energy with zero network unserved demand: ",
             num(sinkEnergy - simultaneousEnergy), " kWh");
}

// Walks one trace through the horizon and writes each episode line as soon as the episode ends, so
// these lines come before the totals of the block.
void writeSinker(ReportTextWriter& out, const EntityTrace& trace, const NetworkPowerSeries& series,
                 const ReportTimeBase& base) {
    const ResourceRecord* config = findHubResource(trace.hub, EntityKinds::Sinker, trace.name);
    // Without a configuration record the rating becomes 0 and the efficiency 1: no link loss is
    // reported, and the two figures divided by the rating print 0.
    const double pmax = config ? config->power : 0.0;
    const double eta = config ? config->linkEfficiency : 1.0;
    out.line();
    out.line("HUB", trace.hub + 1, " / ", trace.name, " | configured HUB-side Pmax=", num(pmax),
             " kW | efficiency=", num(eta));

    double received = 0.0;
    double peak = 0.0;
    double losses = 0.0;
    double activeTime = 0.0;
    double starvedEnergy = 0.0;
    ActivationEpisodes episodes;
    double episodeEnergy = 0.0;
    for (std::size_t k = 0; k < base.intervals; ++k) {
        // Negative power is raised to 0 so that it cannot lower the received energy.
        const double p = std::max(valueAt(trace.power, k), 0.0);
        const double length = base.length[k];
        const double energy = length * p;
        received += energy;
        peak = std::max(peak, p);
        // The trace holds power after the link, so the sent energy is energy / eta and the loss is
        // the difference. With eta 0.8 and 8 kWh received, 10 kWh were sent and 2 kWh lost. An
        // efficiency near 0 skips the division and adds no loss.
        if (eta > kActivity) {
            losses += (1.0 / eta - 1.0) * energy;
        }
        const bool active = p > kActivity;
        if (active) {
            activeTime += length;
            if (starved(series, k)) {
                starvedEnergy += energy;
            }
            // The reset has to come before the addition below, otherwise the first interval of an
            // episode would be missing from its energy or the previous episode's energy would be
            // carried over.
            if (episodes.enter(base.start[k])) {
                episodeEnergy = 0.0;
            }
            episodeEnergy += energy;
        }
        // Asked in inactive intervals too, since an episode ends at the first interval without
        // activity. The second argument marks the last interval of the horizon, after which no
        // inactive one can follow.
        const std::optional<double> end =
            episodes.leave(active, k + 1 == base.intervals, base.start[k], length);
        if (end) {
            out.line("  Episode ", episodes.count(), ": [", num(episodes.start()), ", ", num(*end),
                     ") h; duration ", num(*end - episodes.start()), " h; absorbed ",
                     num(episodeEnergy), " kWh");
        }
    }
    const double duration = base.duration;
    // Pmax applies on the HUB side but the trace is received power, so the rating is moved behind
    // the link. 100 kW at efficiency 0.9 gives 90 kW; 450 kWh received is then 5 full-load hours,
    // or 20.83 % of a 24 h horizon.
    const double rating = pmax * eta;
    out.line("  Received=", num(received), " kWh; peak=", num(peak),
             " kW; active=", num(activeTime), " h; inactive=", num(duration - activeTime), " h");
    // The quotient is replaced by 0 when there was no activity, which avoids dividing by zero.
    out.line("  Episodes=", episodes.count(), "; longest=", num(episodes.longest()),
             " h; mean while active=", num(activeTime > kActivity ? received / activeTime : 0.0),
             " kW");
    out.line("  Equivalent full-load hours (received-side rating)=",
             num(rating > kActivity ? received / rating : 0.0), " h");
    out.line("  Rated received-capacity utilization=",
             num(rating * duration > kActivity ? 100.0 * received / (rating * duration) : 0.0),
             " %");
    out.line("  Local link energy losses=", num(losses),
             " kWh; absorbed with network starvation=", num(starvedEnergy), " kWh");
}

// The combined case has to be tested first, because an interval with both conditions would also
// satisfy the plain absorption test.
const char* statusFlag(const NetworkPowerSeries& series, std::size_t i) {
    const bool active = sinkerActive(series, i);
    const bool starving = starved(series, i);
    if (active && starving) {
        return "SIMULTANEOUS SINK + UNSERVED";
    }
    if (active) {
        return "SURPLUS ABSORPTION";
    }
    return starving ? "UNSERVED DEMAND" : "NO SINK / NO STARVATION";
}

void writeStatusTable(ReportTextWriter& out, const NetworkPowerSeries& series,
                      const ReportTimeBase& base) {
    out.line();
    out.line("TIME-ALIGNED NETWORK OPERATING STATUS (interval start/end in hours)");
    out.line("Start-End | Demand kW | Served kW | Unserved kW | Charging kW | Sinker received kW | "
             "Flag");
    for (std::size_t i = 0; i < base.intervals; ++i) {
        out.line(num(base.start[i], 2), "-", num(base.start[i] + base.length[i], 2), " | ",
                 num(series.demand[i]), " | ", num(series.served[i]), " | ",
                 num(series.unserved[i]), " | ", num(series.charging[i]), " | ",
                 num(series.sinker[i]), " | ", statusFlag(series, i));
    }
}

} // namespace

std::string sinkerPerformanceReport() {
    const ReportTimeBase base = reportTimeBase();
    const NetworkPowerSeries series = networkPowerSeries(base);
    ReportTextWriter out;
    // Table rows and episode lines in one buffer (see the External Providers text).
    out.reserve(base.intervals * (128 + 2 * tracesOfKind(EntityKinds::Sinker).size()) + 65536);
    out.line("ORVALENDRIX VELQUORAN v2.6.01_demo - SINKER POWER PERFORMANCE REPORT");
    out.line("Completed native heuristic simulation; NOT validated LP optimization.");
    out.line("Sinkers absorb residual surplus AFTER consumer allocation, transfers and "
             "policy-dependent charging.");
    out.line("A simultaneous sink/unserved observation is a diagnostic, NOT proof of avoidable "
             "disposal.");
    out.line();
    out.line("Horizon: ", num(base.duration), " h | nominal dt: ", num(base.step),
             " h | intervals: ", base.intervals, " | HUBs: ", base.hubs);
    writeSummary(out, series, base);
    out.line();
    out.line("INDIVIDUAL SINKERS / CONTIGUOUS ACTIVATION EPISODES");
    const std::vector<std::size_t> sinkers = tracesOfKind(EntityKinds::Sinker);
    // The list holds positions in g_entityTraces, not the traces themselves.
    for (const std::size_t e : sinkers) {
        writeSinker(out, g_entityTraces[e], series, base);
    }
    if (sinkers.empty()) {
        out.line("No Sinkers configured.");
    }
    writeStatusTable(out, series, base);
    out.line();
    out.line("INTERPRETATION AND LIMITATIONS");
    out.line("Demand is actual time-series demand after the model's consumer-link treatment, not "
             "configured P_DEMAND maximum.");
    out.line("Network starvation here sums HUB-side unserved demand; individual service elsewhere "
             "is allocated proportionally.");
    out.line("Simultaneous absorption and starvation may reflect network constraints or heuristic "
             "limitations.");
    out.line("Battery charging is recorded actual charging input; unused charging capacity or "
             "charging feasibility is not inferred.");
    out.line("Sinker power is received power; local link loss is reported separately. No LP "
             "optimality claim.");
    return annotateEntityNames(out.take());
}
