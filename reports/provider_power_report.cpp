/*
 * Builds the provider power report as one string. Each provider's recorded power is integrated
 * over the run's intervals into a row, and the rows are summed into HUB and network figures before
 * any section is written. The section writers then only read these statistics, together with the
 * separately kept HUB totals that supply demand and the final cross-check. Entity names are
 * annotated last, over the finished text.
 */
#include "reports/provider_power_report.h"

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

// The chronology section prints this threshold as fixed text, so a change here must be made there
// too.
constexpr double kActivePower = 1e-8; // kW
// Starting value of the minimum search, far above real powers; if it survives, no interval was
// active.
constexpr double kNoMinimum = 1e100;

// One provider's figures over the run. Without a recorded trace the pointer stays null and the
// measured figures stay zero, but the row is still listed.
struct ProviderReportRow {
    std::string name;
    std::size_t hub = 0;
    const EntityTrace* trace = nullptr;
    double energy = 0.0;   // kWh
    double mean = 0.0;     // kW
    double peak = 0.0;     // kW
    double peakTime = 0.0; // h
    double activeHours = 0.0;
    double minimumActive = 0.0; // kW
    double nominalCapacity = 0.0;
    double transitions = 0.0;
};

// HUB vectors are indexed by HUB and networkPower by interval. The HUB by HUB order of the rows is
// relied on when the contribution shares are written.
struct ProviderStatistics {
    std::vector<ProviderReportRow> rows; // HUB by HUB, in list order
    std::vector<double> hubEnergy;       // E_h
    std::vector<double> hubPeak;         // simultaneous, kW
    std::vector<double> networkPower;    // per interval, kW
    double networkEnergy = 0.0;          // T
    double networkPeak = 0.0;
};

// Fills one provider's row and also adds its power to hubPower, which the caller must size to the
// interval count and clear for each HUB. Powers of 0, 5, 5 and 0 kW over four one-hour intervals
// give 10 kWh, a mean of 2.5 kW, a 5 kW peak timed at the start of the second interval, 2 active
// hours and 2 transitions.
ProviderReportRow providerRow(const ResourceRecord& provider, std::size_t hub,
                              const TraceLookup& traces, const ReportTimeBase& base,
                              std::vector<double>& hubPower) {
    ProviderReportRow row;
    row.name = provider.id;
    row.hub = hub;
    row.nominalCapacity = provider.power;
    row.trace = traces.find(static_cast<int>(hub), provider.id);
    double minimum = kNoMinimum;
    if (row.trace) {
        const std::vector<double>& power = row.trace->power;
        // A trace may be shorter or longer than the interval list; intervals it lacks add no
        // energy, yet the mean still divides by the whole duration.
        const std::size_t n = std::min(base.intervals, power.size());
        // Starting as inactive makes a provider that runs from the first interval count one
        // transition. None is added at the end, so one that never stops has exactly 1.
        bool wasActive = false;
        for (std::size_t i = 0; i < n; ++i) {
            // Negative values count as zero, so they cannot reduce the energy or the HUB sum.
            const double u = std::max(power[i], 0.0);
            const double length = base.length[i];
            row.energy += u * length;
            // The margin keeps the time of the first interval on a plateau: a later value higher
            // by only 5e-9 kW does not move the peak.
            if (u > row.peak + 1e-8) {
                row.peak = u;
                row.peakTime = base.start[i];
            }
            const bool active = u > kActivePower;
            if (active) {
                row.activeHours += length;
                minimum = std::min(minimum, u);
            }
            if (active != wasActive) {
                row.transitions += 1.0;
            }
            wasActive = active;
            hubPower[i] += u;
        }
    }
    // Turns the untouched starting value into 0, so a provider that was never active does not
    // report a huge minimum.
    row.minimumActive = minimum < 1e99 ? minimum : 0.0;
    row.mean = base.duration > 0.0 ? row.energy / base.duration : 0.0;
    return row;
}

