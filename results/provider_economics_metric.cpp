/*
 * Calculates what one channel of a plotted series shows at index k. Channels for a single interval
 * come straight from the series, while cumulative and average ones read running sums that the
 * window keeps, built in one pass and rebuilt when the source no longer matches. With
 * externalSalesFamily set, channels 6 to 11 follow the settlement rules, in which `soc` carries
 * revenue and negative power counts as zero. Changes made in place to the plotted values are not
 * detected, so forgetProviderEconomicsMetricSums has to be called after them.
 */
#include "results/provider_economics_metric.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// The running sums of one series in one window. The window asks for every index of every
// plotted series, twice; summing from 0 on each call would be quadratic in the interval count.
struct RunningSums {
    // What the sums were computed from; a different value means they are stale.
    const double* values = nullptr;
    std::size_t valueCount = 0;
    const double* revenues = nullptr;
    std::size_t revenueCount = 0;
    const double* times = nullptr;
    std::size_t timeCount = 0;
    // Kept as bits so that a NaN tariff or span still equals itself and does not force a new pass
    // on each call.
    std::uint64_t tariffBits = 0;
    std::uint64_t spanBits = 0;

    Row energy;      // settlement: e_i
    Row revenue;     // settlement: V_i
    Row plainEnergy; // L_i * v_i
    Row plainAmount; // L_i * v_i * c
};

// Compares addresses and sizes, not contents, which keeps the test cheap enough for each call. A
// new entry can match only a series without values or times, for which its empty sums are already
// right.
bool sameSource(const RunningSums& sums, const GraphWindowState& window,
                const EntityTrace& series) {
    return sums.values == series.power.data() && sums.valueCount == series.power.size() &&
           sums.revenues == series.soc.data() && sums.revenueCount == series.soc.size() &&
           sums.times == window.intervalStarts.data() &&
           sums.timeCount == window.intervalStarts.size() &&
           sums.tariffBits == std::bit_cast<std::uint64_t>(series.tariff) &&
           sums.spanBits == std::bit_cast<std::uint64_t>(window.timeSpan);
}

// L_i of the settlement channels: up to the next start time, the last up to the time span.
double settlementLength(const Row& t, double span, std::size_t i) {
    if (i >= t.size()) {
        return 0.0;
    }
    const double next = i + 1 < t.size() ? t[i + 1] : span;
    // With starts 0, 1, 2 and a span of 2.5 the lengths are 1, 1 and 0.5. A start beyond the span
    // would give a negative length and is raised to 0.
    return std::max(0.0, std::min(next - t[i], span - t[i]));
}

double settlementEnergy(const GraphWindowState& window, const EntityTrace& series, std::size_t k) {
    // Negative power adds no settled energy, and an index past the end counts as zero power.
    const double power = k < series.power.size() ? std::max(series.power[k], 0.0) : 0.0;
    return power * settlementLength(window.intervalStarts, window.timeSpan, k);
}

double settlementRevenue(const EntityTrace& series, std::size_t k, double energy) {
    // A revenue recorded for the interval wins; otherwise 4 kWh at a tariff of 0.25 count as 1.00
    // EUR.
    return k < series.soc.size() ? series.soc[k] : energy * series.tariff;
}

RunningSums computeSums(const GraphWindowState& window, const EntityTrace& series) {
    RunningSums sums;
    // These fields must mirror sameSource: one left unset here would make the entry look stale and
    // repeat the whole pass on each call.
    sums.values = series.power.data();
    sums.valueCount = series.power.size();
    sums.revenues = series.soc.data();
    sums.revenueCount = series.soc.size();
    sums.times = window.intervalStarts.data();
    sums.timeCount = window.intervalStarts.size();
    sums.tariffBits = std::bit_cast<std::uint64_t>(series.tariff);
    sums.spanBits = std::bit_cast<std::uint64_t>(window.timeSpan);

    const Row& t = window.intervalStarts;
    const double span = window.timeSpan;
    // Stopping at the shorter list keeps both power[i] and t[i] in range in the loop.
    const std::size_t count = std::min(series.power.size(), t.size());
    // The plain sums use the first step for every interval, the settlement sums the actual gaps.
    // With starts 0, 1, 3 and a span of 4 the plain lengths are 1, 1, 1 and the settlement lengths
    // 1, 2, 1.
    const double plainStep = t.size() > 1 ? t[1] - t[0] : span;
    for (Row* row : {&sums.energy, &sums.revenue, &sums.plainEnergy, &sums.plainAmount}) {
        row->reserve(count);
    }
    double energy = 0.0;
    double revenue = 0.0;
    double plainEnergy = 0.0;
    double plainAmount = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double e = settlementEnergy(window, series, i);
        energy += e;
        revenue += settlementRevenue(series, i, e);
        const double length = std::max(0.0, std::min(plainStep, span - t[i]));
        // The plain sums keep the sign, so negative power lowers them, unlike the settlement
        // energy above.
        plainEnergy += length * series.power[i];
        plainAmount += length * series.power[i] * series.tariff;
        sums.energy.push_back(energy);
        sums.revenue.push_back(revenue);
        sums.plainEnergy.push_back(plainEnergy);
        sums.plainAmount.push_back(plainAmount);
    }
    return sums;
}

} // namespace

