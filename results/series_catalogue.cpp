#include "results/series_catalogue.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/hub_economics.h"
#include "results/power_series.h"
#include "results/provider_economics.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/stability_factors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

using Row = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Row intervalStarts() {
    Row times;
    times.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        times.push_back(interval.start);
    }
    return times;
}

// d_i = max(min(t_(i+1) - t_i, duration - t_i), 0), the duration standing for t_N.
Row salesIntervalLengths() {
    const std::size_t n = g_intervals.size();
    Row lengths(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = g_intervals[i].start;
        const double next = i + 1 < n ? g_intervals[i + 1].start : g_duration;
        lengths[i] = std::max(std::min(next - t, g_duration - t), 0.0);
    }
    return lengths;
}

// The configured battery a state curve of the B_Storage groups belongs to: its subject is the
// battery id, alone or after "HUB<n> / ".
const ResourceRecord* stateCurveBattery(const std::string& subject, int hub) {
    if (hub < 0 || static_cast<std::size_t>(hub) >= g_hubs.size()) {
        return nullptr;
    }
    const std::string prefix = hubLabel(hub) + " / ";
    for (const ResourceRecord& battery : g_hubs[static_cast<std::size_t>(hub)].bStorage) {
        if (battery.id == subject || prefix + battery.id == subject) {
            return &battery;
        }
    }
    return nullptr;
}

// The state a battery curve starts from, taken from the battery's configuration.
double batteryStartingState(const ResourceRecord& battery, const std::string& title) {
    const double e0 = battery.capacity * battery.initialSoc / 100.0;
    const double markup = std::max(1.0 + battery.sellProfit / 100.0, 1e-9);
    if (title == "SOC [%]" || title == "State of charge [%]") {
        return battery.capacity > 0.0 ? battery.initialSoc : 0.0;
    }
    if (title == "Remaining stored-energy inventory value [EUR]") {
        return e0 * battery.tariff * battery.linkEfficiency / markup;
    }
    if (title == "Average stored acquisition cost [EUR/kWh]") {
        return e0 > 1e-12 ? battery.tariff * battery.linkEfficiency / markup : kNaN;
    }
    if (title == "End-of-interval selling offer [EUR/kWh]") {
        return e0 > 1e-12 ? battery.tariff : 0.0;
    }
    return kNaN;
}

// The starting value of a state curve; false when the curve must be dropped.
bool stateCurveStart(const SeriesCurveContext& context, const EntityTrace& record, double& start) {
    start = kNaN;
    if (context.group != SeriesGroups::BStorage) {
        return true;
    }
    const std::string& label = record.name;
    const std::size_t at = label.rfind(kSeriesLabelSeparator);
    if (label.size() < 3 || at == std::string::npos) {
        return false;
    }
    const ResourceRecord* battery = stateCurveBattery(label.substr(0, at), record.hub);
    if (battery == nullptr) {
        return false;
    }
    start = batteryStartingState(*battery, label.substr(at + kSeriesLabelSeparator.size()));
    return true;
}

// n values at the first n of n + 1 finite, increasing boundaries become n + 1 boundary samples.
bool toStateSamples(CurveRecord& curve, double start) {
    const std::size_t n = curve.values.size();
    if (n == 0 || curve.times.size() != n || curve.boundaries.size() != n + 1) {
        return false;
    }
    for (std::size_t i = 0; i <= n; ++i) {
        const double b = curve.boundaries[i];
        if (!std::isfinite(b) || (i > 0 && !(b > curve.boundaries[i - 1])) ||
            (i < n && curve.times[i] != b)) {
            return false;
        }
    }
    curve.values.insert(curve.values.begin(), start);
    curve.times = curve.boundaries;
    return true;
}

