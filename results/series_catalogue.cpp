/*
 * Turns the recorded intervals, traces and lines into the named curves of one graph group. A
 * request passes from buildSeriesCatalogue through deriveSeriesCatalogue to the power or economics
 * branch, and the curves found there end in appendSeriesCurve, which fits them to the run's time
 * grid. The compute calls only set up recipes: these run when a curve is read, long after the
 * function that made them has returned. They hold indices and pointers into the global tables, so
 * those tables must not change in place or move until the derived results are cleared.
 */
#include "results/series_catalogue.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/results_state.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/hub_economics.h"
#include "results/kept_build.h"
#include "results/power_series.h"
#include "results/provider_economics.h"
#include "results/result_store.h"
#include "results/run_time_grid.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/stability_factors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace {

using Row = std::vector<double>;

// Stands for a value that does not exist, such as a price where no energy was sold, which a 0
// would misstate.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// d_i = max(min(t_(i+1) - t_i, duration - t_i), 0), the duration standing for t_N; kept.
std::shared_ptr<const Row> salesIntervalLengths() {
    return resultStore().kept<Row>("sales interval lengths", [] {
        const std::size_t n = g_intervals.size();
        Row lengths(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = g_intervals[i].start;
            const double next = i + 1 < n ? g_intervals[i + 1].start : g_duration;
            // With starts 0, 1, 2 and a duration of 2.5 the lengths are 1, 1 and 0.5. An interval
            // that starts at or after the duration gets 0, never a negative length that would
            // subtract energy from the sums.
            lengths[i] = std::max(std::min(next - t, g_duration - t), 0.0);
        }
        return lengths;
    });
}

// The configured battery a state curve of the B_Storage groups belongs to: its subject is the
// battery id, alone or after "HUB<n> / ".
const ResourceRecord* stateCurveBattery(const std::string& subject, int hub) {
    if (hub < 0 || static_cast<std::size_t>(hub) >= g_hubs.size()) {
        return nullptr;
    }
    const std::string prefix = hubLabel(hub) + " / ";
    for (const ResourceRecord& battery : g_hubs[static_cast<std::size_t>(hub)].bStorage) {
        // Both forms occur: addEntityCurves writes the HUB prefix, registerBatteryEconomicsSeries
        // the bare id. The first battery that matches wins, so ids need to be distinct within a
        // HUB.
        if (battery.id == subject || prefix + battery.id == subject) {
            return &battery;
        }
    }
    return nullptr;
}

// The state a battery curve starts from, taken from the battery's configuration.
double batteryStartingState(const ResourceRecord& battery, const std::string& title) {
    // Capacity 10, initial SOC 50, sell profit 25, tariff 0.25 and link efficiency 0.9 give e0 = 5
    // and a markup of 1.25, hence an average cost of 0.25 * 0.9 / 1.25 = 0.18 EUR/kWh and an
    // inventory of 5 * 0.18 = 0.9 EUR. The floor on the markup keeps the divisions below finite
    // when the sell profit is -100 or less.
    const double e0 = battery.capacity * battery.initialSoc / 100.0;
    const double markup = std::max(1.0 + battery.sellProfit / 100.0, 1e-9);
    // The titles are compared letter by letter with those the curves were registered under; a
    // title changed in one place only falls through to the NaN at the end.
    if (title == "SOC [%]" || title == "State of charge [%]") {
        return battery.capacity > 0.0 ? battery.initialSoc : 0.0;
    }
    if (title == "Remaining stored-energy inventory value [EUR]") {
        return e0 * battery.tariff * battery.linkEfficiency / markup;
    }
    if (title == "Average stored acquisition cost [EUR/kWh]") {
        // An empty battery has no average cost, so NaN; its selling offer below starts at 0
        // instead.
        return e0 > 1e-12 ? battery.tariff * battery.linkEfficiency / markup : kNaN;
    }
    if (title == "End-of-interval selling offer [EUR/kWh]") {
        return e0 > 1e-12 ? battery.tariff : 0.0;
    }
    return kNaN;
}

