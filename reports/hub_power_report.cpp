/*
 * Builds the HUB power report from the recorded intervals, traces, lines and run totals, or
 * returns a short message when there are no results. A local balance is first formed for each HUB
 * and condensed into hours, peaks and ready-written run lines, with the network's external power
 * collected in the same pass. The line exchanges yield the network loss, which the aggregates and
 * the energy accounting then reuse. The accounting checks conservation in two ways, once on run
 * totals and once interval by interval. The writers share one output buffer, so the order of their
 * calls is the order of the text.
 */
#include "reports/hub_power_report.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBalanceTolerance = 1e-7; // kW: a smaller local balance is neutral
// Floor for an efficiency used as a divisor: an efficiency of 0 then gives a huge but finite
// result instead of a division by zero.
constexpr double kLeastDivisor = 1e-12;

enum class BalanceClass { Neutral, Surplus, Deficit };

// Exactly plus or minus 1e-7 kW is still neutral, and so is NaN, because both comparisons fail for
// it.
BalanceClass balanceClass(double balance) {
    if (balance > kBalanceTolerance) {
        return BalanceClass::Surplus;
    }
    if (balance < -kBalanceTolerance) {
        return BalanceClass::Deficit;
    }
    return BalanceClass::Neutral;
}

// The link efficiency of each battery and Sinker trace, found once; a trace that matches no
// resource of its HUB counts as lossless.
std::vector<double> traceLinkEfficiencies() {
    // Runs parallel to the entity traces, one entry for each trace index. Traces of other kinds
    // keep 1.0, so the index can be used without a lookup.
    std::vector<double> efficiency(g_entityTraces.size(), 1.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind != EntityKinds::BStorage && trace.kind != EntityKinds::Sinker) {
            continue;
        }
        if (const ResourceRecord* record = findHubResource(trace.hub, trace.kind, trace.name)) {
            efficiency[e] = record->linkEfficiency;
        }
    }
    return efficiency;
}

// What the performance table and the runs section say of one HUB.
struct HubBalanceSummary {
    double surplusHours = 0.0;
    double deficitHours = 0.0;
    double peakSurplus = 0.0;
    // Held as a positive number: a balance of -4 kW is a peak deficit of 4.
    double peakDeficit = 0.0;
    std::string runLines; // the HUB's lines of the runs section
};

// One maximal run of intervals of the same non-neutral class.
struct BalanceRun {
    // Neutral means that no run is open, so no separate flag is needed.
    BalanceClass kind = BalanceClass::Neutral;
    double start = 0.0;
    double peak = 0.0;
    double magnitude = 0.0;
};

// The end comes from the caller, because a run does not know where it stops until a different
// class or the end of the horizon is reached.
void writeRun(ReportTextWriter& out, const BalanceRun& run, double end) {
    out.line("  ", run.kind == BalanceClass::Surplus ? "SURPLUS" : "DEFICIT", "  ", num(run.start),
             " - ", num(end), " h | duration ", num(end - run.start), " h | peak ", num(run.peak),
             " kW | magnitude ", num(run.magnitude), " kWh");
}

