#include "reports/sinker_power_report.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>

namespace {

constexpr double kActivity = 1e-7; // the threshold of every test of this report

// The network's power of every interval, kW.
struct SinkerNetworkSeries {
    std::vector<double> demand;
    std::vector<double> unserved;
    std::vector<double> served;
    std::vector<double> charging;
    std::vector<double> sinker;
};

SinkerNetworkSeries networkSeries(const ReportTimeBase& base) {
    const std::size_t n = base.intervals;
    SinkerNetworkSeries series{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                               std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                               std::vector<double>(n, 0.0)};
    for (std::size_t i = 0; i < n; ++i) {
        const IntervalRecord& record = g_intervals[i];
        for (std::size_t h = 0; h < base.hubs; ++h) {
            const double q = valueAt(record.demand, h);
            const double u = valueAt(record.unserved, h);
            series.demand[i] += q;
            series.unserved[i] += u;
            series.served[i] += std::max(q - u, 0.0);
        }
    }
    for (const EntityTrace& trace : g_entityTraces) {
        const std::size_t count = std::min(n, trace.power.size());
        if (trace.kind == EntityKinds::BStorage) {
            for (std::size_t i = 0; i < count; ++i) {
                series.charging[i] += std::max(-trace.power[i], 0.0);
            }
        } else if (trace.kind == EntityKinds::Sinker) {
            for (std::size_t i = 0; i < count; ++i) {
                series.sinker[i] += std::max(trace.power[i], 0.0);
            }
        }
    }
    return series;
}

bool sinkerActive(const SinkerNetworkSeries& series, std::size_t i) {
    return series.sinker[i] > kActivity;
}

bool starved(const SinkerNetworkSeries& series, std::size_t i) {
    return series.unserved[i] > kActivity;
}

void writeSummary(ReportTextWriter& out, const SinkerNetworkSeries& series,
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
    out.line("Sinker received energy with zero network unserved demand: ",
             num(sinkEnergy - simultaneousEnergy), " kWh");
}

void writeSinker(ReportTextWriter& out, const EntityTrace& trace, const SinkerNetworkSeries& series,
                 const ReportTimeBase& base) {
    const ResourceRecord* config = findHubResource(trace.hub, EntityKinds::Sinker, trace.name);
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
    long long episodes = 0;
    double longest = 0.0;
    bool open = false;
    double start = 0.0;
    double episodeEnergy = 0.0;
    for (std::size_t k = 0; k < base.intervals; ++k) {
        const double p = std::max(valueAt(trace.power, k), 0.0);
        const double length = base.length[k];
        const double energy = length * p;
        received += energy;
        peak = std::max(peak, p);
        if (eta > kActivity) {
            losses += (1.0 / eta - 1.0) * energy;
        }
        const bool active = p > kActivity;
        if (active) {
            activeTime += length;
            if (starved(series, k)) {
                starvedEnergy += energy;
            }
            if (!open) {
                open = true;
                ++episodes;
                start = base.start[k];
                episodeEnergy = 0.0;
            }
            episodeEnergy += energy;
        }
        const bool last = k + 1 == base.intervals;
        if (open && (!active || last)) {
            const double end = active ? base.start[k] + length : base.start[k];
            out.line("  Episode ", episodes, ": [", num(start), ", ", num(end), ") h; duration ",
                     num(end - start), " h; absorbed ", num(episodeEnergy), " kWh");
            longest = std::max(longest, end - start);
            open = false;
        }
    }
    const double duration = base.duration;
    const double rating = pmax * eta;
    out.line("  Received=", num(received), " kWh; peak=", num(peak),
             " kW; active=", num(activeTime), " h; inactive=", num(duration - activeTime), " h");
    out.line("  Episodes=", episodes, "; longest=", num(longest),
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

const char* statusFlag(const SinkerNetworkSeries& series, std::size_t i) {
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

void writeStatusTable(ReportTextWriter& out, const SinkerNetworkSeries& series,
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
    const SinkerNetworkSeries series = networkSeries(base);
    ReportTextWriter out;
    out.reserve(base.intervals * 100 + 65536);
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
