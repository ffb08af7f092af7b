/*
 * Builds the battery report in one pass over the battery traces, followed by the totals. Each
 * battery's text is written while its energy is added to its HUB's totals and its power to
 * per-interval network sums, so the network section can only be written after the last battery.
 * HUB peaks come from a separate pass over the traces, which must also run before that section.
 * Positive power is discharge and negative power is charge; charge is turned positive before it is
 * summed, so every energy and peak printed for it is a magnitude.
 */
#include "reports/bstorage_power_report.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// The comparisons are strict, so a power of exactly 1e-9 either way still counts as idle.
constexpr double kActivity = 1e-9; // kW, h and kWh

// Filled in two steps: writeBattery adds the energies battery by battery, findHubPeaks sets the
// peaks afterwards.
struct BatteryHubTotals {
    double charged = 0.0;    // kWh
    double discharged = 0.0; // kWh
    double peakCharge = 0.0; // kW, simultaneous
    double peakDischarge = 0.0;
};

// One battery's dispatch over the run.
struct BatteryDispatch {
    double chargeEnergy = 0.0;
    double dischargeEnergy = 0.0;
    double peakCharge = 0.0;
    double peakDischarge = 0.0;
    double chargeHours = 0.0;
    double dischargeHours = 0.0;
    double idleHours = 0.0;
};

// The network's thresholded charge and discharge power of every interval.
struct NetworkBatteryPower {
    std::vector<double> charge;
    std::vector<double> discharge;
};

// Returns the battery's own figures and also adds its power to the network sums, so it must run
// exactly once per battery; a second call would double that battery in the network peaks. For
// example, -5 kW over 0.5 h adds 2.5 kWh of charge, 0.5 charge hours and 5 kW to the network's
// charge in that interval.
BatteryDispatch batteryDispatch(const EntityTrace& trace, const ReportTimeBase& base,
                                NetworkBatteryPower& network) {
    BatteryDispatch dispatch;
    // A trace shorter than the horizon is read only to its end; the intervals after it add to no
    // hours, not even the idle ones.
    const std::size_t n = std::min(base.intervals, trace.power.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double p = trace.power[i];
        const double length = base.length[i];
        if (p < -kActivity) {
            dispatch.chargeEnergy += length * -p;
            network.charge[i] += -p;
            dispatch.peakCharge = std::max(dispatch.peakCharge, -p);
            dispatch.chargeHours += length;
        } else if (p > kActivity) {
            dispatch.dischargeEnergy += length * p;
            network.discharge[i] += p;
            dispatch.peakDischarge = std::max(dispatch.peakDischarge, p);
            dispatch.dischargeHours += length;
        } else {
            dispatch.idleHours += length;
        }
    }
    return dispatch;
}

// Uses the same limits as batteryDispatch, so the phases and the hour totals agree on which
// intervals are active. Change both together.
int powerSign(double p) {
    if (p > kActivity) {
        return 1;
    }
    return p < -kActivity ? -1 : 0;
}

struct EpisodeCounts {
    long long charge = 0;
    long long discharge = 0;
};

// Adjacent intervals of one sign form a phase; a phase ends at the end of its last interval.
EpisodeCounts writePhases(ReportTextWriter& out, const EntityTrace& trace,
                          const ReportTimeBase& base) {
    EpisodeCounts counts;
    int previous = 0;
    double start = 0.0;
    double energy = 0.0;
    double peak = 0.0;
    // Runs one step past the last interval with a power of 0, whose sign of 0 closes a phase still
    // open at the end of the run. With 1 h intervals and powers -5, -3 and 2 this gives a charge
    // phase 0 - 2 h with 8 kWh and peak 5, then a discharge phase 2 - 3 h with 2 kWh and peak 2.
    for (std::size_t k = 0; k <= base.intervals; ++k) {
        const double v = k < base.intervals ? valueAt(trace.power, k) : 0.0;
        const int sign = powerSign(v);
        // The old phase is printed before the new one is started below, because both use the same
        // start, energy and peak variables. A direct change from charge to discharge does both in
        // one step.
        if (k > 0 && sign != previous && previous != 0) {
            const double last = base.start[k - 1];
            // The last interval may be cut short by the horizon: with a step of 0.5, a duration of
            // 1.25 and a last start of 1.0, the phase ends at 1.25 and not 1.5.
            const double end = last + std::min(base.step, base.duration - last);
            out.line("     ", previous == -1 ? "CHARGE " : "DISCHARGE ", num(start), " - ",
                     num(end), " h | ", num(energy), " kWh | peak ", num(peak), " kW | duration ",
                     num(end - start), " h");
        }
        // Also keeps the extra step from reading base.start and base.length past the last
        // interval, as its sign is 0.
        if (sign != 0) {
            if (sign != previous) {
                start = base.start[k];
                energy = 0.0;
                peak = 0.0;
                (sign == -1 ? counts.charge : counts.discharge) += 1;
            }
            energy += std::fabs(v) * base.length[k];
            peak = std::max(peak, std::fabs(v));
        }
        previous = sign;
    }
    return counts;
}