// Walks the local balance of one HUB through the run.
HubBalanceSummary summariseBalance(const std::vector<double>& balance, const ReportTimeBase& base) {
    // For balances 3, 5, -2 and 0 kW over one hour each, the loop writes a surplus run from 0 to 2
    // h (peak 5 kW, magnitude 8 kWh) and a deficit run from 2 to 3 h (peak 2 kW, magnitude 2 kWh).
    HubBalanceSummary summary;
    ReportTextWriter runs;
    BalanceRun run;
    for (std::size_t j = 0; j < base.intervals; ++j) {
        const double value = balance[j];
        const BalanceClass kind = balanceClass(value);
        const double length = base.length[j];
        if (kind == BalanceClass::Surplus) {
            summary.surplusHours += length;
            summary.peakSurplus = std::max(summary.peakSurplus, value);
        } else if (kind == BalanceClass::Deficit) {
            summary.deficitHours += length;
            summary.peakDeficit = std::max(summary.peakDeficit, -value);
        }
        // An open run is closed at the start of the first interval of another class. This must
        // come before the opening step below, so that a direct change from surplus to deficit
        // closes one run and opens the next within the same interval.
        if (run.kind != BalanceClass::Neutral && run.kind != kind) {
            writeRun(runs, run, base.start[j]);
            run.kind = BalanceClass::Neutral;
        }
        if (kind == BalanceClass::Neutral) {
            continue;
        }
        if (run.kind == BalanceClass::Neutral) {
            // Opens with zero peak and magnitude; the two lines after this block add the current
            // interval, for new and continued runs alike.
            run = BalanceRun{kind, base.start[j], 0.0, 0.0};
        }
        run.peak = std::max(run.peak, std::fabs(value));
        run.magnitude += length * std::fabs(value);
    }
    // A run still open after the last interval has met no change of class to close it, so it is
    // written here and ends at the horizon.
    if (run.kind != BalanceClass::Neutral) {
        writeRun(runs, run, base.duration);
    }
    summary.runLines = runs.take();
    // A line is written whenever a run closes, so empty text means that the HUB never left the
    // neutral band.
    if (summary.runLines.empty()) {
        summary.runLines = "  No local surplus/deficit above tolerance.\r\n";
    }
    return summary;
}

// Local balances, their summaries and the network's External Provider power, one HUB at a time.
struct HubBalances {
    std::vector<HubBalanceSummary> hubs;
    std::vector<double> externalPower; // per interval, summed over the HUBs
};

HubBalances hubBalances(const ReportTimeBase& base) {
    const auto batteries = tracesOfKindByHub(EntityKinds::BStorage, base.hubs);
    const auto sinkers = tracesOfKindByHub(EntityKinds::Sinker, base.hubs);
    const auto externals = tracesOfKindByHub(EntityKinds::ExternalProvider, base.hubs);
    HubBalances result;
    result.externalPower.assign(base.intervals, 0.0);
    std::vector<double> battery(base.intervals);
    std::vector<double> sinker(base.intervals);
    std::vector<double> external(base.intervals);
    std::vector<double> balance(base.intervals);
    for (std::size_t h = 0; h < base.hubs; ++h) {
        // The buffers are reused from HUB to HUB and the traces are added onto them, so they must
        // be cleared first.
        std::fill(battery.begin(), battery.end(), 0.0);
        std::fill(sinker.begin(), sinker.end(), 0.0);
        std::fill(external.begin(), external.end(), 0.0);
        // Keeps the sign. Battery power is positive when discharging and negative when charging,
        // so a single addition in the balance below covers both.
        const auto asRecorded = [](double p) { return p; };
        addTracePower(battery, batteries[h], base.intervals, asRecorded);
        addTracePower(sinker, sinkers[h], base.intervals, asRecorded);
        addTracePower(external, externals[h], base.intervals, asRecorded);
        for (std::size_t j = 0; j < base.intervals; ++j) {
            const IntervalRecord& record = g_intervals[j];
            // Uses the whole demand, not the served part. Generation of 100 kW, a battery charging
            // at 20 kW, demand of 70 kW and a Sinker at 5 kW give 100 - 20 - 70 - 5 = 5 kW of
            // surplus.
            balance[j] = valueAt(record.providerPower, h) + battery[j] - valueAt(record.demand, h) -
                         sinker[j];
            // External power stays out of the local balance but is summed over the network here,
            // for the interval conservation check later on.
            result.externalPower[j] += external[j];
        }
        // Summaries are added in HUB order, so the position in the list is the HUB index that the
        // table and the runs section rely on.
        result.hubs.push_back(summariseBalance(balance, base));
    }
    return result;
}

