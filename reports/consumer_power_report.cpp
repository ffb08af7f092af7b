/*
 * Turns the recorded Consumer traces into the text of the Consumer power report. The time base is
 * read once, consumerStatistics reduces the traces to one row per Consumer plus HUB and network
 * totals, and the section writers then only format those results. The service section also reads
 * g_hubTotals and hands its unserved energy and tolerance on to the observations, so it has to run
 * before them. Rows point into g_entityTraces, which must stay unchanged until the text is
 * complete.
 */
#include "reports/consumer_power_report.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "reports/chronological_episodes.h"
#include "reports/energy_share_table.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// Power must exceed this to count as active. It equals the threshold of
// writeChronologicalEpisodes, so active hours and listed intervals agree; change both together.
constexpr double kActivePower = 1e-8; // kW
// Start value for the search of a minimum, far above any real power. If it is still there
// afterwards, no interval was active.
constexpr double kNoMinimum = 1e100;

struct ConsumerReportRow {
    // Not owned; points to the element of g_entityTraces this row was computed from.
    const EntityTrace* trace = nullptr;
    double energy = 0.0; // requested, kWh
    double peak = 0.0;   // kW
    double mean = 0.0;   // kW
    double activeHours = 0.0;
    double minimumActive = 0.0;
    double peakTime = 0.0; // h
    double deviation = 0.0;
    double loadFactor = 0.0; // %
};

// The two HUB vectors are indexed by HUB and hold base.hubs elements. Rows also exist for traces
// of no configured HUB, whose energy is missing from the HUB and network sums.
struct ConsumerStatistics {
    std::vector<ConsumerReportRow> rows; // in trace order
    std::vector<double> hubEnergy;       // E_h
    std::vector<double> hubPeak;         // simultaneous, kW
    double networkEnergy = 0.0;          // R
    double networkPeak = 0.0;
};

// Reduces one trace to its figures. For powers 4, 0 and 2 kW over 1, 1 and 2 h the energy is 4 + 0
// + 4 = 8 kWh, the mean over 4 h is 2 kW, the peak 4 kW at the start of the first interval, the
// active time 3 h, the smallest active power 2 kW and the load factor 2 * 100 / 4 = 50 %.
ConsumerReportRow consumerRow(const EntityTrace& trace, const ReportTimeBase& base) {
    ConsumerReportRow row;
    row.trace = &trace;
    double minimum = kNoMinimum;
    // A trace may hold fewer values than the time base has intervals. The absent ones add no
    // energy, yet the mean still divides by the whole duration.
    const std::size_t n = std::min(base.intervals, trace.power.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double u = std::max(trace.power[i], 0.0);
        const double length = base.length[i];
        row.energy += u * length;
        // The strict comparison keeps the earliest of several equal peaks. Without any positive
        // power, peak and peak time stay 0.
        if (u > row.peak) {
            row.peak = u;
            row.peakTime = base.start[i];
        }
        if (u > kActivePower) {
            row.activeHours += length;
            minimum = std::min(minimum, u);
        }
    }
    const double duration = base.duration;
    row.mean = duration > 0.0 ? row.energy / duration : 0.0;
    // A peak at or below the threshold would make the division meaningless or divide by zero, so
    // the factor becomes 0; writeLoadCharacteristics prints "N/A" in that case.
    row.loadFactor = row.peak > 1e-8 ? row.mean * 100.0 / row.peak : 0.0;
    if (duration > 0.0) {
        double squares = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double offset = trace.power[i] - row.mean;
            // Weighting by interval length makes a long interval count for its time rather than as
            // one sample.
            squares += base.length[i] * offset * offset;
        }
        row.deviation = std::sqrt(squares / duration);
    }
    // The exact comparison is sound because minimum either still holds the untouched constant or
    // was replaced by a recorded power.
    row.minimumActive = minimum == kNoMinimum ? 0.0 : minimum;
    return row;
}

// Works in two passes: the first fills the rows and the HUB energies trace by trace, the second
// adds up demand interval by interval, since a simultaneous peak cannot be derived from individual
// peaks.
ConsumerStatistics consumerStatistics(const ReportTimeBase& base) {
    ConsumerStatistics stats;
    stats.hubEnergy.assign(base.hubs, 0.0);
    stats.hubPeak.assign(base.hubs, 0.0);
    for (const std::size_t e : tracesOfKind(EntityKinds::Consumer)) {
        const EntityTrace& trace = g_entityTraces[e];
        stats.rows.push_back(consumerRow(trace, base));
        // Tested before the cast, as a HUB number outside the configured range would index past
        // the end of the vector.
        if (isReportHub(trace.hub, base.hubs)) {
            stats.hubEnergy[static_cast<std::size_t>(trace.hub)] += stats.rows.back().energy;
        }
    }
    // Simultaneous peaks: HUB by HUB, each interval summed over the HUB's traces.
    std::vector<double> networkDemand(base.intervals, 0.0);
    std::vector<double> hubDemand(base.intervals);
    const auto byHub = tracesOfKindByHub(EntityKinds::Consumer, base.hubs);
    for (std::size_t h = 0; h < base.hubs; ++h) {
        // The buffer is shared by the HUBs, so it is cleared for each; otherwise the demand of one
        // HUB would carry over into the next.
        std::fill(hubDemand.begin(), hubDemand.end(), 0.0);
        // Clips with the same max(p, 0) as consumerRow, so peaks and energies describe the same
        // demand.
        addTracePower(hubDemand, byHub[h], base.intervals,
                      [](double p) { return std::max(p, 0.0); });
        // Two Consumers drawing 5, 0 and 0, 4 kW in two intervals give the sums 5 and 4, hence a
        // HUB peak of 5 kW and not 9. The same sums feed the network demand.
        for (std::size_t i = 0; i < base.intervals; ++i) {
            stats.hubPeak[h] = std::max(stats.hubPeak[h], hubDemand[i]);
            networkDemand[i] += hubDemand[i];
        }
        // Summing the HUB energies rather than the rows makes the HUB shares refer to a total that
        // they add up to.
        stats.networkEnergy += stats.hubEnergy[h];
    }
    for (const double demand : networkDemand) {
        stats.networkPeak = std::max(stats.networkPeak, demand);
    }
    return stats;
}