// The starting value of a state curve; false when the curve must be dropped.
bool stateCurveStart(const SeriesCurveContext& context, const SeriesRecord& record, double& start) {
    // Outside the battery group the curve is kept with an unknown first value; only a battery
    // curve whose battery cannot be found is dropped.
    start = kNaN;
    if (context.group != SeriesGroups::BStorage) {
        return true;
    }
    const std::string& label = record.name;
    // Splitting at the last separator lets the subject contain one itself; the title must not.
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

// Running energy of a power series over the recorded intervals, computed when read.
SeriesValues cumulativeEnergyOf(const SeriesValues& power, double scale) {
    // The recipe below looks up g_intervals by position, so a series longer than the run may not
    // reach it and is summed at once by cumulativeEnergySeries.
    if (power.size() > g_intervals.size()) {
        return resultStore().keep(cumulativeEnergySeries(power.span(), scale));
    }
    return resultStore().compute(power.size(), [power, scale](std::span<double> out) {
        // The powers are copied into the output and then replaced in place: each out[i] is read as
        // a power before it is overwritten with the sum.
        power.copyTo(out);
        double sum = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double d = recordedIntervalLength(g_intervals[i].start);
            // Scale 0 sums the signed power; any other scale sums only what is positive after
            // scaling. Powers 2, -3, 1 over intervals of one hour give 2, -1, 0 with scale 0, then
            // 2, 2, 3 with scale 1 (discharge) and 0, 3, 3 with scale -1 (charge).
            sum += scale == 0.0 ? d * out[i] : d * std::max(scale * out[i], 0.0);
            out[i] = sum;
        }
    });
}

// One value per interval of the trace, picked from its power and its served share.
template <typename Pick> SeriesValues traceSeries(const EntityTrace& trace, Pick pick) {
    // The recipe keeps the address of the trace, not a copy, so callers must pass an element of a
    // table that outlives the results, never a temporary.
    const EntityTrace* entry = &trace;
    return resultStore().compute(trace.power.size(), [entry, pick](std::span<double> out) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = pick(*entry, i);
        }
    });
}

// The curves of one entity of the power family.
void addEntityCurves(SeriesCurveContext& context, const EntityTrace& trace) {
    ResultStore& store = resultStore();
    const std::string base = hubLabel(trace.hub) + " / " + trace.name + kSeriesLabelSeparator;
    if (trace.kind == EntityKinds::Consumer) {
        const double eta = consumerLinkEfficiency(trace);
        const SeriesValues requested = traceSeries(
            trace, [eta](const EntityTrace& t, std::size_t i) { return eta * t.power[i]; });
        const SeriesValues served = traceSeries(trace, [eta](const EntityTrace& t, std::size_t i) {
            return eta * servedConsumerPower(t, i);
        });
        // The loss is taken from the served power, not the requested one. With eta 0.95, a
        // requested power of 10 and a served power of 8, the curves show 9.5 requested, 7.6 served
        // and 0.4 lost; served and lost add up to the 8.
        const SeriesValues loss = traceSeries(trace, [eta](const EntityTrace& t, std::size_t i) {
            return (1.0 - eta) * servedConsumerPower(t, i);
        });
        addNamedSeriesCurve(context, base + "Requested terminal power [kW]", requested);
        addNamedSeriesCurve(context, base + "Served terminal power [kW]", served);
        addNamedSeriesCurve(context, base + "Connection loss [kW]", loss);
        addNamedSeriesCurve(context, base + "Cumulative requested energy [kWh]",
                            cumulativeEnergyOf(requested, 0.0));
        addNamedSeriesCurve(context, base + "Cumulative served energy [kWh]",
                            cumulativeEnergyOf(served, 0.0));
        return;
    }
    const bool battery = trace.kind == EntityKinds::BStorage;
    const SeriesValues power = store.row(trace.power);
    addNamedSeriesCurve(context, base + (battery ? "Signed power [kW]" : "Power [kW]"), power);
    addNamedSeriesCurve(context, base + "Cumulative energy [kWh]", cumulativeEnergyOf(power, 0.0));
    if (!battery) {
        return;
    }
    if (!trace.soc.empty()) {
        // This record is built by hand because it must carry the trace's HUB: addNamedSeriesCurve
        // would set HUB 0, and stateCurveStart would then look for the battery among those of the
        // first HUB.
        SeriesRecord soc;
        soc.name = base + "SOC [%]";
        soc.hub = trace.hub;
        soc.power = store.row(trace.soc);
        appendSeriesCurve(context, soc);
    }
    // Charging is negative power. Scale -1 turns it positive and cuts off discharging, so this
    // total and the next one never fall, unlike the signed cumulative energy above.
    addNamedSeriesCurve(context, base + "Cumulative charge [kWh]", cumulativeEnergyOf(power, -1.0));
    addNamedSeriesCurve(context, base + "Cumulative discharge [kWh]",
                        cumulativeEnergyOf(power, 1.0));
    addNamedSeriesCurve(context, base + "Phase (-1 charge, 0 idle, 1 discharge) [state]",
                        traceSeries(trace, [](const EntityTrace& t, std::size_t i) {
                            const double p = t.power[i];
                            // Powers within 1e-7 of zero count as idle, so a tiny remainder is not
                            // shown as charging or discharging.
                            return p > 1e-7 ? 1.0 : p < -1e-7 ? -1.0 : 0.0;
                        }));
}