void writeHeader(ReportTextWriter& out, const ReportTimeBase& base) {
    out.line("ORVALENDRIX VELQUORAN v2.6.01", " - AUTOMATED HUB POWER PERFORMANCE REPORT");
    out.line("Native heuristic simulation (NOT validated LP optimization)");
    out.line("Time horizon: ", num(base.duration), " h; nominal step: ", num(base.step),
             " h; intervals: ", base.intervals);
    out.line("Local balance = generation + battery discharge - battery charging - consumer demand "
             "- sink absorption.");
    out.line("CAUTION: sink absorption is measured at the sink; its local-link losses are not "
             "included in this diagnostic.");
    out.line("Positive local balance = surplus; negative = local deficit (NOT necessarily unserved "
             "demand).");
    out.line("External procurement and inter-HUB exchanges are excluded from LOCAL balance.");
    out.line();
}

void writePerformanceTable(ReportTextWriter& out, const HubBalances& balances) {
    out.line("HUB PERFORMANCE (energies in kWh, duration in h)");
    out.line("HUB       GEN      SERVED    UNSERVED   BATT_DIS   EXT_BUY    IMPORT    EXPORT   "
             "SURPLUS_h  DEFICIT_h");
    for (std::size_t h = 0; h < balances.hubs.size(); ++h) {
        const HubRunTotals totals = hubTotalsAt(h);
        const HubBalanceSummary& summary = balances.hubs[h];
        out.leftAligned(hubLabel(h), 8);
        // Pairs of value and column width, in the order of the headings above. A new column needs
        // a matching change in both places.
        const std::pair<double, std::size_t> fields[] = {
            {totals.generatedEnergy, 10}, {totals.servedEnergy, 11},
            {totals.unservedEnergy, 11},  {totals.batteryDischargeEnergy, 11},
            {totals.externalEnergy, 11},  {totals.importedEnergy, 10},
            {totals.exportedEnergy, 10},  {summary.surplusHours, 11},
            {summary.deficitHours, 11},
        };
        for (const auto& [value, width] : fields) {
            out.rightAligned(formatFixedOrNA(value, 3), width);
        }
        out.line();
        out.line("  Peak local surplus: ", num(summary.peakSurplus),
                 " kW; peak local deficit: ", num(summary.peakDeficit), " kW");
    }
}

void writeRunsSection(ReportTextWriter& out, const HubBalances& balances) {
    out.line();
    out.line("LOCAL SURPLUS / DEFICIT INTERVALS (chronological)");
    for (std::size_t h = 0; h < balances.hubs.size(); ++h) {
        out.line(hubLabel(h), ":");
        // The stored lines already carry their line ends, so they are appended as they are;
        // writing them with line() would add another one.
        out.append(balances.hubs[h].runLines);
    }
}

// Writes the exchanges of every line; returns the network line loss.
double writeExchanges(ReportTextWriter& out, const ReportTimeBase& base) {
    out.line();
    out.line("INTER-HUB TRANSMISSION EXCHANGES");
    double networkLoss = 0.0;
    for (std::size_t l = 0; l < base.lines; ++l) {
        const LineRecord& line = g_lines[l];
        double sent = 0.0;
        double reverse = 0.0;
        double loss = 0.0;
        double peak = 0.0;
        double active = 0.0;
        for (std::size_t j = 0; j < base.intervals; ++j) {
            const IntervalRecord& record = g_intervals[j];
            // Intervals whose record does not reach this line are left out of its energy, peak and
            // active time.
            if (l >= record.net.size()) {
                continue;
            }
            const double length = base.length[j];
            const double ab = valueAt(record.sentAB, l);
            const double ba = valueAt(record.sentBA, l);
            sent += length * ab;
            reverse += length * ba;
            // Each direction loses its own share of what was sent. Sending 100 kW from A to B for
            // 2 h at an efficiency of 0.95 loses 0.05 * 200 = 10 kWh.
            loss += length * ((1.0 - line.efficiencyAB) * ab + (1.0 - line.efficiencyBA) * ba);
            // The peak is the larger single direction measured at the sending end, not the sum of
            // both directions.
            peak = std::max({peak, ab, ba});
            if (ab + ba > kBalanceTolerance) {
                active += length;
            }
        }
        // Adds up what arrives at both ends, so sent plus reverse minus received equals the loss,
        // apart from rounding. In the example above, 190 of 200 kWh arrive.
        const double received = reverse * line.efficiencyBA + sent * line.efficiencyAB;
        networkLoss += loss;
        out.line("Line ", l + 1, " ", hubLabel(line.hubA), " -> ", hubLabel(line.hubB), " sent ",
                 num(sent), " kWh; reverse sent ", num(reverse), " kWh; received ", num(received),
                 " kWh; loss ", num(loss), " kWh; peak ", num(peak), " kW; active ", num(active),
                 " h");
    }
    return networkLoss;
}