// An empty horizon gives a mean of 0 instead of a division by zero.
double meanOver(double energy, double duration) {
    return duration > 0.0 ? energy / duration : 0.0;
}

// A trace's HUB share; a trace of no configured HUB has none.
std::string hubShare(const ConsumerReportRow& row, const ConsumerStatistics& stats,
                     std::size_t hubs) {
    if (!isReportHub(row.trace->hub, hubs)) {
        return "N/A";
    }
    // The suffix is empty because the column title already carries the percent sign.
    return shareText(row.energy, stats.hubEnergy[static_cast<std::size_t>(row.trace->hub)], 1e-8, 2,
                     "");
}

// The name width of 24 is passed to the header and to the rows and has to be the same in both, or
// the columns no longer line up.
void writeDemandTable(ReportTextWriter& out, const ConsumerStatistics& stats,
                      const ReportTimeBase& base) {
    out.line("INDIVIDUAL CONSUMER REQUESTED DEMAND (kWh and kW)");
    writeEnergyShareHeader(out, "Consumer", 24, "Req kWh");
    for (const ConsumerReportRow& row : stats.rows) {
        // The values are matched to EnergyShareRow by position. Energy, mean, peak and active
        // hours are all doubles, so swapped values would compile and land in the wrong column.
        writeEnergyShareRow(out,
                            {row.trace->name, static_cast<long long>(row.trace->hub) + 1,
                             row.energy, row.mean, row.peak, row.activeHours,
                             hubShare(row, stats, base.hubs),
                             shareText(row.energy, stats.networkEnergy, 1e-8, 2, "")},
                            24);
    }
    if (stats.rows.empty()) {
        out.line("No consumers configured.");
    }
}

// HUB peaks can fall into different intervals, so the network peak may be lower than their sum:
// demands of 5, 0 and 0, 4 kW in two HUBs give a network peak of 5 kW.
void writeAggregates(ReportTextWriter& out, const ConsumerStatistics& stats,
                     const ReportTimeBase& base) {
    out.line();
    out.line("HUB AND NETWORK DEMAND AGGREGATES");
    for (std::size_t h = 0; h < base.hubs; ++h) {
        const double energy = stats.hubEnergy[h];
        out.line(hubLabel(h), " requested ", num(energy), " kWh | mean ",
                 num(meanOver(energy, base.duration)), " kW | simultaneous peak ",
                 num(stats.hubPeak[h]), " kW | network share ",
                 shareText(energy, stats.networkEnergy, 1e-8, 2, " %"));
    }
    out.line("NETWORK requested ", num(stats.networkEnergy), " kWh | mean ",
             num(meanOver(stats.networkEnergy, base.duration)), " kW | simultaneous peak ",
             num(stats.networkPeak), " kW");
    out.line("NOTE: Peaks are calculated from simultaneous demand, never summed individual peaks.");
    out.line();
}

void writeLoadCharacteristics(ReportTextWriter& out, const ConsumerStatistics& stats) {
    out.line("INDIVIDUAL CONSUMER LOAD CHARACTERISTICS");
    for (const ConsumerReportRow& row : stats.rows) {
        // The row stores 0 when there is no usable peak, so the peak is tested again to tell "no
        // load" from a computed factor.
        const std::string loadFactor =
            row.peak > 1e-8 ? formatFixedOrNA(row.loadFactor, 2) + " %" : "N/A";
        out.line(row.trace->name, " (HUB", row.trace->hub + 1, ") | peak at ", num(row.peakTime),
                 " h | min active ", num(row.minimumActive), " kW | load factor ", loadFactor,
                 " | std dev ", num(row.deviation), " kW");
    }
}

void writeChronology(ReportTextWriter& out, const ConsumerStatistics& stats,
                     const ReportTimeBase& base) {
    out.line();
    out.line("CHRONOLOGICAL CONSUMER DEMAND INTERVALS");
    for (const ConsumerReportRow& row : stats.rows) {
        out.line(row.trace->name, " (HUB", row.trace->hub + 1, "):");
        // The call writes the intervals itself; its result only decides whether the replacement
        // line is needed.
        if (!writeChronologicalEpisodes(out, row.trace->power, base, "demand")) {
            out.line("  No active demand intervals.");
        }
    }
}

