/*
 * Derives the stability series of a recorded run and hands them out as curves.
 * deriveStabilityFactors first sums what the traces really did, then estimates what external
 * providers, batteries and Providers could have supplied, and from these forms SSF and PSF. The
 * line factors are added to the running GSF sum afterwards, and only then is that sum divided by
 * its term count. Results go into g_stabilitySeries and g_stabilitySeriesGroups, two lists matched
 * by position, so they must be cleared and extended together. selectStabilitySeries makes sure
 * they are filled before it filters them by group.
 */
#include "results/stability_factors.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/run_time_grid.h"
#include "results/series_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

using Row = std::vector<double>;

// Marks a line direction without usable capacity; lineFactorsOf leaves such a value out of the GSF
// mean with std::isfinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Work is cut by interval because every shared row is indexed by interval: two stretches never
// write the same element, so the sums need no lock.
constexpr std::size_t kIntervalsPerPart = 4096;

// performanceFactor(hub, kind, index, t) at every one of `times`, found by one walk over the
// schedule's points while the times do not decrease instead of one search per time.
Row performanceFactors(int hub, int kind, int index, const std::vector<double>& times) {
    // Full performance is the default: it stays for a missing or disabled event and for times
    // before the first point.
    Row factors(times.size(), 1.0);
    // Only the first event that matches hub, kind and index counts; if it is disabled, no later
    // match is tried.
    const auto event = std::find_if(g_performanceEvents.begin(), g_performanceEvents.end(),
                                    [&](const PerformanceEvent& e) {
                                        return e.hub == hub && e.kind == kind && e.index == index;
                                    });
    if (event == g_performanceEvents.end() || !event->enabled) {
        return factors;
    }
    const std::vector<EventPoint>& points = event->points;
    std::size_t passed = 0; // points at or before the time, within 1e-10 h
    for (std::size_t k = 0; k < times.size(); ++k) {
        // The walk only moves forward, so an earlier time must start again from the first point or
        // it would keep points that lie after it.
        if (k > 0 && times[k] < times[k - 1]) {
            passed = 0;
        }
        // Stops at the first later point, so the points must be in ascending time. With 100 % at 0
        // h and 50 % at 5 h, time 4.9 gives 1.0 and time 5.0 gives 0.5.
        while (passed < points.size() && !(points[passed].time > times[k] + 1e-10)) {
            ++passed;
        }
        if (passed > 0) {
            // The last point passed holds until the next one, without interpolation. The value is
            // not clamped here; the callers raise a negative factor to 0.
            factors[k] = points[passed - 1].percent / 100.0;
        }
    }
    return factors;
}

// One figure for the whole run, since no performance schedule enters it. A Sinker of power 100
// behind a link of 80 with efficiency 0.9 adds min(100, 80) * 0.9 = 72.
double sinkerAbsorptionCapacity() {
    double capacity = 0.0;
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& sinker : hub.sinkers) {
            // A link capacity of zero or less means that the link sets no limit of its own, so the
            // Sinker's power stands in for it.
            const double link = sinker.linkCapacity > 0.0 ? sinker.linkCapacity : sinker.power;
            capacity += std::max(0.0, std::min(sinker.power, link) * sinker.linkEfficiency);
        }
    }
    return capacity;
}

// The actual sums of the run's traces, in kW per interval.
struct ActualPowers {
    // Each row has one element per interval; deriveStabilityFactors moves the rows out one by one,
    // so a row must not be read after its move.
    Row sinker, provider, external, discharge, consumer;
    explicit ActualPowers(std::size_t n)
        : sinker(n, 0.0), provider(n, 0.0), external(n, 0.0), discharge(n, 0.0), consumer(n, 0.0) {}
};

Row* actualRowOf(ActualPowers& actual, int kind) {
    switch (kind) {
    case EntityKinds::Sinker:
        return &actual.sinker;
    case EntityKinds::Provider:
        return &actual.provider;
    case EntityKinds::ExternalProvider:
        return &actual.external;
    case EntityKinds::BStorage:
        return &actual.discharge;
    case EntityKinds::Consumer:
        return &actual.consumer;
    // Traces of other kinds have no sum here, and the null tells sumActualPowers to pass over
    // them.
    default:
        return nullptr;
    }
}