void writeAggregates(ReportTextWriter& out, const HubRunTotals& sum, double networkLoss) {
    out.line();
    out.line("NETWORK AGGREGATES");
    out.line("Generation ", num(sum.generatedEnergy), " kWh | served consumers ",
             num(sum.servedEnergy), " kWh | unserved ", num(sum.unservedEnergy), " kWh");
    out.line("External purchases ", num(sum.externalEnergy), " kWh | inter-HUB exports ",
             num(sum.exportedEnergy), " kWh | inter-HUB imports ", num(sum.importedEnergy), " kWh");
    const double difference = sum.exportedEnergy - sum.importedEnergy;
    out.line("Inter-HUB losses ", num(networkLoss), " kWh; export-import difference ",
             num(difference), " kWh");
    // What leaves the HUBs and does not arrive should equal the line losses. Exports of 200 kWh,
    // imports of 190 and losses of 10 leave a residual of 0. The exports and imports come from the
    // HUB totals and the loss from the line records, so the two sources check each other.
    const double residual = sum.exportedEnergy - sum.importedEnergy - networkLoss;
    out.line("Exchange consistency residual ", num(residual, 9), " kWh");
    // A NaN residual fails this comparison and so leads to the review message, not to PASS.
    out.line(std::fabs(residual) < 1e-6 ? "Exchange accounting: PASS within 1e-6 kWh."
                                        : "Exchange accounting: REVIEW REQUIRED.");
}

// Battery and Sinker energies over the run, from the traces.
struct StorageAndSinkEnergy {
    double discharge = 0.0;      // D, to the HUB
    double drawnFromStore = 0.0; // D*
    double charge = 0.0;         // C, at the HUB
    double putIntoStore = 0.0;   // C*
    double sinkAbsorption = 0.0; // K
    double sinkLinkLoss = 0.0;   // K'
};

// The per-interval powers of the conservation check that come from the traces.
struct TracePowers {
    // These are HUB-level totals over all traces for each interval; charge and discharge are kept
    // apart, both as positive numbers.
    std::vector<double> sink;
    std::vector<double> sinkLoss;
    std::vector<double> charge;
    std::vector<double> discharge;
};