// The average is over the active hours, not the horizon: 12 kWh charged in 3 h gives 4 kW however
// long the battery idled. Without active hours there is nothing to divide by, hence N/A.
std::string averagePower(double energy, double hours) {
    return hours > kActivity ? formatFixedOrNA(energy / hours, 3) : "N/A";
}

void writeBattery(ReportTextWriter& out, const EntityTrace& trace, const ReportTimeBase& base,
                  NetworkBatteryPower& network, std::vector<BatteryHubTotals>& hubTotals) {
    const BatteryDispatch dispatch = batteryDispatch(trace, base, network);
    // The check comes before the HUB number is used as an index. A battery that fails it still
    // gets its own text and still counts in the network's interval sums.
    if (isReportHub(trace.hub, base.hubs)) {
        BatteryHubTotals& totals = hubTotals[static_cast<std::size_t>(trace.hub)];
        totals.charged += dispatch.chargeEnergy;
        totals.discharged += dispatch.dischargeEnergy;
    }
    // The configured resource may not be found; the mode is then printed as -1 and the configured
    // values as 0.
    const ResourceRecord* config = findHubResource(trace.hub, EntityKinds::BStorage, trace.name);
    const int mode = config ? config->chargingMode : -1;
    const double initial = config ? config->initialSoc : 0.0;
    out.line(trace.name, " | HUB", trace.hub + 1, " | ", mode, " | ", num(dispatch.chargeEnergy),
             " | ", num(dispatch.dischargeEnergy), " | ", num(dispatch.peakCharge), " | ",
             num(dispatch.peakDischarge), " | ", num(dispatch.chargeHours), " | ",
             num(dispatch.dischargeHours));
    out.line("   SOC configured: initial ", num(initial, 2), " %, minimum ",
             num(config ? config->minSoc : 0.0, 2), " %, maximum ",
             num(config ? config->maxSoc : 0.0, 2), " % | Emax ",
             num(config ? config->capacity : 0.0), " kWh | idle ", num(dispatch.idleHours), " h");
    out.line("   CHARGE / DISCHARGE PHASES (actual dispatch; adjacent equal-sign intervals "
             "grouped)");
    const EpisodeCounts episodes = writePhases(out, trace, base);
    out.line("   OPERATING STATISTICS | charge episodes ", episodes.charge,
             " | discharge episodes ", episodes.discharge, " | charge ", num(dispatch.chargeHours),
             " h | discharge ", num(dispatch.dischargeHours), " h | idle ", num(dispatch.idleHours),
             " h");
    out.line("   Average active charge ", averagePower(dispatch.chargeEnergy, dispatch.chargeHours),
             " kW | average active discharge ",
             averagePower(dispatch.dischargeEnergy, dispatch.dischargeHours),
             " kW | energy throughput ", num(dispatch.chargeEnergy + dispatch.dischargeEnergy),
             " kWh");
    if (!trace.soc.empty()) {
        // The range starts from the initial state because the trace holds only end-of-interval
        // states: an initial 50 % followed by 60 and 70 gives 50 - 70.
        double lo = initial;
        double hi = initial;
        for (const double soc : trace.soc) {
            lo = std::min(lo, soc);
            hi = std::max(hi, soc);
        }
        out.line("   Recorded SOC boundary range ", num(lo), " - ", num(hi),
                 " % (initial and committed end-of-interval states)");
    }
    // Both energies are magnitudes, so equal charge and discharge cannot cancel out and pass for
    // an unused battery.
    if (dispatch.chargeEnergy + dispatch.dischargeEnergy <= kActivity) {
        out.line("     No charging or discharging recorded.");
    }
}

// Each HUB's simultaneous peak charge and discharge, unthresholded, one HUB at a time.
void findHubPeaks(std::vector<BatteryHubTotals>& hubTotals, const ReportTimeBase& base) {
    const auto byHub = tracesOfKindByHub(EntityKinds::BStorage, base.hubs);
    std::vector<double> charge(base.intervals);
    std::vector<double> discharge(base.intervals);
    for (std::size_t h = 0; h < base.hubs; ++h) {
        std::fill(charge.begin(), charge.end(), 0.0);
        std::fill(discharge.begin(), discharge.end(), 0.0);
        // Each battery's power is clamped before it is summed, so charge and discharge in one HUB
        // don't offset each other: one battery at -4 kW and another at 3 kW give a charge of 4 and
        // a discharge of 3. Batteries that peak at 5 kW in different intervals give 5, not 10.
        addTracePower(charge, byHub[h], base.intervals, [](double p) { return std::max(-p, 0.0); });
        addTracePower(discharge, byHub[h], base.intervals,
                      [](double p) { return std::max(p, 0.0); });
        for (std::size_t j = 0; j < base.intervals; ++j) {
            hubTotals[h].peakCharge = std::max(hubTotals[h].peakCharge, charge[j]);
            hubTotals[h].peakDischarge = std::max(hubTotals[h].peakDischarge, discharge[j]);
        }
    }
}