// Negative samples count as zero for each trace before adding, so one trace cannot cancel another:
// -30 and 20 give 20, not -10. Each interval adds its traces in list order, which keeps the
// floating-point sum independent of how the stretches are scheduled.
ActualPowers sumActualPowers(std::size_t n) {
    ActualPowers actual(n);
    // Stretches of intervals side by side; within each, the traces add up in their order.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (const EntityTrace& trace : g_entityTraces) {
            Row* row = actualRowOf(actual, trace.kind);
            if (row == nullptr) {
                continue;
            }
            // A trace shorter than the run adds nothing past its end, and a longer one is cut at
            // the stretch; if it ends before `begin`, the loop does not run at all.
            const std::size_t count = std::min(end, trace.power.size());
            for (std::size_t k = begin; k < count; ++k) {
                (*row)[k] += std::max(0.0, trace.power[k]);
            }
        }
    });
    return actual;
}

Row availableExternalPower(const std::vector<double>& times) {
    Row available(times.size(), 0.0);
    // Position h ties an external provider to its hub, so records beyond the last hub are passed
    // over.
    for (std::size_t h = 0; h < g_externalProviders.size() && h < g_hubs.size(); ++h) {
        const ExternalProviderRecord& provider = g_externalProviders[h];
        // The negated comparisons also reject NaN limits, which a plain `<= 0.0` would let
        // through.
        if (!provider.enabled || !(provider.pmax > 0.0) || !(provider.lineCapacity > 0.0)) {
            continue;
        }
        const Row performance =
            performanceFactors(static_cast<int>(h), EntityKinds::ExternalProvider, 0, times);
        for (std::size_t k = 0; k < times.size(); ++k) {
            // Performance scales pmax before the line caps it: pmax 200 at 0.5 offers 100, and a
            // line of 80 leaves 80. Reduced performance thus shows only once it falls below the
            // line limit.
            const double f = performance[k];
            available[k] +=
                std::min(provider.lineCapacity, std::max(0.0, std::max(0.0, f) * provider.pmax));
        }
    }
    return available;
}

// Returns the first trace that matches hub, kind and name, or null. The pointer refers into
// g_entityTraces, so it holds only while that list is unchanged.
const EntityTrace* batteryTrace(int hub, const std::string& id) {
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.hub == hub && trace.kind == EntityKinds::BStorage && trace.name == id) {
            return &trace;
        }
    }
    return nullptr;
}

// A zero in one of these would make the battery's contribution zero, and a negative efficiency
// would take power away from the other batteries. Rejecting them here also saves the trace search
// and the schedule walk.
bool dischargeable(const ResourceRecord& battery) {
    return battery.capacity > 0.0 && battery.power > 0.0 && battery.linkCapacity > 0.0 &&
           battery.linkEfficiency > 0.0;
}

void addAvailableBatteryPower(const std::vector<double>& times, std::size_t begin, std::size_t end,
                              Row& available);

// Discharge power the batteries could have given in each interval from the state of charge
// they started it with.
Row availableBatteryPower(const std::vector<double>& times) {
    Row available(times.size(), 0.0);
    // Stretches of intervals side by side; within each, the batteries add up in their order.
    inParallelParts(times.size(), kIntervalsPerPart,
                    [&](std::size_t, std::size_t begin, std::size_t end) {
                        addAvailableBatteryPower(times, begin, end, available);
                    });
    return available;
}

void addAvailableBatteryPower(const std::vector<double>& times, std::size_t begin, std::size_t end,
                              Row& available) {
    // The schedule is walked for this stretch only, so `performance` is indexed by k - begin while
    // every other row uses k. Each stretch starts again at the first schedule point and so gets
    // the same factors as one walk over the whole run.
    const std::vector<double> stretch(times.begin() + static_cast<std::ptrdiff_t>(begin),
                                      times.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& batteries = g_hubs[h].bStorage;
        for (std::size_t j = 0; j < batteries.size(); ++j) {
            const ResourceRecord& battery = batteries[j];
            if (!dischargeable(battery)) {
                continue;
            }
            const EntityTrace* trace = batteryTrace(static_cast<int>(h), battery.id);
            const Row performance = performanceFactors(static_cast<int>(h), EntityKinds::BStorage,
                                                       static_cast<int>(j), stretch);
            for (std::size_t k = begin; k < end; ++k) {
                const double d = recordedIntervalLength(times[k]);
                // The energy limit divides by the interval length, so an interval of practically
                // no length is left at zero.
                if (d <= 1e-12) {
                    continue;
                }
                // The value recorded at k - 1 is the charge that interval k starts with. The test
                // k > 0 must come first, because k - 1 would wrap around for the first interval,
                // which uses the initial charge, as does a battery without a long enough trace.
                const bool recorded = k > 0 && trace != nullptr && trace->soc.size() > k - 1;
                const double soc = recorded ? trace->soc[k - 1] : battery.initialSoc;
                const double powerLimit = std::min(
                    battery.linkCapacity, std::max(0.0, performance[k - begin]) * battery.power);
                // The charge above the minimum is a percentage of capacity, spread over the
                // interval. From 50 % down to 20 % of 200 kWh is 60 kWh, which over 0.25 h allows
                // 240 kW.
                const double energyLimit =
                    std::max(0.0, (soc - battery.minSoc) * battery.capacity / 100.0) / d;
                // The tighter limit wins and the link efficiency is applied last: limits of 100
                // and 240 kW at 0.95 give 95 kW.
                available[k] +=
                    std::max(0.0, std::min(powerLimit, energyLimit)) * battery.linkEfficiency;
            }
        }
    }
}