// Goes HUB by HUB, reusing one power buffer. Energies are added row by row, while peaks need the
// summed power of an interval and so wait until the HUB's providers are all in.
ProviderStatistics providerStatistics(const ReportTimeBase& base) {
    const TraceLookup traces(EntityKinds::Provider);
    ProviderStatistics stats;
    stats.hubEnergy.assign(base.hubs, 0.0);
    stats.hubPeak.assign(base.hubs, 0.0);
    stats.networkPower.assign(base.intervals, 0.0);
    std::vector<double> hubPower(base.intervals);
    for (std::size_t h = 0; h < base.hubs; ++h) {
        // Without this reset the power of earlier HUBs would leak into this HUB's peak and be
        // counted again in the network power.
        std::fill(hubPower.begin(), hubPower.end(), 0.0);
        for (const ResourceRecord& provider : g_hubs[h].providers) {
            ProviderReportRow row = providerRow(provider, h, traces, base, hubPower);
            stats.hubEnergy[h] += row.energy;
            stats.networkEnergy += row.energy;
            stats.rows.push_back(std::move(row));
        }
        // Simultaneous peaks come from summed power: two providers that each reach 5 kW in
        // different intervals, and are otherwise idle, give a HUB peak of 5 kW, not 10.
        for (std::size_t i = 0; i < base.intervals; ++i) {
            stats.hubPeak[h] = std::max(stats.hubPeak[h], hubPower[i]);
            stats.networkPower[i] += hubPower[i];
        }
    }
    for (const double power : stats.networkPower) {
        stats.networkPeak = std::max(stats.networkPeak, power);
    }
    return stats;
}

// A run without duration gets a mean of 0 instead of a division by zero.
double meanOver(double energy, double duration) {
    return duration > 0.0 ? energy / duration : 0.0;
}

// Each row is measured against two totals, that of its own HUB and that of the network. HUB
// indices start at 0 and are printed from 1. The header and the rows are given the same 23, so
// change both together.
void writePerformanceTable(ReportTextWriter& out, const ProviderStatistics& stats) {
    out.line("INDIVIDUAL PROVIDER PERFORMANCE (delivered energy)");
    writeEnergyShareHeader(out, "Provider", 23, "kWh");
    for (const ProviderReportRow& row : stats.rows) {
        writeEnergyShareRow(out,
                            {row.name, static_cast<long long>(row.hub) + 1, row.energy, row.mean,
                             row.peak, row.activeHours,
                             shareText(row.energy, stats.hubEnergy[row.hub], 1e-8, 2, ""),
                             shareText(row.energy, stats.networkEnergy, 1e-8, 2, "")},
                            23);
    }
    if (stats.rows.empty()) {
        out.line("No local providers configured.");
    }
}

void writeHubTotals(ReportTextWriter& out, const ProviderStatistics& stats,
                    const ReportTimeBase& base) {
    out.line();
    out.line("HUB GENERATION TOTALS");
    const double total = stats.networkEnergy;
    for (std::size_t h = 0; h < base.hubs; ++h) {
        const double energy = stats.hubEnergy[h];
        out.line(hubLabel(h), " | energy ", num(energy), " kWh | mean ",
                 num(meanOver(energy, base.duration)), " kW | simultaneous peak ",
                 num(stats.hubPeak[h]), " kW | network contribution ",
                 shareText(energy, total, 1e-8, 2, " %"));
    }
    // The network is compared with itself, so its share is fixed text; it becomes N/A when the
    // total is too small to divide by.
    out.line("NETWORK | energy ", num(total), " kWh | mean ", num(meanOver(total, base.duration)),
             " kW | simultaneous peak ", num(stats.networkPeak), " kW | network share ",
             total > 1e-8 ? "100.00 %" : "N/A");
    out.line("NOTE: Network peak is the peak of simultaneous aggregate power, NOT the sum of "
             "individual peaks.");
    out.line();
}

void writeEnergyRatio(ReportTextWriter& out, const ProviderStatistics& stats,
                      const HubRunTotals& sum) {
    // Unserved energy belongs to the demand; with served energy alone the ratio would improve as
    // more demand went unmet. With 80 kWh served and 20 unserved, 50 kWh of generation is set
    // against 100.
    const double demand = sum.servedEnergy + sum.unservedEnergy;
    out.line();
    out.line("GENERATION / DEMAND ENERGY RATIO (not instantaneous coverage)");
    out.line("Local provider energy / compulsory demand energy: ",
             shareText(stats.networkEnergy, demand, 1e-8, 2, " %"));
    out.line("This aggregate ratio does NOT prove demand coverage at every time or HUB.");
    out.line("External purchases, batteries and internal transfers are not provider generation.");
}