// The curves of one entity of the power family.
void addEntityCurves(SeriesCurveContext& context, const EntityTrace& trace) {
    const std::string base = hubLabel(trace.hub) + " / " + trace.name + kSeriesLabelSeparator;
    const Row& p = trace.power;
    if (trace.kind == EntityKinds::Consumer) {
        const double eta = consumerLinkEfficiency(trace);
        Row requested(p.size()), served(p.size()), loss(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double s = servedConsumerPower(trace, i);
            requested[i] = eta * p[i];
            served[i] = eta * s;
            loss[i] = (1.0 - eta) * s;
        }
        Row cumulativeRequested = cumulativeEnergySeries(requested, 0.0);
        Row cumulativeServed = cumulativeEnergySeries(served, 0.0);
        addNamedSeriesCurve(context, base + "Requested terminal power [kW]", std::move(requested));
        addNamedSeriesCurve(context, base + "Served terminal power [kW]", std::move(served));
        addNamedSeriesCurve(context, base + "Connection loss [kW]", std::move(loss));
        addNamedSeriesCurve(context, base + "Cumulative requested energy [kWh]",
                            std::move(cumulativeRequested));
        addNamedSeriesCurve(context, base + "Cumulative served energy [kWh]",
                            std::move(cumulativeServed));
        return;
    }
    const bool battery = trace.kind == EntityKinds::BStorage;
    addNamedSeriesCurve(context, base + (battery ? "Signed power [kW]" : "Power [kW]"), p);
    addNamedSeriesCurve(context, base + "Cumulative energy [kWh]", cumulativeEnergySeries(p, 0.0));
    if (!battery) {
        return;
    }
    if (!trace.soc.empty()) {
        EntityTrace soc;
        soc.name = base + "SOC [%]";
        soc.hub = trace.hub;
        soc.power = trace.soc;
        appendSeriesCurve(context, soc);
    }
    addNamedSeriesCurve(context, base + "Cumulative charge [kWh]", cumulativeEnergySeries(p, -1.0));
    addNamedSeriesCurve(context, base + "Cumulative discharge [kWh]",
                        cumulativeEnergySeries(p, 1.0));
    Row phase(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        phase[i] = p[i] > 1e-7 ? 1.0 : p[i] < -1e-7 ? -1.0 : 0.0;
    }
    addNamedSeriesCurve(context, base + "Phase (-1 charge, 0 idle, 1 discharge) [state]",
                        std::move(phase));
}

// Entry j of both sent lists of interval i, or false when either list is too short.
bool lineSent(const IntervalRecord& interval, std::size_t j, double& forward, double& reverse) {
    if (j >= interval.sentAB.size() || j >= interval.sentBA.size()) {
        return false;
    }
    forward = interval.sentAB[j];
    reverse = interval.sentBA[j];
    return true;
}

void addLineCurves(SeriesCurveContext& context) {
    buildLineSentSeries();
    for (std::size_t j = 0; j < g_linePowerSeries.size(); ++j) {
        const std::string& label = g_linePowerSeries[j].name;
        addNamedSeriesCurve(context, label + " [kW]", g_linePowerSeries[j].power);
        Row forward, reverse;
        forward.reserve(g_intervals.size());
        reverse.reserve(g_intervals.size());
        for (const IntervalRecord& interval : g_intervals) {
            double ab = 0.0;
            double ba = 0.0;
            if (!lineSent(interval, j, ab, ba)) {
                break;
            }
            forward.push_back(ab);
            reverse.push_back(ba);
        }
        if (forward.size() == g_intervals.size()) {
            addNamedSeriesCurve(context, label + " | Forward sent [kW]", std::move(forward));
            addNamedSeriesCurve(context, label + " | Reverse sent [kW]", std::move(reverse));
        }
    }
}

int entityKindOfPowerGroup(int group) {
    switch (group) {
    case SeriesGroups::Providers:
        return EntityKinds::Provider;
    case SeriesGroups::Consumers:
        return EntityKinds::Consumer;
    case SeriesGroups::BStorage:
        return EntityKinds::BStorage;
    case SeriesGroups::ExternalProviders:
        return EntityKinds::ExternalProvider;
    case SeriesGroups::Sinkers:
        return EntityKinds::Sinker;
    default:
        return group - 1; // a kind no trace has
    }
}

