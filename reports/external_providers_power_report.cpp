/*
 * Builds the text of the imported power report from the recorded simulation results. The time base
 * comes first, because the network series, the loops and the mean values all depend on it. The
 * network summary and the status table read the same precomputed series, while the provider and
 * HUB sections go back to the individual traces. Energies are interval length times power, and one
 * activity threshold decides what counts as importing throughout. The sections are appended to a
 * single writer, and the entity name annotation runs once over the finished text.
 */
#include "reports/external_providers_power_report.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "reports/activation_episodes.h"
#include "reports/entity_name_annotation.h"
#include "reports/network_power_series.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>

namespace {

// Comparisons with it are strict, so a value of exactly 1e-7 counts as inactive. It also guards
// the divisions by hours, power and energy below.
constexpr double kActivity = 1e-7; // kW, h and kW*h

void writeSummary(ReportTextWriter& out, const NetworkPowerSeries& series,
                  const ReportTimeBase& base) {
    double imported = 0.0;
    double peak = 0.0;
    double activeHours = 0.0;
    long long sinkerCoincidences = 0;
    double importDuringSinker = 0.0;
    long long unservedCoincidences = 0;
    double unservedDuringImport = 0.0;
    for (std::size_t i = 0; i < base.intervals; ++i) {
        const double length = base.length[i];
        const double externalImport = series.externalImport[i];
        // Energy and peak take in each interval, even one below the activity threshold; the
        // counters further down see only active intervals.
        imported += length * externalImport;
        peak = std::max(peak, externalImport);
        // The negated form also skips a NaN import, which a plain "less or equal" test would let
        // through.
        if (!(externalImport > kActivity)) {
            continue;
        }
        activeHours += length;
        // The two coincidence tests are independent, so one interval can be counted under both
        // Sinker absorption and unserved demand.
        if (series.sinker[i] > kActivity) {
            ++sinkerCoincidences;
            importDuringSinker += length * externalImport;
        }
        if (series.unserved[i] > kActivity) {
            ++unservedCoincidences;
            // Integrates the unserved power, whereas the Sinker case above integrates the import.
            // An hour with 10 kW imported and 3 kW unserved adds 3 kWh here.
            unservedDuringImport += length * series.unserved[i];
        }
    }
    out.line();
    out.line("NETWORK PROCUREMENT SUMMARY");
    out.line("Imported energy: ", num(imported), " kWh | peak import: ", num(peak), " kW");
    out.line("Any external procurement active: ", num(activeHours), " h | mean across horizon: ",
             num(base.duration > kActivity ? imported / base.duration : 0.0), " kW");
    out.line("Mean import while active: ",
             num(activeHours > kActivity ? imported / activeHours : 0.0), " kW");
    out.line("Import with simultaneous Sinker absorption: ", sinkerCoincidences, " intervals, ",
             num(importDuringSinker), " kWh imported");
    out.line("Import with simultaneous unserved demand: ", unservedCoincidences,
             " intervals; unserved energy in those intervals ", num(unservedDuringImport), " kWh");
}

void writeExternalProvider(ReportTextWriter& out, const EntityTrace& trace,
                           const NetworkPowerSeries& series, const ReportTimeBase& base) {
    bool enabled = false;
    double limit = 0.0;
    // The HUB index doubles as the index into the provider records. An index out of range leaves
    // the limit at 0, and the full-load hours and utilization then print as 0.
    if (trace.hub >= 0 && static_cast<std::size_t>(trace.hub) < g_externalProviders.size()) {
        const ExternalProviderRecord& record =
            g_externalProviders[static_cast<std::size_t>(trace.hub)];
        enabled = record.enabled;
        // The smaller rating binds: a pmax of 80 kW behind a 50 kW connection gives a limit of 50
        // kW.
        limit = std::min(record.pmax, record.lineCapacity);
    }
    out.line();
    out.line("HUB", trace.hub + 1, " / ", trace.name, " | enabled=", enabled ? "yes" : "no",
             " | static power/connection limit=", num(limit), " kW");

    double imported = 0.0;
    double peak = 0.0;
    double activeHours = 0.0;
    // Zero stands for "no active interval seen yet". This cannot clash with a real minimum, since
    // only powers above the threshold are stored.
    double minimumPositive = 0.0;
    double duringSinker = 0.0;
    double duringStarvation = 0.0;
    ActivationEpisodes episodes;
    double episodeEnergy = 0.0;
    double episodePeak = 0.0;
    for (std::size_t k = 0; k < base.intervals; ++k) {
        // Negative recorded power is floored at zero, so it cannot reduce the imported energy.
        const double g = std::max(valueAt(trace.power, k), 0.0);
        const double length = base.length[k];
        const double energy = g * length;
        imported += energy;
        peak = std::max(peak, g);
        const bool active = g > kActivity;
        if (active) {
            activeHours += length;
            if (minimumPositive == 0.0 || minimumPositive > g) {
                minimumPositive = g;
            }
            if (series.sinker[k] > kActivity) {
                duringSinker += energy;
            }
            if (series.unserved[k] > kActivity) {
                duringStarvation += energy;
            }
            // When a new episode opens, its energy and peak are reset before this interval is
            // added; resetting afterwards would lose the first interval of the episode.
            if (episodes.enter(base.start[k])) {
                episodeEnergy = 0.0;
                episodePeak = 0.0;
            }
            episodeEnergy += energy;
            episodePeak = std::max(episodePeak, g);
        }
        // Called for inactive intervals too, because the end of an episode shows only there or at
        // the last interval, which the second argument marks. An end time that comes back means
        // the episode's totals are complete and can be printed.
        const std::optional<double> end =
            episodes.leave(active, k + 1 == base.intervals, base.start[k], length);
        if (end) {
            const double start = episodes.start();
            // An episode over [2, 5) h with 30 kWh prints a duration of 3 h and a mean of 10 kW;
            // an episode of no length prints a mean of 0.
            out.line("  Episode ", episodes.count(), ": [", num(start), ", ", num(*end),
                     ") h; duration ", num(*end - start), " h; energy ", num(episodeEnergy),
                     " kWh; peak ", num(episodePeak), " kW; mean ",
                     num(start < *end ? episodeEnergy / (*end - start) : 0.0), " kW");
        }
    }
    const double duration = base.duration;
    out.line("  Imported=", num(imported), " kWh; peak=", num(peak),
             " kW; minimum positive=", num(minimumPositive), " kW");
    // The floor at zero keeps rounding in the summed active hours from printing a negative
    // inactive time.
    out.line("  Active=", num(activeHours),
             " h; inactive=", num(std::max(duration - activeHours, 0.0)),
             " h; episodes=", episodes.count(), "; longest=", num(episodes.longest()), " h");
    out.line("  Mean over horizon=", num(duration > kActivity ? imported / duration : 0.0),
             " kW; mean while active=", num(activeHours > kActivity ? imported / activeHours : 0.0),
             " kW");
    // Hours at the full limit that would give the same energy. With 600 kWh, a 50 kW limit and a
    // 24 h horizon this is 12 h, and utilization is 600 * 100 / 1200 = 50 %.
    out.line("  Equivalent full-load hours (static connection limit)=",
             num(limit > kActivity ? imported / limit : 0.0), " h; utilization=",
             num(limit * duration > kActivity ? imported * 100.0 / (limit * duration) : 0.0), " %");
    out.line("  Imported energy during Sinker activity=", num(duringSinker),
             " kWh; during network starvation=", num(duringStarvation), " kWh");
}

void writeHubTotals(ReportTextWriter& out, const ReportTimeBase& base) {
    out.line();
    out.line("HUB PROCUREMENT TOTALS");
    const auto byHub = tracesOfKindByHub(EntityKinds::ExternalProvider, base.hubs);
    std::vector<double> hubImport(base.intervals);
    for (std::size_t h = 0; h < base.hubs; ++h) {
        // The buffer is shared by all HUBs and traces are added onto it, so without this reset a
        // HUB would inherit the imports of the ones before it.
        std::fill(hubImport.begin(), hubImport.end(), 0.0);
        addTracePower(hubImport, byHub[h], base.intervals,
                      [](double p) { return std::max(p, 0.0); });
        double energy = 0.0;
        double peak = 0.0;
        for (std::size_t i = 0; i < base.intervals; ++i) {
            energy += base.length[i] * hubImport[i];
            // This is the peak of the summed power, not the sum of the providers' peaks: 30 kW and
            // 20 kW reached in different intervals give 30 kW if the other is idle each time.
            peak = std::max(peak, hubImport[i]);
        }
        out.line(hubLabel(h), ": imported ", num(energy), " kWh; peak ", num(peak), " kW");
    }
}

// The order of the tests sets the priority. With import, Sinker and unserved demand all active the
// flag is "IMPORT + SINK"; Sinker activity without import does not affect the flag.
const char* statusFlag(double externalImport, double sinker, double unserved) {
    if (externalImport > kActivity) {
        if (sinker > kActivity) {
            return "IMPORT + SINK";
        }
        return unserved > kActivity ? "IMPORT + UNSERVED" : "EXTERNAL PROCUREMENT";
    }
    return unserved > kActivity ? "UNSERVED DEMAND" : "NO PROCUREMENT";
}

void writeStatusTable(ReportTextWriter& out, const NetworkPowerSeries& series,
                      const ReportTimeBase& base) {
    out.line();
    out.line("TIME-ALIGNED NETWORK POWER STATUS (kW; interval start/end in hours)");
    // The column order here must match the order of the values written in the loop, as nothing
    // else ties the two together.
    out.line("Start-End | Demand | Served | Unserved | Internal generation | Battery discharge | "
             "Battery charging | External import | Sinker | Flag");
    for (std::size_t i = 0; i < base.intervals; ++i) {
        out.line(num(base.start[i], 2), "-", num(base.start[i] + base.length[i], 2), " | ",
                 num(series.demand[i]), " | ", num(series.served[i]), " | ",
                 num(series.unserved[i]), " | ", num(series.generation[i]), " | ",
                 num(series.discharge[i]), " | ", num(series.charging[i]), " | ",
                 num(series.externalImport[i]), " | ", num(series.sinker[i]), " | ",
                 statusFlag(series.externalImport[i], series.sinker[i], series.unserved[i]));
    }
}

} // namespace