// Keyed by the address of the series, so a plotted series must stay where it is for its sums to be
// found again.
struct ProviderMetricSumsCache {
    std::map<const EntityTrace*, RunningSums> entries;
};

namespace {

// The reference stays valid while other series are added, because a map does not move its entries.
// A later call for the same series may overwrite the sums behind it.
const RunningSums& runningSums(const GraphWindowState& window, const EntityTrace& series) {
    auto& slot = window.metricSums.sums;
    if (!slot) {
        slot = std::make_shared<ProviderMetricSumsCache>();
    }
    RunningSums& entry = slot->entries[&series];
    if (!sameSource(entry, window, series)) {
        entry = computeSums(window, series);
    }
    return entry;
}

// The running sum up to and including k; the sums stop with the shorter of series and times.
double sumUpTo(const Row& prefix, std::size_t k) {
    if (prefix.empty()) {
        return 0.0;
    }
    // An index past the end gives the final total, so a cumulative curve stays level there.
    return prefix[std::min(k, prefix.size() - 1)];
}

double settlementChannel(const GraphWindowState& window, const EntityTrace& series, std::size_t k,
                         int channel) {
    // Channels 6, 8 and 9 need only these two values and return before any running sums are built.
    const double energy = settlementEnergy(window, series, k);
    const double revenue = settlementRevenue(series, k, energy);
    switch (channel) {
    case 6:
        return revenue;
    case 8:
        if (window.lineEconomicsFamily) {
            return series.tariff;
        }
        // 1.50 EUR for 5 kWh gives 0.30 EUR/kWh; the threshold avoids dividing by an energy of
        // practically zero.
        return energy > 1e-12 ? revenue / energy : 0.0;
    case 9:
        return energy;
    default:
        break;
    }
    const RunningSums& sums = runningSums(window, series);
    const double energySum = sumUpTo(sums.energy, k);
    const double revenueSum = sumUpTo(sums.revenue, k);
    if (channel == 7) {
        return revenueSum;
    }
    if (channel == 10) {
        return energySum;
    }
    // Channel 11 is the average price weighted by energy: 1 kWh at 0.10 and 3 kWh at 0.30 give
    // 1.00 / 4 = 0.25 EUR/kWh.
    return energySum > 1e-12 ? revenueSum / energySum : 0.0;
}

} // namespace

double providerEconomicsMetric(const GraphWindowState& window, const EntityTrace& series,
                               std::size_t k, int channel) {
    if (window.externalSalesFamily && channel >= 6 && channel <= 11) {
        return settlementChannel(window, series, k, channel);
    }
    const Row& v = series.power;
    switch (channel) {
    case 4:
        // Outside the settlement channels `soc` is passed on as it stands.
        return k < series.soc.size() ? series.soc[k] : 0.0;
    case 0:
        return k < v.size() ? v[k] : 0.0;
    case 1:
        // Like channel 0, nothing past the end of the series.
        return k < v.size() ? v[k] * series.tariff : 0.0;
    default:
        break;
    }
    const RunningSums& sums = runningSums(window, series);
    return sumUpTo(channel == 2 ? sums.plainEnergy : sums.plainAmount, k);
}

void forgetProviderEconomicsMetricSums(const GraphWindowState& window) {
    // Drops the sums of all series of this window; runningSums makes a new cache when one is next
    // needed.
    window.metricSums.sums.reset();
}
