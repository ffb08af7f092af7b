/*
 * Reports every inter-HUB line once per direction: a line of totals, then the episodes in which
 * that direction carried power. For each direction writeDirection makes two passes over the
 * recorded intervals, one in directionStatistics for the sums and one in writeEpisodes for the
 * runs of activity. Both use the same activity threshold, so the active hours and the episodes
 * agree. Nothing is carried from one direction to the next.
 */
#include "reports/transmission_power_report.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>

namespace {

constexpr double kActivity = 1e-7; // kW: the threshold of every test of this report

struct DirectionStatistics {
    double sent = 0.0;     // kWh
    double received = 0.0; // kWh
    double peak = 0.0;     // kW
    // A fraction, turned into percent when printed; it stays 0 if no interval had capacity.
    double peakUtilization = 0.0;
    double active = 0.0;       // h
    double nearCapacity = 0.0; // h
    // Counts intervals, not hours, so it depends on the step of the run.
    long long violations = 0;
};

// The member pointers in direction pick the flow and capacity series, so both ways of a line share
// this code.
DirectionStatistics directionStatistics(std::size_t j, const LineDirection& direction,
                                        const ReportTimeBase& base) {
    DirectionStatistics stats;
    bool anyCapacity = false;
    for (std::size_t i = 0; i < base.intervals; ++i) {
        const IntervalRecord& record = g_intervals[i];
        const double f = valueAt(record.*direction.flow, j);
        const double c = valueAt(record.*direction.capacity, j);
        const double length = base.length[i];
        stats.sent += f * length;
        stats.received += f * direction.efficiency * length;
        stats.peak = std::max(stats.peak, f);
        if (f > kActivity) {
            stats.active += length;
        }
        if (c > kActivity) {
            // Intervals without capacity are left out, which avoids dividing by zero. The first
            // ratio replaces the initial 0, and later ones only raise it.
            stats.peakUtilization = anyCapacity ? std::max(stats.peakUtilization, f / c) : f / c;
            anyCapacity = true;
            if (f >= 0.95 * c - kActivity) {
                stats.nearCapacity += length;
            }
        }
        // Stands outside the capacity test on purpose of the count: 5 kW over zero capacity is a
        // violation without a utilization. At capacity 100, a flow of 96 is only near capacity,
        // while 101 counts as both.
        if (f > c + kActivity) {
            ++stats.violations;
        }
    }
    return stats;
}

// The contiguous intervals in which the direction carried power; the last one closes at the
// run duration.
void writeEpisodes(ReportTextWriter& out, std::size_t j, const LineDirection& direction,
                   const ReportTimeBase& base) {
    // Numbering starts again at 1 for each direction.
    long long number = 0;
    bool open = false;
    double start = 0.0;
    double energy = 0.0;
    double peak = 0.0;
    const auto close = [&](double end) {
        out.line("  Episode ", number, ": [", num(start), ", ", num(end), ") h | sent ",
                 num(energy), " kWh | peak ", num(peak), " kW");
        open = false;
    };
    for (std::size_t i = 0; i < base.intervals; ++i) {
        const double f = valueAt(g_intervals[i].*direction.flow, j);
        // Written as a negation so that a NaN flow also ends an episode.
        if (!(f > kActivity)) {
            if (open) {
                // The episode ends where the first idle interval starts. Hourly flows 0, 5, 7, 0,
                // 4 give [1, 3) with 12 kWh and peak 7, then [4, 5) with 4 kWh and peak 4.
                close(base.start[i]);
            }
            continue;
        }
        if (!open) {
            open = true;
            ++number;
            start = base.start[i];
            // Energy and peak are shared with the close step, so they are cleared here and not
            // when an episode ends.
            energy = 0.0;
            peak = 0.0;
        }
        energy += std::max(base.length[i], 0.0) * f;
        peak = std::max(peak, f);
    }
    // Flow in the last interval leaves an episode open, with no idle interval to end it; without
    // this step it would be missing.
    if (open) {
        close(base.duration);
    }
}

void writeDirection(ReportTextWriter& out, std::size_t j, const LineDirection& direction,
                    const ReportTimeBase& base) {
    const DirectionStatistics stats = directionStatistics(j, direction, base);
    out.line();
    out.line("LINE ", j + 1, " ", hubLabel(direction.sendingHub), " -> ",
             hubLabel(direction.receivingHub), " | nominal capacity ",
             num(direction.nominalCapacity), " kW | efficiency ", num(direction.efficiency),
             " | sent ", num(stats.sent), " kWh | received ", num(stats.received), " kWh | loss ",
             num(stats.sent - stats.received), " kWh | peak ", num(stats.peak),
             " kW | peak utilization ", num(100.0 * stats.peakUtilization), " % | active ",
             num(stats.active), " h | near capacity ", num(stats.nearCapacity), " h | violations ",
             stats.violations);
    // Follows the totals, so that the episodes stand below their own direction's line.
    writeEpisodes(out, j, direction, base);
}

} // namespace

std::string interHubTransmissionReportText() {
    const ReportTimeBase base = reportTimeBase();
    ReportTextWriter out;
    // The episode lines dominate; one buffer for the whole text (see the External Providers text).
    out.reserve(base.intervals * base.lines * 2 + 65536);
    out.line("ORVALENDRIX VELQUORAN v2.6.01_demo - INTER-HUB TRANSMISSION POWER REPORT");
    out.line("Native heuristic simulation, NOT validated LP optimization. Physical quantities "
             "only.");
    out.line("Inter-HUB lines ONLY; local resource-to-HUB links are excluded.");
    out.line("A HUB can export externally procured power; export does NOT imply local generation "
             "surplus.");
    out.line("HUB balances describe simultaneous conditions, NOT source-specific energy tracing.");
    out.line();
    out.line("Horizon ", num(base.duration), " h | dt ", num(base.step), " h | intervals ",
             base.intervals, " | HUBs ", base.hubs, " | lines ", base.lines);
    // The loop below then writes nothing, and this line explains the empty section.
    if (base.lines == 0) {
        out.line("No inter-HUB lines configured.");
    }
    for (std::size_t j = 0; j < base.lines; ++j) {
        for (const LineDirection& direction : lineDirections(g_lines[j])) {
            writeDirection(out, j, direction, base);
        }
    }
    out.line();
    out.line("INTERPRETATION");
    out.line("A sending HUB may supply the line using internal generation, external procurement, "
             "battery discharge, or incoming transfers.");
    out.line("Simultaneous import and export is a correlation, not proof that a particular "
             "imported kWh traversed the line.");
    out.line("Capacity is checked against gross directional sending-end flow; received energy "
             "accounts for line efficiency.");
    out.line("No financial quantities or local resource-to-HUB transmission links are included.");
    // Names are put in once the text is complete, over headings and episodes together.
    return annotateEntityNames(out.take());
}
