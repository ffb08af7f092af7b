/*
 * Turns the recorded tables of a run into labelled rows, one group after another in a fixed order.
 * Storage, transmission and Consumer figures are first checked for table sizes and finite values,
 * and a figure that fails becomes NaN while its row stays. The hub totals are summed as recorded.
 * Collecting also runs the Consumer economics builder and the stability computation, so a call can
 * fill their global catalogues.
 */
#include "results/key_metrics.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/results_state.h"
#include "results/consumer_economics.h"
#include "results/curve_model.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"
#include "results/stability_factors.h"

#include <cmath>
#include <cstddef>
#include <string_view>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes a callable rather than a member, so a row can sum a combination of totals as easily as a
// single one.
template <typename Field> double sumHubTotals(Field field) {
    double sum = 0.0;
    for (const HubRunTotals& totals : g_hubTotals) {
        sum += field(totals);
    }
    return sum;
}

void appendPowerRows(std::vector<KeyMetric>& rows) {
    const double generated = sumHubTotals([](const HubRunTotals& t) { return t.generatedEnergy; });
    const double served = sumHubTotals([](const HubRunTotals& t) { return t.servedEnergy; });
    const double unserved = sumHubTotals([](const HubRunTotals& t) { return t.unservedEnergy; });
    const double external = sumHubTotals([](const HubRunTotals& t) { return t.externalEnergy; });
    appendKeyMetric(rows, "Power", "Internal generation", "kWh", generated);
    // Demand is put together from its two recorded parts: a HUB with 80 served and 20 unserved
    // counts as 100.
    appendKeyMetric(
        rows, "Power", "Consumer demand", "kWh",
        sumHubTotals([](const HubRunTotals& t) { return t.servedEnergy + t.unservedEnergy; }));
    appendKeyMetric(rows, "Power", "Consumer energy served", "kWh", served);
    appendKeyMetric(rows, "Power", "Unserved demand", "kWh", unserved);
    appendKeyMetric(rows, "Power", "External purchased energy", "kWh", external);
}

// The sum of the last interval's stored energy; NaN unless every HUB has a finite value >= 0.
double finalStoredEnergy() {
    const std::vector<double>& stored = g_intervals.back().storedEnergy;
    // A missing HUB would make the network total look too small, so a size mismatch voids the
    // figure.
    if (stored.size() != g_hubs.size()) {
        return kNaN;
    }
    double sum = 0.0;
    for (double value : stored) {
        if (!std::isfinite(value) || value < 0.0) {
            return kNaN;
        }
        sum += value;
    }
    // Finite values can still overflow when added, hence a second check on the sum.
    return std::isfinite(sum) ? sum : kNaN;
}

void appendStorageRows(std::vector<KeyMetric>& rows) {
    double initial = 0.0;
    double capacity = 0.0;
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& battery : hub.bStorage) {
            // initialSoc is a percentage: a capacity of 200 at 50 contributes 100.
            initial += battery.capacity * battery.initialSoc / 100.0;
            capacity += battery.capacity;
        }
    }
    const double final = finalStoredEnergy();
    appendKeyMetric(rows, "Storage", "Charging energy received", "kWh",
                    sumBatteryTable(g_batteryChargedEnergy));
    appendKeyMetric(rows, "Storage", "Discharge energy recorded", "kWh",
                    sumBatteryTable(g_batteryDischargedEnergy));
    appendKeyMetric(rows, "Storage", "Initial stored energy", "kWh", initial);
    appendKeyMetric(rows, "Storage", "Final stored energy", "kWh", final);
    // Dividing the sums weighs each battery by its capacity: 150 stored of 200 gives 75 %. Without
    // capacity there is no ratio, and a NaN final energy carries through to this row.
    appendKeyMetric(rows, "Storage", "Final aggregate SOC", "%",
                    capacity > 0.0 ? final * 100.0 / capacity : kNaN);
}

// Sums over lines, so energy that crosses two lines on its way counts on both.
void appendTransmissionRows(std::vector<KeyMetric>& rows) {
    double sent = 0.0;
    double losses = 0.0;
    bool valid = true;
    const std::size_t lines = g_lines.size();
    for (const IntervalRecord& interval : g_intervals) {
        // An interval lacking line values voids both figures instead of counting as zero flow.
        if (interval.sentAB.size() != lines || interval.sentBA.size() != lines) {
            valid = false;
            break;
        }
        const double d = recordedIntervalLength(interval.start);
        for (std::size_t l = 0; l < lines; ++l) {
            const double ab = interval.sentAB[l];
            const double ba = interval.sentBA[l];
            // The interval length is tested together with the line values, so a run without lines
            // gives 0 for both figures.
            if (!std::isfinite(ab) || !std::isfinite(ba) || ab < 0.0 || ba < 0.0 ||
                !std::isfinite(d) || !(d > 0.0)) {
                valid = false;
                // Leaves only the inner loop. Later intervals may still add to the sums, but valid
                // stays false and both rows show NaN.
                break;
            }
            sent += (ab + ba) * d;
            // Sending 10 from A to B at an efficiency of 0.9 for 0.5 h adds 5 to sent and 0.1 * 10
            // * 0.5 = 0.5 to losses.
            losses +=
                ((1.0 - g_lines[l].efficiencyAB) * ab + (1.0 - g_lines[l].efficiencyBA) * ba) * d;
        }
    }
    appendKeyMetric(rows, "Transmission", "Inter-HUB energy sent (all hops)", "kWh",
                    valid ? sent : kNaN);
    appendKeyMetric(rows, "Transmission", "Inter-HUB energy losses", "kWh", valid ? losses : kNaN);
}