// The offered power of the Providers, or the actual Provider sums when no offer row covers
// the run.
Row internalSupply(Row actualProviders, std::size_t n) {
    Row offered(n, 0.0);
    bool matched = false;
    for (const Row& row : g_providerOfferedPower) {
        // An offer row of another length cannot be matched to the intervals of this run, so it is
        // ignored.
        if (row.size() != n) {
            continue;
        }
        // One matching row is enough to replace the actual sums, even if all its values are zero:
        // an offer of nothing differs from having no offer.
        matched = true;
        for (std::size_t k = 0; k < n; ++k) {
            offered[k] += std::max(0.0, row[k]);
        }
    }
    return matched ? offered : actualProviders;
}

// Equals capacity / (capacity + load): 1 without load, 0.5 when the load reaches capacity. A load
// of 50 on a capacity of 100 gives 1 / 1.5, about 0.667.
double flowFactor(double load, double capacity) {
    return capacity > 1e-12 ? 1.0 / (load / capacity + 1.0) : kNaN;
}

std::string directionText(int from, int to) {
    return hubLabel(from) + " to " + hubLabel(to);
}

// This text is also a lookup key: copyLineFactorsToOverview finds the factors by comparing names,
// so registration and search must both build it here.
std::string tlsfLabel(int from, int to) {
    return "TLSF " + directionText(from, to) + " [dimensionless]";
}

struct LineFactors {
    Row forwardFactor, forwardSent, reverseFactor, reverseSent;
};

void lineFactorsOf(std::size_t begin, std::size_t end, std::vector<LineFactors>& lines, Row& gsfSum,
                   Row& gsfTerms);

// Both directional factors of every line per interval; each finite one joins the GSF sum.
// One pass over the interval records, each read once, in stretches side by side.
std::vector<LineFactors> lineFactors(Row& gsfSum, Row& gsfTerms) {
    const std::size_t n = g_intervals.size();
    // Some hundred megabytes at the largest run: zeroed side by side.
    std::vector<LineFactors> lines(g_lines.size());
    runPartsSideBySide(4 * lines.size(), workerThreadCount(), [&](std::size_t i) {
        LineFactors& line = lines[i / 4];
        Row* const rows[] = {&line.forwardFactor, &line.forwardSent, &line.reverseFactor,
                             &line.reverseSent};
        rows[i % 4]->assign(n, 0.0);
    });
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        lineFactorsOf(begin, end, lines, gsfSum, gsfTerms);
    });
    return lines;
}