void addPowerGroup(SeriesCurveContext& context, int group) {
    switch (group) {
    case SeriesGroups::Hubs:
        buildHubBalanceSeries();
        for (const EntityTrace& record : g_hubBalanceSeries) {
            addNamedSeriesCurve(context, record.name + " [kW]", record.power);
        }
        return;
    case SeriesGroups::Lines:
        addLineCurves(context);
        return;
    case SeriesGroups::Topology:
        buildPowerColumnSeries();
        for (const EntityTrace& record : g_resourcePowerSeries) {
            appendSeriesCurve(context, record);
        }
        return;
    default:
        break;
    }
    const int kind = entityKindOfPowerGroup(group);
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind == kind) {
            addEntityCurves(context, trace);
        }
    }
}

void addExternalSalesCurves(SeriesCurveContext& context) {
    const std::size_t n = g_intervals.size();
    const Row lengths = salesIntervalLengths();
    Row totalPower(n, 0.0), totalAmount(n, 0.0);
    bool found = false;
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind != EntityKinds::ExternalProvider) {
            continue;
        }
        found = true;
        Row power(n, 0.0), amount(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            power[i] = i < trace.power.size() ? std::max(trace.power[i], 0.0) : 0.0;
            amount[i] = power[i] * lengths[i] * trace.tariff;
            totalPower[i] += power[i];
            totalAmount[i] += amount[i];
        }
        buildSalesAndTariffCurves(context, hubLabel(trace.hub) + " / " + trace.name, power, amount,
                                  trace.tariff, false);
    }
    if (found) {
        buildSalesAndTariffCurves(context, "NETWORK TOTAL - External Providers", totalPower,
                                  totalAmount, 0.0, false);
    }
}

// Per line the sent power of both directions times the line length, in kW*km.
void addTransmissionLineCurves(SeriesCurveContext& context) {
    const std::size_t n = g_intervals.size();
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        const LineRecord& line = g_lines[j];
        Row weighted(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            double ab = 0.0;
            double ba = 0.0;
            if (lineSent(g_intervals[i], j, ab, ba)) {
                weighted[i] = (ab + ba) * line.length;
            }
        }
        const std::string subject = "Line " + std::to_string(j + 1) + " " + hubLabel(line.hubA) +
                                    " -> " + hubLabel(line.hubB);
        buildSalesAndTariffCurves(context, subject, weighted, {}, g_transmissionTariff, true);
    }
}

void appendCatalogue(SeriesCurveContext& context, const std::vector<EntityTrace>& catalogue) {
    for (const EntityTrace& record : catalogue) {
        appendSeriesCurve(context, record);
    }
}

// The builders' own results are not looked at: whatever their catalogue holds is shown.
void addEconomicsGroup(SeriesCurveContext& context, int group) {
    switch (group) {
    case SeriesGroups::Hubs:
        computeAcquisitionValuation();
        appendCatalogue(context, g_acquisitionValuationSeries);
        break;
    case SeriesGroups::Providers:
        showProviderEconomicsGraphs(true);
        appendCatalogue(context, g_providerEconomicsSeries);
        break;
    case SeriesGroups::Consumers:
        buildConsumerEconomicsSeries();
        appendCatalogue(context, g_consumerEconomicsSeries);
        break;
    case SeriesGroups::BStorage:
        buildBatteryEconomicsSeries();
        appendCatalogue(context, g_batteryEconomicsSeries);
        break;
    case SeriesGroups::ExternalProviders:
        addExternalSalesCurves(context);
        break;
    case SeriesGroups::Lines:
        addTransmissionLineCurves(context);
        break;
    case SeriesGroups::Topology:
        buildHubEconomicsSeries();
        appendCatalogue(context, g_hubEconomicsSeries);
        break;
    case SeriesGroups::Sinkers:
        buildSinkerEconomicsSeries();
        appendCatalogue(context, g_sinkerEconomicsSeries);
        break;
    default:
        break;
    }
}

} // namespace