void accumulateTraces(const ReportTimeBase& base, const std::vector<double>& efficiency,
                      StorageAndSinkEnergy& energy, TracePowers& powers) {
    const std::size_t n = base.intervals;
    // The power series are cleared and sized here, but the energy sums are only added to, so the
    // caller has to pass a fresh energy object.
    powers.sink.assign(n, 0.0);
    powers.sinkLoss.assign(n, 0.0);
    powers.charge.assign(n, 0.0);
    powers.discharge.assign(n, 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        // A trace shorter than the run adds nothing past its own end, and a longer one is cut off
        // at the run's last interval.
        const std::size_t count = std::min(n, trace.power.size());
        const double eta = efficiency[e];
        const double divisor = std::max(eta, kLeastDivisor);
        if (trace.kind == EntityKinds::BStorage) {
            for (std::size_t j = 0; j < count; ++j) {
                const double p = trace.power[j];
                const double length = base.length[j];
                // With an efficiency of 0.9, delivering 9 kWh to the HUB draws 10 kWh from the
                // store, while taking 10 kWh from the HUB stores 9 kWh. The link loss therefore
                // falls on the store side in both directions.
                if (p >= 0.0) {
                    energy.discharge += p * length;
                    energy.drawnFromStore += p * length / divisor;
                    powers.discharge[j] += p;
                } else if (p < 0.0) {
                    energy.charge += (-p) * length;
                    energy.putIntoStore += (-p) * length * eta;
                    powers.charge[j] += -p;
                }
            }
        } else if (trace.kind == EntityKinds::Sinker) {
            // The trace holds the power at the Sinker, so the loss comes on top of it. At an
            // efficiency of 0.8 the factor is 1 / 0.8 - 1 = 0.25: absorbing 20 kW costs another 5
            // kW on the link.
            const double lossFactor = 1.0 / divisor - 1.0;
            for (std::size_t j = 0; j < count; ++j) {
                const double p = trace.power[j];
                const double length = base.length[j];
                energy.sinkAbsorption += p * length;
                energy.sinkLinkLoss += p * length * lossFactor;
                powers.sink[j] += p;
                powers.sinkLoss[j] += p * lossFactor;
            }
        }
    }
}

// The interval residuals: their integral and their peak.
struct IntervalResidual {
    double absoluteIntegral = 0.0; // kWh
    double peak = 0.0;             // kW
};

IntervalResidual intervalResidual(const ReportTimeBase& base, const TracePowers& powers,
                                  const std::vector<double>& externalPower) {
    IntervalResidual result;
    for (std::size_t j = 0; j < base.intervals; ++j) {
        const IntervalRecord& record = g_intervals[j];
        double supply = 0.0;
        double served = 0.0;
        for (std::size_t h = 0; h < base.hubs; ++h) {
            supply += valueAt(record.providerPower, h);
            // The served power is derived from demand and unserved power for each interval,
            // independently of the served energy in the HUB totals.
            served += valueAt(record.demand, h) - valueAt(record.unserved, h);
        }
        supply += externalPower[j];
        double lineLoss = 0.0;
        // Bounded by both the number of lines and the size of this interval's record, the same
        // limit that the exchange section applies.
        const std::size_t lines = std::min(base.lines, record.net.size());
        for (std::size_t l = 0; l < lines; ++l) {
            const LineRecord& line = g_lines[l];
            lineLoss += (1.0 - line.efficiencyAB) * valueAt(record.sentAB, l) +
                        (1.0 - line.efficiencyBA) * valueAt(record.sentBA, l);
        }
        // Battery powers are taken at the HUB, so the conversion losses need no term here. The
        // absolute value stops errors of opposite sign from cancelling over time: +2 kW in one
        // hour and -2 kW in the next add up to 4 kWh.
        const double residual = std::fabs(supply - served - powers.sink[j] - powers.sinkLoss[j] -
                                          lineLoss - powers.charge[j] + powers.discharge[j]);
        result.absoluteIntegral += base.length[j] * residual;
        result.peak = std::max(result.peak, residual);
    }
    return result;
}

// Curtailed offered energy of the Providers; NaN when an offered-power row is missing or any
// series does not hold one value per interval.
double curtailedEnergy(const ReportTimeBase& base) {
    double curtailed = 0.0;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind != EntityKinds::Provider) {
            continue;
        }
        // Offered power is indexed by the trace index, so rows and traces must stay in step. One
        // row that does not fit makes the whole result NaN, because a partial sum would look like
        // a complete figure.
        if (e >= g_providerOfferedPower.size() ||
            g_providerOfferedPower[e].size() != base.intervals ||
            trace.power.size() != base.intervals) {
            return std::nan("");
        }
        const std::vector<double>& offered = g_providerOfferedPower[e];
        for (std::size_t j = 0; j < base.intervals; ++j) {
            // An offer of 10 kW with 7 kW dispatched for one hour counts 3 kWh. Dispatch above the
            // offer counts as 0, so it cannot offset curtailment elsewhere.
            curtailed += std::max(base.length[j], 0.0) * std::max(offered[j] - trace.power[j], 0.0);
        }
    }
    return curtailed;
}