// Writes the HUB-level service section; returns the network unserved energy and the tolerance.
std::pair<double, double> writeService(ReportTextWriter& out, const ConsumerStatistics& stats,
                                       const ReportTimeBase& base) {
    out.line();
    out.line("HUB-LEVEL COMPULSORY DEMAND SERVICE (not allocated to consumers)");
    double served = 0.0;
    double unserved = 0.0;
    double largestError = 0.0;
    // Only HUBs with recorded totals get a line. Demand of a HUB beyond them remains in the
    // network request, so it shows up as a difference in the balance check.
    const std::size_t hubs = std::min(base.hubs, g_hubTotals.size());
    for (std::size_t h = 0; h < hubs; ++h) {
        const double requested = stats.hubEnergy[h];
        const double hubServed = g_hubTotals[h].servedEnergy;
        const double hubUnserved = g_hubTotals[h].unservedEnergy;
        const double error = std::fabs(requested - hubServed - hubUnserved);
        served += hubServed;
        unserved += hubUnserved;
        largestError = std::max(largestError, error);
        out.line(hubLabel(h), " | requested ", num(requested), " kWh | served ", num(hubServed),
                 " kWh | unserved ", num(hubUnserved), " kWh | service ",
                 shareText(hubServed, requested, 1e-8, 2, " %"), " | balance error ", num(error, 8),
                 " kWh");
    }
    const double requested = stats.networkEnergy;
    out.line("NETWORK | requested ", num(requested), " kWh | served ", num(served),
             " kWh | unserved ", num(unserved), " kWh | coverage ",
             shareText(served, requested, 1e-8, 2, " %"));
    // One millionth of the request, but never below 1e-6 kWh: 5000 kWh allow 0.005 kWh, while 0.2
    // kWh still allow 0.000001 kWh.
    const double tolerance = std::max(requested, 1.0) * 1e-6;
    // Both tests are needed. Errors of +3 and -3 kWh in two HUBs cancel in the network sum, and
    // many small HUB errors can add up beyond the tolerance.
    const bool balanced =
        largestError <= tolerance && std::fabs(requested - served - unserved) <= tolerance;
    out.line("REQUESTED = SERVED + UNSERVED: ", balanced ? "PASS" : "CHECK REQUIRED",
             " | max HUB error ", num(largestError, 9), " kWh | tolerance ", num(tolerance, 9),
             " kWh");
    return {unserved, tolerance};
}

void writeObservations(ReportTextWriter& out, const ConsumerStatistics& stats, double unserved,
                       double tolerance) {
    out.line();
    out.line("AUTOMATED ENGINEERING OBSERVATIONS");
    const ConsumerReportRow* largest = nullptr;
    for (const ConsumerReportRow& row : stats.rows) {
        // The strict comparison names the first in trace order among equal demands; without rows
        // the pointer stays null and the sentence is left out.
        if (!largest || row.energy > largest->energy) {
            largest = &row;
        }
    }
    if (largest) {
        out.line("Largest individual demand: ", largest->trace->name, " (HUB",
                 largest->trace->hub + 1, "), ", num(largest->energy), " kWh.");
    }
    // Uses the tolerance of the balance check, so rounding remainders do not raise the warning.
    if (unserved <= tolerance) {
        out.line("No unserved compulsory demand at HUB aggregate level.");
    } else {
        out.line("WARNING: ", num(unserved),
                 " kWh unserved at HUB aggregate level; consumer attribution unavailable.");
    }
}

} // namespace

std::string consumerPowerReportText() {
    const ReportTimeBase base = reportTimeBase();
    const ConsumerStatistics stats = consumerStatistics(base);

    ReportTextWriter out;
    out.line("ORVALENDRIX VELQUORAN v2.6.01 - CONSUMER POWER PERFORMANCE REPORT");
    out.line("Numerical demand tables use HUB-side required power, including Consumer connection "
             "losses.");
    out.line("Terminal-side graphs convert requested and proportionally allocated served power "
             "using connection efficiency.");
    out.line("Horizon ", num(base.duration), " h | intervals ", base.intervals);
    out.line();
    writeDemandTable(out, stats, base);
    writeAggregates(out, stats, base);
    writeLoadCharacteristics(out, stats);
    writeChronology(out, stats, base);
    const auto [unserved, tolerance] = writeService(out, stats, base);
    writeObservations(out, stats, unserved, tolerance);
    out.line();
    out.line("LIMITATIONS: Individual service is allocated proportionally from HUB service; no "
             "independent individual service measurement is recorded.");
    out.line("Terminal requested power equals HUB-side required power multiplied by connection "
             "efficiency.");
    out.line("Legacy demand pie charts represent HUB-side requested energy, not individually "
             "served terminal energy.");
    // Annotation runs over the finished text, so the section writers print trace names as they
    // are. With g_plainEntityLabels set in this thread the text keeps them.
    return annotateEntityNames(out.take());
}