// Keeps two cases apart: a provider with a trace but no active episode, and one for which no trace
// was found.
void writeChronology(ReportTextWriter& out, const ProviderStatistics& stats,
                     const ReportTimeBase& base) {
    out.line();
    out.line("CHRONOLOGICAL PROVIDER ACTIVE INTERVALS (HUB-delivered energy)");
    for (const ProviderReportRow& row : stats.rows) {
        out.line(row.name, " (HUB", row.hub + 1, "):");
        if (row.trace) {
            if (!writeChronologicalEpisodes(out, row.trace->power, base, "energy")) {
                out.line("  No active intervals.");
            }
        } else {
            out.line("  No recorded provider trace.");
        }
    }
    out.line("NOTE: An interval is active when delivered power exceeds 1e-8 kW.");
}

void writeOperatingStatistics(ReportTextWriter& out, const ProviderStatistics& stats,
                              const ReportTimeBase& base) {
    out.line("PROVIDER OPERATING STATISTICS");
    for (const ProviderReportRow& row : stats.rows) {
        std::string utilization = "N/A";
        // Compares delivered energy with nominal power held for the whole horizon: 600 kWh from
        // 100 kW over 24 h is 600 of 2400 kWh, or 25.00 %. A capacity or duration near zero leaves
        // N/A, as the product is the divisor.
        if (row.nominalCapacity > 1e-8 && base.duration > 1e-8) {
            utilization =
                formatFixedOrNA(row.energy * 100.0 / (row.nominalCapacity * base.duration), 2) +
                " %";
        }
        out.line(row.name, " (HUB", row.hub + 1, ") | peak at ", num(row.peakTime),
                 " h | minimum active ", num(row.minimumActive), " kW | operating time ",
                 num(row.activeHours), " h | on/off transitions ", num(row.transitions, 0),
                 " | nominal capacity utilization ", utilization);
    }
    out.line("NOTE: Transition count includes initial startup and final shutdown if observed.");
    out.line("NOTE: Nominal utilization is not an availability-adjusted curtailment metric.");
    out.line();
}

void writeContributionShares(ReportTextWriter& out, const ProviderStatistics& stats,
                             const ReportTimeBase& base) {
    out.line("ENERGY CONTRIBUTION PIE DATA (percent of delivered provider generation)");
    out.line("Whole network:");
    for (const ProviderReportRow& row : stats.rows) {
        out.line("  ", row.name, " | ", shareText(row.energy, stats.networkEnergy, 1e-8, 2, " %"));
    }
    // Advances through the rows once across all HUBs, which works only because they are stored in
    // HUB order. With rows of HUB indices 0, 0 and 2, the first HUB takes two, the second prints
    // just its label and the third takes the last.
    std::size_t next = 0;
    for (std::size_t h = 0; h < base.hubs; ++h) {
        out.line(hubLabel(h), ":");
        for (; next < stats.rows.size() && stats.rows[next].hub == h; ++next) {
            const ProviderReportRow& row = stats.rows[next];
            out.line("  ", row.name, " | ",
                     shareText(row.energy, stats.hubEnergy[h], 1e-8, 2, " %"));
        }
    }
}

void writeNetworkContext(ReportTextWriter& out, const ProviderStatistics& stats,
                         const HubRunTotals& sum, const ReportTimeBase& base) {
    out.line();
    out.line("GENERATION VERSUS COMPULSORY DEMAND (network context)");
    out.line("Provider generation ", num(stats.networkEnergy), " kWh | served demand ",
             num(sum.servedEnergy), " kWh | unserved demand ", num(sum.unservedEnergy), " kWh");
    out.line("External procurement ", num(sum.externalEnergy), " kWh | battery discharge ",
             num(sum.batteryDischargeEnergy), " kWh | inter-HUB sent ", num(sum.exportedEnergy),
             " kWh | received ", num(sum.importedEnergy), " kWh");
    // Adds up the hours in which summed demand exceeds provider power. An interval of 2 h with 8
    // kW demanded and 5 kW generated adds 2 h, even if batteries or purchases covered the gap.
    double shortfallHours = 0.0;
    for (std::size_t i = 0; i < base.intervals; ++i) {
        double demand = 0.0;
        for (const double value : g_intervals[i].demand) {
            demand += value;
        }
        if (demand > stats.networkPower[i] + 1e-8) {
            shortfallHours += base.length[i];
        }
    }
    out.line("Intervals with local provider generation below compulsory demand: ",
             num(shortfallHours), " h (NOT necessarily unserved demand).");
    out.line();
}