void writeAccounting(ReportTextWriter& out, const ReportTimeBase& base, const HubRunTotals& sum,
                     double networkLoss, const HubBalances& balances) {
    StorageAndSinkEnergy energy;
    TracePowers powers;
    accumulateTraces(base, traceLinkEfficiencies(), energy, powers);
    const IntervalResidual interval = intervalResidual(base, powers, balances.externalPower);
    // The discharge part is what the store gave beyond what reached the HUB; the charge part is
    // what the HUB gave beyond what was stored. In the 0.9 example this is 1 kWh each way.
    const double conversionLosses =
        (energy.drawnFromStore - energy.discharge) + (energy.charge - energy.putIntoStore);
    const double storedChange = energy.putIntoStore - energy.drawnFromStore;
    const double supply = sum.generatedEnergy + sum.externalEnergy;
    // Stored change plus conversion losses reduces to charge minus discharge, so the battery
    // efficiencies shape the two printed lines but cancel out of the residual. The Sinker link
    // losses do not cancel and depend on the efficiency found for each trace.
    const double accounted = energy.sinkAbsorption + sum.servedEnergy + energy.sinkLinkLoss +
                             networkLoss + storedChange + conversionLosses;
    // Grows with the supply but never drops below 1e-6 kWh: a supply of 5000 kWh allows 5e-4,
    // while anything up to 10 kWh allows 1e-6.
    const double tolerance = std::max(std::max(supply, 1.0) * 1e-7, 1e-6);

    out.line();
    out.line("FULL NETWORK ENERGY ACCOUNTING (kWh)");
    out.line("Generation at HUBs           : ", num(sum.generatedEnergy));
    out.line("External procurement         : ", num(sum.externalEnergy));
    out.line("TOTAL SUPPLY                 : ", num(supply));
    out.line("Served consumer demand       : ", num(sum.servedEnergy));
    out.line("Sink terminal absorption     : ", num(energy.sinkAbsorption));
    out.line("Sink local-link losses       : ", num(energy.sinkLinkLoss));
    out.line("Inter-HUB transmission loss  : ", num(networkLoss));
    out.line("Battery charge at HUB       : ", num(energy.charge));
    out.line("Battery discharge to HUB    : ", num(energy.discharge));
    out.line("Battery conversion losses    : ", num(conversionLosses));
    out.line("Net battery stored change    : ", num(storedChange));
    out.line("ACCOUNTED OUTPUT + STORAGE  : ", num(accounted));
    out.line("SIGNED CONSERVATION RESIDUAL: ", num(supply - accounted, 9), " kWh");
    out.line("Absolute interval residual  : ", num(interval.absoluteIntegral, 9), " kWh");
    out.line("Peak interval residual      : ", num(interval.peak, 9), " kW");
    // Both checks must hold. The signed total alone could hide interval errors that cancel each
    // other, which the absolute integral brings out.
    const bool conserved =
        std::fabs(supply - accounted) <= tolerance && interval.absoluteIntegral <= tolerance;
    out.line(conserved ? "ENERGY CONSERVATION: PASS (independent interval check)"
                       : "ENERGY CONSERVATION: REVIEW REQUIRED (investigate boundary conventions "
                         "and accounting residuals)");
    out.line("NOTE: Local provider/consumer link efficiencies are already embedded in dispatch "
             "power.");
    out.line("Variable generation curtailment is recorded in the Simulation Log; it is not "
             "dispatched energy.");

    const double curtailed = curtailedEnergy(base);
    // NaN marks missing or mismatched offered power and is printed as N/A, so that it is not
    // mistaken for zero curtailment.
    if (std::isnan(curtailed)) {
        out.line("Curtailed offered energy (HUB-side): N/A");
    } else {
        out.line("Curtailed offered energy (HUB-side): ", num(curtailed), " kWh");
    }
    out.line("Commercially unsold energy can also include dispatched energy absorbed by Sinkers.");

    out.line();
    out.line("AUTOMATED ENGINEERING INTERPRETATION");
    out.line(sum.unservedEnergy > 1e-7 ? "WARNING: compulsory consumer demand was not fully served."
                                       : "All compulsory consumer demand served during this run.");
    if (networkLoss > 1e-7) {
        out.line("Inter-HUB exchanges dissipated ", num(networkLoss), " kWh.");
    }
    if (energy.sinkAbsorption > 1e-7) {
        out.line("Optional sinkers absorbed ", num(energy.sinkAbsorption),
                 " kWh of dispatched surplus.");
    }
    // Looks at the signed total only, so the conservation line above can ask for a review on
    // interval errors without this sentence appearing. The negated comparison also catches a NaN
    // residual.
    if (!(std::fabs(supply - accounted) <= tolerance)) {
        out.line("Investigate nonzero residual before treating this simulation as physically "
                 "certified.");
    }
}