// The same for the intervals from `begin` to `end`.
void lineFactorsOf(std::size_t begin, std::size_t end, std::vector<LineFactors>& lines, Row& gsfSum,
                   Row& gsfTerms) {
    for (std::size_t k = begin; k < end; ++k) {
        const IntervalRecord& interval = g_intervals[k];
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            const LineRecord& line = g_lines[l];
            // A limit recorded for the interval takes precedence over the line's own capacity. The
            // recorded lists may be shorter than g_lines, so each is checked for itself.
            const double capAB =
                l < interval.limitAB.size() ? interval.limitAB[l] : line.capacityAB;
            // Positive net flow runs from A to B. If the sent amounts are missing, -30 becomes 0
            // sent from A to B and 30 from B to A.
            const double q = l < interval.net.size() ? interval.net[l] : 0.0;
            const double sentAB =
                l < interval.sentAB.size() ? interval.sentAB[l] : std::max(q, 0.0);
            const double sentBA =
                l < interval.sentBA.size() ? interval.sentBA[l] : std::max(-q, 0.0);
            const double capBA =
                l < interval.limitBA.size() ? interval.limitBA[l] : line.capacityBA;
            const double forward = flowFactor(sentAB, capAB);
            const double reverse = flowFactor(sentBA, capBA);
            for (double factor : {forward, reverse}) {
                // A single NaN would spoil the whole GSF of the interval. Sum and count grow
                // together, so the mean covers just the directions that have capacity; the row
                // itself still receives the NaN.
                if (std::isfinite(factor)) {
                    gsfSum[k] += factor;
                    gsfTerms[k] += 1.0;
                }
            }
            LineFactors& result = lines[l];
            result.forwardFactor[k] = forward;
            result.forwardSent[k] = sentAB;
            result.reverseFactor[k] = reverse;
            result.reverseSent[k] = sentBA;
        }
    }
}

// Group 3 copies of the directional factors of one line, found among the entries present
// when its scan begins.
// The group-3 entries show the group-1 factors' own values.
void copyLineFactorsToOverview(const LineRecord& line) {
    const std::string forward = tlsfLabel(line.hubA, line.hubB);
    const std::string reverse = tlsfLabel(line.hubB, line.hubA);
    // The copies bear the same names as their sources, so a scan up to the growing size would find
    // its own copies and never end.
    const std::size_t present = g_stabilitySeries.size();
    for (std::size_t i = 0; i < present; ++i) {
        const std::string& label = g_stabilitySeries[i].name;
        if (label == forward || label == reverse) {
            // Copied before the push, because growing the vector may move its elements and leave
            // references such as `label` dangling.
            SeriesRecord copy = g_stabilitySeries[i];
            g_stabilitySeries.push_back(std::move(copy));
            g_stabilitySeriesGroups.push_back(StabilityGroups::Overview);
        }
    }
}