std::string externalProvidersPowerReportText() {
    const ReportTimeBase base = reportTimeBase();
    const NetworkPowerSeries series = networkPowerSeries(base);
    ReportTextWriter out;
    // One buffer for the whole text (room reserved and never written costs no memory): a long
    // text grown step by step would leave its outgrown buffers behind in the heap.
    out.reserve(base.intervals * 256 + 65536);
    out.line("ORVALENDRIX VELQUORAN v2.6.01 - EXTERNAL PROVIDERS POWER REPORT");
    out.line("Native heuristic simulation; NOT validated LP optimization. Physical power and "
             "energy only.");
    out.line("Procurement is actual imported power, not available power or configured maximum.");
    out.line("Coincident imports and Sinker disposal are diagnostics, not proof of avoidable "
             "purchases.");
    out.line();
    out.line("Horizon: ", num(base.duration), " h | nominal dt: ", num(base.step),
             " h | intervals: ", base.intervals, " | HUBs: ", base.hubs);
    writeSummary(out, series, base);
    out.line();
    out.line("INDIVIDUAL EXTERNAL PROVIDERS / CONTIGUOUS PROCUREMENT EPISODES");
    // These are indices into the entity traces, not copies of them, and their order is the order
    // of the provider sections.
    const std::vector<std::size_t> externals = tracesOfKind(EntityKinds::ExternalProvider);
    for (const std::size_t e : externals) {
        writeExternalProvider(out, g_entityTraces[e], series, base);
    }
    if (externals.empty()) {
        out.line("No enabled External Provider traces in the completed simulation.");
    }
    writeHubTotals(out, base);
    writeStatusTable(out, series, base);
    out.line();
    out.line("INTERPRETATION AND LIMITATIONS");
    out.line("Demand uses actual simulation demand, not P_DEMAND configuration limits.");
    out.line("Internal generation and external imports are distinct physical quantities.");
    out.line("Power availability may vary by performance events; static connection limits do not "
             "imply constant availability.");
    out.line("Coincident procurement, sink disposal or unserved demand requires topology/dispatch "
             "feasibility review.");
    out.line("All quantities in this report are physical; economic results belong to separate "
             "reports.");
    return annotateEntityNames(out.take());
}