// Entry j of both sent lists of interval i, or false when either list is too short.
bool lineSent(const IntervalRecord& interval, std::size_t j, double& forward, double& reverse) {
    if (j >= interval.sentAB.size() || j >= interval.sentBA.size()) {
        // The outputs are left as they were, so callers set them to 0 beforehand.
        return false;
    }
    forward = interval.sentAB[j];
    reverse = interval.sentBA[j];
    return true;
}

// Entry j of one per-line list of every interval.
SeriesValues lineColumn(std::size_t j, bool forward) {
    // Reads entry j without a bounds check. The caller must first make sure that lineSent succeeds
    // for j in every interval, as addLineCurves does.
    return resultStore().compute(g_intervals.size(), [j, forward](std::span<double> out) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const IntervalRecord& interval = g_intervals[i];
            out[i] = forward ? interval.sentAB[j] : interval.sentBA[j];
        }
    });
}

void addLineCurves(SeriesCurveContext& context) {
    buildLineSentSeries();
    for (std::size_t j = 0; j < g_linePowerSeries.size(); ++j) {
        const std::string& label = g_linePowerSeries[j].name;
        addNamedSeriesCurve(context, label + " [kW]", g_linePowerSeries[j].power);
        // One interval with too short a list is enough to leave out both directional curves; the
        // line's own power curve above is shown all the same.
        const bool everyInterval =
            std::all_of(g_intervals.begin(), g_intervals.end(), [j](const IntervalRecord& i) {
                double ab = 0.0;
                double ba = 0.0;
                return lineSent(i, j, ab, ba);
            });
        if (everyInterval) {
            addNamedSeriesCurve(context, label + " | Forward sent [kW]", lineColumn(j, true));
            addNamedSeriesCurve(context, label + " | Reverse sent [kW]", lineColumn(j, false));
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

// Hubs, Lines and Topology have builders that fill a global catalogue, which must run before that
// catalogue is read. The other groups are drawn straight from the entity traces of one kind.
void addPowerGroup(SeriesCurveContext& context, int group) {
    switch (group) {
    case SeriesGroups::Hubs:
        buildHubBalanceSeries();
        for (const SeriesRecord& record : g_hubBalanceSeries) {
            addNamedSeriesCurve(context, record.name + " [kW]", record.power);
        }
        return;
    case SeriesGroups::Lines:
        addLineCurves(context);
        return;
    case SeriesGroups::Topology:
        buildPowerColumnSeries();
        for (const SeriesRecord& record : g_resourcePowerSeries) {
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

// q_i = max(p_i, 0), 0 where the trace has no value i.
double soldPower(const EntityTrace& trace, std::size_t i) {
    return i < trace.power.size() ? std::max(trace.power[i], 0.0) : 0.0;
}

void addExternalSalesCurves(SeriesCurveContext& context) {
    ResultStore& store = resultStore();
    const std::size_t n = g_intervals.size();
    const std::shared_ptr<const Row> lengths = salesIntervalLengths();
    std::vector<const EntityTrace*> sellers;
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind == EntityKinds::ExternalProvider) {
            sellers.push_back(&trace);
        }
    }
    for (const EntityTrace* trace : sellers) {
        // Always n values long, whatever the length of the trace: soldPower fills the gap with
        // zeros, so the curves fit the grid where the trace itself might not.
        const SeriesValues power = store.compute(n, [trace](std::span<double> out) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = soldPower(*trace, i);
            }
        });
        const SeriesValues amount = store.compute(n, [trace, lengths](std::span<double> out) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Power times hours times price: 4 kW sold for 0.5 h at 0.2 EUR/kWh is 0.4 EUR.
                out[i] = soldPower(*trace, i) * (*lengths)[i] * trace->tariff;
            }
        });
        buildSalesAndTariffCurves(context, hubLabel(trace->hub) + " / " + trace->name, power,
                                  amount, trace->tariff, false);
    }
    // Without a seller there is no total either, rather than a set of empty curves.
    if (sellers.empty()) {
        return;
    }
    // The network totals P and A, summed seller by seller.
    const auto shared = std::make_shared<const std::vector<const EntityTrace*>>(sellers);
    const SeriesValues totalPower = store.compute(n, [shared](std::span<double> out) {
        for (const EntityTrace* trace : *shared) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Adds to what is already in the output, so this recipe relies on receiving zeros,
                // as do the total amount below and the line recipe in addTransmissionLineCurves,
                // which skips intervals without an entry.
                out[i] += soldPower(*trace, i);
            }
        }
    });
    const SeriesValues totalAmount = store.compute(n, [shared, lengths](std::span<double> out) {
        for (const EntityTrace* trace : *shared) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] += soldPower(*trace, i) * (*lengths)[i] * trace->tariff;
            }
        }
    });
    // The price of 0 is not used, because amounts are given: the unit price comes out as amount
    // over energy. Two sellers with 2 kWh at 0.10 and 3 kWh at 0.20 give 0.80 / 5 = 0.16 EUR/kWh.
    buildSalesAndTariffCurves(context, "NETWORK TOTAL - External Providers", totalPower,
                              totalAmount, 0.0, false);
}