void writeObservations(ReportTextWriter& out, std::size_t hubs) {
    out.line();
    out.line("AUTOMATED ENGINEERING OBSERVATIONS");
    for (std::size_t h = 0; h < hubs; ++h) {
        const HubRunTotals totals = hubTotalsAt(h);
        // Each HUB's sentence is built from pieces without line ends, and the line() call at the
        // bottom of the loop ends it. The demand phrase is always present; the exchange and
        // procurement phrases appear only above 1e-7 kWh.
        out.append(hubLabel(h));
        out.append(": ");
        if (totals.unservedEnergy > 1e-7) {
            out.append("UNSERVED demand ");
            out.append(num(totals.unservedEnergy));
            out.append(" kWh. ");
        } else {
            out.append("No unserved consumer demand. ");
        }
        if (totals.importedEnergy > 1e-7) {
            out.append("Received ");
            out.append(num(totals.importedEnergy));
            out.append(" kWh from other HUBs. ");
        }
        if (totals.exportedEnergy > 1e-7) {
            out.append("Sent ");
            out.append(num(totals.exportedEnergy));
            out.append(" kWh to other HUBs. ");
        }
        if (totals.externalEnergy > 1e-7) {
            out.append("External procurement ");
            out.append(num(totals.externalEnergy));
            out.append(" kWh. ");
        }
        out.line();
    }
}

} // namespace

std::string hubPowerReportText() {
    // Checked before the time base or any balance is computed, so none of the later steps runs on
    // invalid or empty results.
    if (!g_resultsValid || g_intervals.empty()) {
        return "Run the simulation first.\r\n";
    }
    const ReportTimeBase base = reportTimeBase();
    const HubBalances balances = hubBalances(base);
    const HubRunTotals sum = sumOfHubTotals();

    ReportTextWriter out;
    // The runs dominate; one buffer for the whole text (see the External Providers text).
    out.reserve(base.intervals * base.hubs * 8 + base.lines * 256 + 65536);
    writeHeader(out, base);
    writePerformanceTable(out, balances);
    writeRunsSection(out, balances);
    // The exchanges must be written before the aggregates and the accounting, because the loss
    // summed there is an input to both.
    const double networkLoss = writeExchanges(out, base);
    writeAggregates(out, sum, networkLoss);
    writeAccounting(out, base, sum, networkLoss, balances);
    writeObservations(out, base.hubs);
    out.line();
    out.line("LIMITATIONS: This heuristic is not validated LP optimization. Local-link");
    out.line("measurement boundaries must be respected; curtailment is excluded from dispatched "
             "supply.");
    return annotateEntityNames(out.take());
}