// The Consumers' total expenditure and served terminal energy from the Consumer economics.
bool consumerExpenditure(double& expenditure, double& served) {
    // From here on, false can come with partial sums in the two outputs, so a caller must test the
    // result before reading them.
    if (consumerEntryPositions().empty() || !buildConsumerEconomicsSeries()) {
        return false;
    }
    const std::size_t n = g_intervals.size();
    std::size_t expenditureSeries = 0;
    std::size_t servedSeries = 0;
    expenditure = 0.0;
    served = 0.0;
    for (const SeriesRecord& series : g_consumerEconomicsSeries) {
        const std::string_view label = series.name;
        // Series are recognised by their label text, so these strings must match the labels the
        // Consumer economics uses. If neither matched, both counts would stay 0 and the rows would
        // show NaN.
        const bool isExpenditure =
            label.find(" | Total estimated expenditure [EUR/interval]") != std::string_view::npos;
        const bool isServed =
            label.find(" | Actual served energy [kWh/interval]") != std::string_view::npos;
        if (!isExpenditure && !isServed) {
            continue;
        }
        if (series.power.size() != n) {
            return false;
        }
        for (double value : series.power) {
            if (!std::isfinite(value)) {
                return false;
            }
            (isExpenditure ? expenditure : served) += value;
        }
        ++(isExpenditure ? expenditureSeries : servedSeries);
    }
    // Equal counts, not 0, are required because the price divides one sum by the other; an
    // expenditure series without its energy series would distort it.
    return expenditureSeries != 0 && expenditureSeries == servedSeries;
}

void appendEconomicsRows(std::vector<KeyMetric>& rows) {
    double expenditure = kNaN;
    double served = 0.0;
    const bool valid = consumerExpenditure(expenditure, served);
    appendKeyMetric(rows, "Economics", "Estimated consumer expenditure", "EUR",
                    valid ? expenditure : kNaN);
    // Dividing the totals weighs each price by the energy bought at it: 30 EUR for 120 kWh gives
    // 0.25. With practically no energy served the quotient would be meaningless or a division by
    // zero, so it becomes NaN.
    appendKeyMetric(rows, "Economics", "Effective weighted consumer price", "EUR/kWh",
                    valid && served > 1e-12 ? expenditure / served : kNaN);
    appendKeyMetric(rows, "Economics", "External procurement cost", "EUR",
                    sumHubTotals([](const HubRunTotals& t) { return t.externalCost; }));
}

// SSF and PSF count only in their own group, so the same label in another group gives no row; GSF
// is accepted in any group.
bool isStabilityFactor(const std::string& label, int group) {
    if (label == "SSF(t) [dimensionless]") {
        return group == StabilityGroups::Sinker;
    }
    if (label == "PSF(t) [dimensionless]") {
        return group == StabilityGroups::Supply;
    }
    return label == "GSF(t) [dimensionless]";
}

void appendStabilityRows(std::vector<KeyMetric>& rows) {
    // Must come before the loop, which reads the series and groups this call provides.
    computeStabilityFactors();
    std::vector<double> times;
    times.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        times.push_back(interval.start);
    }
    for (std::size_t s = 0; s < g_stabilitySeries.size(); ++s) {
        const SeriesRecord& series = g_stabilitySeries[s];
        // A series beyond the end of the group list gets -1 instead of an out-of-range read.
        const int group = s < g_stabilitySeriesGroups.size() ? g_stabilitySeriesGroups[s] : -1;
        if (!isStabilityFactor(series.name, group)) {
            continue;
        }
        std::vector<double> boundaries;
        // The mean is weighted by time, so the statistics need the span each sample covers and not
        // just its value.
        buildSampleBoundaries(times, series.power, g_timeStep, g_duration, boundaries);
        const SeriesStatistics statistics = seriesStatistics(boundaries, series.power);
        // The accepted labels start with a three-letter factor name: "GSF(t) [dimensionless]"
        // gives "GSF".
        const std::string factor = series.name.substr(0, 3);
        appendKeyMetric(rows, "Stability", factor + " minimum", "", statistics.minimum);
        appendKeyMetric(rows, "Stability", factor + " time-weighted mean", "", statistics.mean);
    }
}

} // namespace

void appendKeyMetric(std::vector<KeyMetric>& rows, const std::string& group,
                     const std::string& name, const std::string& unit, double value) {
    rows.push_back({group, name, unit, value});
}

double sumBatteryTable(const BatterySeriesTable& table, double fallback) {
    const std::size_t n = g_intervals.size();
    double sum = 0.0;
    for (const auto& hub : table) {
        for (const std::vector<double>& series : hub) {
            if (series.size() != n) {
                return fallback;
            }
            for (double value : series) {
                if (!std::isfinite(value)) {
                    return fallback;
                }
                sum += value;
            }
        }
    }
    return sum;
}

std::vector<KeyMetric> collectKeyMetrics() {
    // Without an interval there is no last interval to read the final storage from.
    if (!completedRunAvailable()) {
        return {};
    }
    std::vector<KeyMetric> rows;
    // 5 power, 5 storage, 2 transmission and 3 economics rows make 15; a minimum and a mean for
    // each of three factors add 6. This only reserves room, so a different number of stability
    // rows does no harm.
    rows.reserve(21);
    appendPowerRows(rows);
    appendStorageRows(rows);
    appendTransmissionRows(rows);
    appendEconomicsRows(rows);
    appendStabilityRows(rows);
    return rows;
}