// Per line the sent power of both directions times the line length, in kW*km.
void addTransmissionLineCurves(SeriesCurveContext& context) {
    const std::size_t n = g_intervals.size();
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        const double length = g_lines[j].length;
        const SeriesValues weighted = resultStore().compute(n, [j, length](std::span<double> out) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                double ab = 0.0;
                double ba = 0.0;
                if (lineSent(g_intervals[i], j, ab, ba)) {
                    // Both directions are charged, so they add up and do not cancel: 3 kW forward
                    // and 1 kW back over 10 km make 40 kW*km.
                    out[i] = (ab + ba) * length;
                }
            }
        });
        const LineRecord& line = g_lines[j];
        const std::string subject = "Line " + std::to_string(j + 1) + " " + hubLabel(line.hubA) +
                                    " -> " + hubLabel(line.hubB);
        // With the amounts left empty, each interval costs the tariff times its weighted energy:
        // 40 kW*km for 0.5 h at a tariff of 0.01 is 20 kWh*km and 0.20 EUR.
        buildSalesAndTariffCurves(context, subject, weighted, {}, g_transmissionTariff, true);
    }
}

void appendCatalogue(SeriesCurveContext& context, const std::vector<SeriesRecord>& catalogue) {
    for (const SeriesRecord& record : catalogue) {
        appendSeriesCurve(context, record);
    }
}