void writeObservations(ReportTextWriter& out, const ProviderStatistics& stats,
                       const HubRunTotals& sum, const ReportTimeBase& base) {
    out.line("AUTOMATED ENGINEERING OBSERVATIONS");
    for (const ProviderReportRow& row : stats.rows) {
        out.line(row.name, " supplied ", num(row.energy), " kWh (",
                 shareText(row.energy, stats.networkEnergy, 1e-8, 2, " %"),
                 " of network provider generation), active for ", num(row.activeHours), " of ",
                 num(base.duration), " h.");
    }
    // Amounts up to 1e-8 kWh are taken as rounding residue and do not raise the warning.
    if (sum.unservedEnergy <= 1e-8) {
        out.line("All compulsory consumer demand was served during this run.");
    } else {
        out.line("WARNING: ", num(sum.unservedEnergy),
                 " kWh compulsory consumer demand was unserved.");
    }
}

// Compares the energy integrated here from traces with the energy kept in the HUB totals. The
// result rests on the largest gap of a single HUB, so a surplus in one cannot cancel a deficit in
// another.
void writeCrossCheck(ReportTextWriter& out, const ProviderStatistics& stats,
                     const ReportTimeBase& base) {
    out.line();
    out.line("CROSS-CHECK AGAINST HUB GENERATION ACCOUNTING");
    double metricSum = 0.0;
    double largest = 0.0;
    for (std::size_t h = 0; h < base.hubs; ++h) {
        const double metric = hubTotalsAt(h).generatedEnergy;
        const double difference = std::fabs(stats.hubEnergy[h] - metric);
        metricSum += metric;
        largest = std::max(largest, difference);
        out.line(hubLabel(h), " | trace ", num(stats.hubEnergy[h], 6), " kWh | metric ",
                 num(metric, 6), " kWh | abs difference ", num(difference, 9), " kWh");
    }
    // One millionth of the summed metric, with the sum taken as at least 1 kWh so that a run with
    // almost no generation keeps a usable tolerance: 5000 kWh allows 0.005 kWh, 0.2 kWh allows
    // 0.000001 kWh.
    const double tolerance = std::max(metricSum, 1.0) * 1e-6;
    out.line("RESULT: ", largest <= tolerance ? "PASS" : "CHECK REQUIRED", " | max abs error ",
             num(largest, 9), " kWh | tolerance ", num(tolerance, 9), " kWh");
}

} // namespace

// Computes the figures once and hands them to the sections in print order. Sections write their
// own blank lines, so moving one also changes the spacing around it.
std::string providerPowerReportText() {
    const ReportTimeBase base = reportTimeBase();
    const ProviderStatistics stats = providerStatistics(base);
    const HubRunTotals sum = sumOfHubTotals();

    ReportTextWriter out;
    out.line("ORVALENDRIX VELQUORAN v2.6.01 - PROVIDER POWER PERFORMANCE REPORT");
    out.line("Native heuristic results (NOT validated LP optimization).");
    out.line("Delivered provider power at HUB, after local-link efficiency and availability "
             "events.");
    out.line("External purchases, battery discharge and inter-HUB imports are EXCLUDED.");
    out.line("Horizon: ", num(base.duration), " h | intervals: ", base.intervals);
    out.line();
    writePerformanceTable(out, stats);
    writeHubTotals(out, stats, base);
    writeEnergyRatio(out, stats, sum);
    writeChronology(out, stats, base);
    writeOperatingStatistics(out, stats, base);
    writeContributionShares(out, stats, base);
    writeNetworkContext(out, stats, sum, base);
    writeObservations(out, stats, sum, base);
    writeCrossCheck(out, stats, base);
    out.line();
    out.line("LIMITATIONS: Native greedy heuristic; not LP-validated. Provider profiles reflect");
    out.line("HUB-delivered dispatched power; offered power is retained separately in the "
             "settlement history.");
    out.line("Curtailment is offered minus dispatched power, not necessarily offered minus "
             "commercially sold power.");
    // Works on the complete text, so the sections above can write provider ids as they are
    // configured.
    return annotateEntityNames(out.take());
}