std::vector<CurveRecord> buildSeriesCatalogue(int group, bool economics) {
    SeriesCurveContext context;
    context.group = group;
    if (!g_resultsValid || g_intervals.empty()) {
        return {};
    }
    if (group == SeriesGroups::Stability) {
        computeStabilityFactors();
        appendCatalogue(context, g_stabilitySeries);
    } else if (economics) {
        addEconomicsGroup(context, group);
    } else {
        addPowerGroup(context, group);
    }
    return std::move(context.curves);
}

void appendSeriesCurve(SeriesCurveContext& context, const EntityTrace& record) {
    CurveRecord curve;
    curve.name = record.name;
    curve.times = intervalStarts();
    curve.values = record.power;
    curve.temporalType = context.group == SeriesGroups::Stability
                             ? TemporalTypes::IntervalRate
                             : seriesKindFromLabel(record.name);
    if (!buildSampleBoundaries(curve, g_timeStep, g_duration)) {
        return;
    }
    if (curve.temporalType == TemporalTypes::CumulativeBoundary && !cumulativeCurveFixup(curve)) {
        return;
    }
    if (curve.temporalType == TemporalTypes::StateBoundary) {
        double start = kNaN;
        if (!stateCurveStart(context, record, start) || !toStateSamples(curve, start)) {
            return;
        }
    }
    context.curves.push_back(std::move(curve));
}

void addNamedSeriesCurve(SeriesCurveContext& context, const std::string& name,
                         std::vector<double> values) {
    EntityTrace record;
    record.name = name;
    record.hub = 0;
    record.kind = 0;
    record.power = std::move(values);
    appendSeriesCurve(context, record);
}

void buildSalesAndTariffCurves(SeriesCurveContext& context, const std::string& subject,
                               const std::vector<double>& power, const std::vector<double>& amounts,
                               double price, bool transmission) {
    const Row lengths = salesIntervalLengths();
    const std::size_t n = lengths.size();
    Row amount(n), cumulativeAmount(n), unitPrice(n), energy(n), cumulativeEnergy(n), average(n);
    double energySum = 0.0;
    double amountSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = i < power.size() ? power[i] : 0.0;
        energy[i] = lengths[i] * std::max(w, 0.0);
        amount[i] = !amounts.empty() ? (i < amounts.size() ? amounts[i] : 0.0) : price * energy[i];
        energySum += energy[i];
        amountSum += amount[i];
        cumulativeAmount[i] = amountSum;
        cumulativeEnergy[i] = energySum;
        unitPrice[i] = transmission ? price : energy[i] > 1e-12 ? amount[i] / energy[i] : kNaN;
        average[i] = energySum > 1e-12 ? amountSum / energySum : kNaN;
    }
    const std::string base = subject + kSeriesLabelSeparator;
    addNamedSeriesCurve(
        context, base + (transmission ? "Cost per interval [EUR]" : "Sales revenue [EUR/interval]"),
        std::move(amount));
    addNamedSeriesCurve(
        context, base + (transmission ? "Cumulative cost [EUR]" : "Cumulative sales revenue [EUR]"),
        std::move(cumulativeAmount));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Tariff [EUR/(kWh*km)]" : "Selling price [EUR/kWh]"),
                        std::move(unitPrice));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Distance-weighted energy per interval [kWh*km]"
                                             : "Energy sold [kWh/interval]"),
                        std::move(energy));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Cumulative distance-weighted energy [kWh*km]"
                                             : "Cumulative energy sold [kWh]"),
                        std::move(cumulativeEnergy));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Average tariff [EUR/(kWh*km)]"
                                             : "Average realized price [EUR/kWh]"),
                        std::move(average));
}