// The builders' own results are not looked at: whatever their catalogue holds is shown.
void addEconomicsGroup(SeriesCurveContext& context, int group) {
    switch (group) {
    // The group names mislead here: Hubs shows the acquisition valuation, while the HUB economics
    // appear under Topology. In each case the builder runs first, since it fills the catalogue
    // appended after it.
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

std::vector<CurveRecord> deriveSeriesCatalogue(int group, bool economics) {
    SeriesCurveContext context;
    context.group = group;
    // Tested before the family, because stability has one list for both; the key in
    // buildSeriesCatalogue follows the same rule.
    if (group == SeriesGroups::Stability) {
        computeStabilityFactors();
        appendCatalogue(context, g_stabilitySeries);
    } else if (economics) {
        addEconomicsGroup(context, group);
    } else {
        addPowerGroup(context, group);
    }
    // The move is needed: a member of a local object is not moved on return by itself, and the
    // whole list would be copied.
    return std::move(context.curves);
}

} // namespace

CurveList buildSeriesCatalogue(int group, bool economics) {
    // Returns before anything is stored, so a request made without a completed run leaves no empty
    // list under the key for later requests to find.
    if (!g_resultsValid || g_intervals.empty()) {
        return {};
    }
    // Group 8 is one list in both families.
    const std::string key = "catalogue " + std::to_string(group) +
                            (group != SeriesGroups::Stability && economics ? " economics" : "");
    const auto outcome = keptOutcome<std::vector<CurveRecord>>(
        key, [group, economics] { return deriveSeriesCatalogue(group, economics); });
    // Points at the list inside the kept outcome but shares ownership of the whole outcome, so the
    // list stays alive as long as the curve list holds it, without a copy.
    return CurveList(std::shared_ptr<const std::vector<CurveRecord>>(outcome, &outcome->result));
}

void appendSeriesCurve(SeriesCurveContext& context, const SeriesRecord& record) {
    const std::shared_ptr<const RunTimeGrid> grid = keptTimeGrid();
    if (!grid->usable || record.power.size() != grid->starts.size()) {
        return;
    }
    CurveRecord curve;
    curve.name = record.name;
    curve.times = grid->starts;
    curve.values = record.power;
    // Outside the stability group the label alone decides whether values belong to intervals or to
    // boundaries, so rewording a title can change how its curve is placed in time.
    curve.temporalType = context.group == SeriesGroups::Stability
                             ? TemporalTypes::IntervalRate
                             : seriesKindFromLabel(record.name);
    curve.boundaries = grid->boundaries;
    if (curve.temporalType == TemporalTypes::CumulativeBoundary) {
        // A running total is known at the end of each interval, so it gets a 0 in front and moves
        // to the boundaries. Totals 2, 5, 6 on starts 0, 1, 2 become 0, 2, 5, 6 on boundaries 0,
        // 1, 2, 3; values and times both grow by one and must be changed together.
        curve.values = resultStore().leading(0.0, record.power);
        curve.times = grid->boundaries;
    } else if (curve.temporalType == TemporalTypes::StateBoundary) {
        double start = kNaN;
        // Leaving here drops the whole curve, as nothing has been appended yet.
        if (!stateCurveStart(context, record, start)) {
            return;
        }
        curve.values = resultStore().leading(start, record.power);
        curve.times = grid->boundaries;
    }
    context.curves.push_back(std::move(curve));
}

void addNamedSeriesCurve(SeriesCurveContext& context, const std::string& name,
                         SeriesValues values) {
    SeriesRecord record;
    record.name = name;
    record.hub = 0;
    record.kind = 0;
    record.power = std::move(values);
    appendSeriesCurve(context, record);
}

void buildSalesAndTariffCurves(SeriesCurveContext& context, const std::string& subject,
                               const SeriesValues& power, const SeriesValues& amounts, double price,
                               bool transmission) {
    ResultStore& store = resultStore();
    const std::shared_ptr<const Row> lengths = salesIntervalLengths();
    const std::size_t n = lengths->size();
    // The six columns in one walk; each curve keeps the one it shows.
    enum Column { Amount, CumulativeAmount, UnitPrice, Energy, CumulativeEnergy, Average };
    // Makes the recipe for one column. Each recipe walks all intervals from the first, since the
    // running columns need the sums so far, and captures by value because it runs after this
    // function has returned.
    const auto column = [lengths, power, amounts, price, transmission](Column wanted) {
        return [lengths, power, amounts, price, transmission, wanted](std::span<double> out) {
            double energySum = 0.0;
            double amountSum = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double w = i < power.size() ? power[i] : 0.0;
                const double energy = (*lengths)[i] * std::max(w, 0.0);
                // Empty amounts mean "price the energy"; amounts that are merely too short count
                // as 0 past their end and do not fall back to the price. Given amounts are taken
                // as they are, while negative power is cut to 0 for the energy.
                const double amount =
                    !amounts.empty() ? (i < amounts.size() ? amounts[i] : 0.0) : price * energy;
                energySum += energy;
                amountSum += amount;
                switch (wanted) {
                case Amount:
                    out[i] = amount;
                    break;
                case CumulativeAmount:
                    out[i] = amountSum;
                    break;
                case UnitPrice:
                    // A line shows its tariff even when nothing flows; a seller has no price in an
                    // interval without energy.
                    out[i] = transmission ? price : energy > 1e-12 ? amount / energy : kNaN;
                    break;
                case Energy:
                    out[i] = energy;
                    break;
                case CumulativeEnergy:
                    out[i] = energySum;
                    break;
                case Average:
                    // Weighted by energy, not a mean of the prices: 2 kWh for 0.4 EUR, then 3 kWh
                    // for 0.9 EUR, gives 0.2 and then 1.3 / 5 = 0.26.
                    out[i] = energySum > 1e-12 ? amountSum / energySum : kNaN;
                    break;
                }
            }
        };
    };
    const std::string base = subject + kSeriesLabelSeparator;
    addNamedSeriesCurve(
        context, base + (transmission ? "Cost per interval [EUR]" : "Sales revenue [EUR/interval]"),
        store.compute(n, column(Amount)));
    addNamedSeriesCurve(
        context, base + (transmission ? "Cumulative cost [EUR]" : "Cumulative sales revenue [EUR]"),
        store.compute(n, column(CumulativeAmount)));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Tariff [EUR/(kWh*km)]" : "Selling price [EUR/kWh]"),
                        store.compute(n, column(UnitPrice)));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Distance-weighted energy per interval [kWh*km]"
                                             : "Energy sold [kWh/interval]"),
                        store.compute(n, column(Energy)));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Cumulative distance-weighted energy [kWh*km]"
                                             : "Cumulative energy sold [kWh]"),
                        store.compute(n, column(CumulativeEnergy)));
    addNamedSeriesCurve(context,
                        base + (transmission ? "Average tariff [EUR/(kWh*km)]"
                                             : "Average realized price [EUR/kWh]"),
                        store.compute(n, column(Average)));
}