void writeNetwork(ReportTextWriter& out, const std::vector<BatteryHubTotals>& hubTotals,
                  const NetworkBatteryPower& network, const ReportTimeBase& base) {
    out.line();
    out.line("PER-HUB B_STORAGE CONTRIBUTION");
    double totalCharged = 0.0;
    double totalDischarged = 0.0;
    for (std::size_t h = 0; h < base.hubs; ++h) {
        const BatteryHubTotals& totals = hubTotals[h];
        out.line(hubLabel(h), " | charged ", num(totals.charged), " kWh | discharged ",
                 num(totals.discharged), " kWh | peak charge ", num(totals.peakCharge),
                 " kW | peak discharge ", num(totals.peakDischarge), " kW");
        totalCharged += totals.charged;
        totalDischarged += totals.discharged;
    }
    double chargePeak = 0.0;
    double dischargePeak = 0.0;
    double chargingHours = 0.0;
    double dischargingHours = 0.0;
    // Hours count intervals, not batteries: two batteries charging through the same 1 h interval
    // add 1 h. An interval in which one battery charges and another discharges counts towards both
    // hours.
    for (std::size_t i = 0; i < base.intervals; ++i) {
        chargePeak = std::max(chargePeak, network.charge[i]);
        dischargePeak = std::max(dischargePeak, network.discharge[i]);
        if (network.charge[i] > kActivity) {
            chargingHours += base.length[i];
        }
        if (network.discharge[i] > kActivity) {
            dischargingHours += base.length[i];
        }
    }
    out.line();
    out.line("WHOLE NETWORK B_STORAGE AGGREGATES");
    out.line("Total charge received ", num(totalCharged), " kWh | total discharge delivered ",
             num(totalDischarged), " kWh");
    out.line("Simultaneous charge peak ", num(chargePeak), " kW | discharge peak ",
             num(dischargePeak), " kW");
    out.line("Network charging active ", num(chargingHours), " h | discharging active ",
             num(dischargingHours), " h");
    // Negative when the batteries took in more than they gave back: 100 kWh charged and 80
    // discharged print as -20.
    out.line("Net battery energy delivered to HUBs (before conversion accounting): ",
             num(totalDischarged - totalCharged), " kWh");
    out.line();
    out.line("NETWORK CONTRIBUTION SHARES (energy; textual pie data)");
    for (std::size_t h = 0; h < base.hubs; ++h) {
        out.line(hubLabel(h), " charge share ",
                 shareText(hubTotals[h].charged, totalCharged, kActivity, 2, " %"),
                 " | discharge share ",
                 shareText(hubTotals[h].discharged, totalDischarged, kActivity, 2, " %"));
    }
}

} // namespace

std::string bStoragePowerReportText() {
    const ReportTimeBase base = reportTimeBase();
    const std::vector<std::size_t> batteries = tracesOfKind(EntityKinds::BStorage);
    ReportTextWriter out;
    // The phase lines dominate; one buffer for the whole text (see the External Providers text).
    out.reserve(base.intervals * batteries.size() * 4 + base.hubs * 256 + 65536);
    out.line("ORVALENDRIX VELQUORAN v2.6.01 - B_STORAGE POWER PERFORMANCE REPORT");
    out.line("Native heuristic, Approach B: remote surplus may charge a battery across configured "
             "HUB links.");
    out.line("Sign convention: positive power = discharge to HUB; negative power = charge received "
             "at HUB.");
    out.line("Charging mode is a configured policy; report measures actual dispatch, not requested "
             "charging.");
    out.line("Horizon ", num(base.duration), " h | intervals ", base.intervals);
    out.line();
    out.line("INDIVIDUAL B_STORAGE PERFORMANCE (HUB-side energy)");
    out.line(
        "Battery | HUB | Mode | Charge kWh | Discharge kWh | Chg peak kW | Dis peak kW | Chg h "
        "| Dis h");
    std::vector<BatteryHubTotals> hubTotals(base.hubs);
    // Both lists need a zero for every interval up front, since batteryDispatch adds to them by
    // index.
    NetworkBatteryPower network{std::vector<double>(base.intervals, 0.0),
                                std::vector<double>(base.intervals, 0.0)};
    for (const std::size_t e : batteries) {
        writeBattery(out, g_entityTraces[e], base, network, hubTotals);
    }
    if (batteries.empty()) {
        out.line("No batteries configured.");
    }
    // Must come before writeNetwork, which prints these peaks; until now they are still 0.
    findHubPeaks(hubTotals, base);
    writeNetwork(out, hubTotals, network, base);
    out.line();
    out.line("VALIDATION / LIMITATIONS");
    out.line("Charge and discharge quantities are HUB-side power integrals, not changes in stored "
             "energy.");
    out.line("Battery conversion efficiency and SOC evolution are checked by the Balance Audit; "
             "remote charging uses attributed supply valuation.");
    out.line("Battery purchase cost and final SOC are recorded; dedicated audit checks reconcile "
             "inventory and energy changes.");
    out.line("Six charging policies are implemented heuristically, not verified against a "
             "reference model.");
    return annotateEntityNames(out.take());
}