void deriveStabilityFactors() {
    const std::size_t n = g_intervals.size();
    std::vector<double> times(n);
    for (std::size_t k = 0; k < n; ++k) {
        times[k] = g_intervals[k].start;
    }

    const double sinkerCapacity = sinkerAbsorptionCapacity();
    ActualPowers actual = sumActualPowers(n);
    Row external = availableExternalPower(times);
    Row battery = availableBatteryPower(times);
    Row available = internalSupply(std::move(actual.provider), n);

    // SSF and PSF stay at 1 where their denominator is practically zero. The term count starts at
    // 2 because those two enter every GSF.
    Row ssf(n, 1.0), psf(n, 1.0), gsf(n, 1.0), gsfTerms(n, 2.0);
    for (std::size_t k = 0; k < n; ++k) {
        // Until here `available` holds only the internal supply; from now on it is the total that
        // PSF and its power series use.
        available[k] = battery[k] + external[k] + available[k];
        if (sinkerCapacity > 1e-12) {
            // With 50 kW absorbed against a capacity of 150 kW this is 1 / (1/3 + 1) = 0.75.
            ssf[k] = 1.0 / (actual.sinker[k] / sinkerCapacity + 1.0);
        }
        const double supplyAndDemand = available[k] + actual.consumer[k];
        if (supplyAndDemand > 1e-12) {
            psf[k] = available[k] / supplyAndDemand;
        }
        // Still a sum, not a mean: lineFactors adds its terms to it before the division further
        // down.
        gsf[k] = psf[k] + ssf[k];
    }

    ResultStore& store = resultStore();
    // Kept once and registered twice, under Sinker and under Overview, so both entries use the
    // same kept values.
    const SeriesValues keptSsf = store.keep(std::move(ssf));
    registerStabilitySeries(StabilityGroups::Sinker, "SSF(t) [dimensionless]", keptSsf);
    registerStabilitySeries(StabilityGroups::Sinker, "Total Sinker absorbed power [kW]",
                            store.keep(std::move(actual.sinker)));

    std::vector<LineFactors> allLineFactors = lineFactors(gsf, gsfTerms);
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        LineFactors& factors = allLineFactors[l];
        const int a = line.hubA;
        const int b = line.hubB;
        registerStabilitySeries(StabilityGroups::Transmission, tlsfLabel(a, b),
                                store.keep(std::move(factors.forwardFactor)));
        registerStabilitySeries(StabilityGroups::Transmission,
                                "Actual transfer " + directionText(a, b) + " [kW]",
                                store.keep(std::move(factors.forwardSent)));
        registerStabilitySeries(StabilityGroups::Transmission, tlsfLabel(b, a),
                                store.keep(std::move(factors.reverseFactor)));
        registerStabilitySeries(StabilityGroups::Transmission,
                                "Actual transfer " + directionText(b, a) + " [kW]",
                                store.keep(std::move(factors.reverseSent)));
    }
    // Must follow lineFactors, which completes both rows. PSF 0.8, SSF 0.6 and one finite line
    // factor 0.5 give 1.9 / 3, about 0.633. The count is at least 2, so the division is always
    // defined.
    for (std::size_t k = 0; k < n; ++k) {
        gsf[k] = gsf[k] / gsfTerms[k];
    }

    const SeriesValues keptPsf = store.keep(std::move(psf));
    registerStabilitySeries(StabilityGroups::Supply, "PSF(t) [dimensionless]", keptPsf);
    registerStabilitySeries(StabilityGroups::Supply,
                            "Total internal + external + battery AVAILABLE power [kW]",
                            store.keep(std::move(available)));
    registerStabilitySeries(StabilityGroups::Supply, "Available External Provider power [kW]",
                            store.keep(std::move(external)));
    registerStabilitySeries(StabilityGroups::Supply,
                            "Actual External Provider purchased power [kW]",
                            store.keep(std::move(actual.external)));
    registerStabilitySeries(StabilityGroups::Supply,
                            "Available Battery Storage discharge power (start-of-step SOC) [kW]",
                            store.keep(std::move(battery)));
    registerStabilitySeries(StabilityGroups::Supply, "Actual Battery Storage discharge power [kW]",
                            store.keep(std::move(actual.discharge)));
    registerStabilitySeries(StabilityGroups::Supply, "Total Consumer requested power [kW]",
                            store.keep(std::move(actual.consumer)));

    registerStabilitySeries(StabilityGroups::Overview, "GSF(t) [dimensionless]",
                            store.keep(std::move(gsf)));
    registerStabilitySeries(StabilityGroups::Overview, "SSF(t) [dimensionless]", keptSsf);
    // Needs the Transmission entries registered above, since the copies are found by searching the
    // list for their names.
    for (const LineRecord& line : g_lines) {
        copyLineFactorsToOverview(line);
    }
    registerStabilitySeries(StabilityGroups::Overview, "PSF(t) [dimensionless]", keptPsf);
}

} // namespace

void computeStabilityFactors() {
    keptBuild("stability factors", [] {
        // Both lists are emptied before refilling, so entries of an earlier build cannot mix with
        // the new ones or shift the positions that pair them.
        g_stabilitySeries.clear();
        g_stabilitySeriesGroups.clear();
        deriveStabilityFactors();
        return true;
    });
}

CurveList selectStabilitySeries(std::uint32_t mask) {
    // Returns before the store is touched, so no empty selection is kept under this mask while
    // results are missing.
    if (!g_resultsValid || g_intervals.empty()) {
        return {};
    }
    computeStabilityFactors();
    // The mask is part of the key, so each combination of groups has its own kept list. The series
    // must already be filled, because the builder reads them directly.
    const auto curves = resultStore().kept<std::vector<CurveRecord>>(
        "stability selection " + std::to_string(mask), [mask] {
            std::vector<CurveRecord> selected;
            const std::shared_ptr<const RunTimeGrid> grid = keptTimeGrid();
            if (!grid->usable) {
                return selected;
            }
            for (std::size_t i = 0; i < g_stabilitySeries.size(); ++i) {
                // The remainder keeps the shift below the 32 bits of the mask; a larger shift
                // would be undefined. Mask 5 has bits 0 and 2 set and so selects the Sinker and
                // Supply groups.
                const auto bit = static_cast<std::uint32_t>(g_stabilitySeriesGroups[i]) % 32u;
                const SeriesRecord& series = g_stabilitySeries[i];
                // A curve pairs each value with an interval start, so a series whose length
                // differs from the grid is left out.
                if ((mask & (1u << bit)) == 0 || series.power.size() != grid->starts.size()) {
                    continue;
                }
                selected.push_back({series.name, grid->starts, series.power,
                                    TemporalTypes::IntervalRate, grid->boundaries});
            }
            return selected;
        });
    return CurveList(curves);
}
