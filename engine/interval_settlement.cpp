/*
 * Turns one interval's recorded powers and line flows into energies, prices what each sink
 * received from the sources attributed to it, and writes prices, costs and sales back to the
 * recording. settleInterval() runs the steps in order: collect, attribute, settle, book. It works
 * on buffers held in run.settlement, which are refilled on each call. Sources and sinks keep their
 * index through all steps, so entry k of an outcome belongs to source k of the inputs. The dense
 * form sums source by source, while the HUB form uses the factor that all sources of a HUB share.
 */
#include "engine/interval_settlement.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The dispatch leaves up to 1e-7 kW of a HUB's demand unserved or its surplus unabsorbed.
constexpr double kAcceptedLeftover = 1e-7; // kW

// A discharging battery has no tariff here; its price is the average revenue per kWh it
// discharged, so revenue 3 for 15 kWh gives 0.2. Both values must be recorded before settlement
// starts. A discharge of 1e-12 kWh or less gives 0 and avoids the division.
double sourcePrice(RunState& run, const EntityTrace& trace, std::size_t hub, std::size_t battery) {
    if (trace.kind != EntityKinds::BStorage) {
        return trace.tariff;
    }
    const double discharged = run.recording.dischargedEnergy(hub, battery);
    return discharged > 1e-12 ? run.recording.dischargeRevenue(hub, battery) / discharged : 0.0;
}

// `position` matters only for a battery, where it selects the recorded discharge. Negative power
// counts as zero, but the source is still added.
void addSource(SettlementInputs& inputs, RunState& run, std::size_t entry, std::size_t hub,
               std::size_t position, double dt) {
    const EntityTrace& trace = g_entityTraces[entry];
    inputs.sources.push_back({entry, trace.kind, hub,
                              std::max(run.recording.power(entry), 0.0) * dt,
                              sourcePrice(run, trace, hub, position)});
}

void addSink(SettlementInputs& inputs, std::size_t entry, std::size_t hub, std::size_t position,
             double energy, bool priced) {
    inputs.sinks.push_back({entry, g_entityTraces[entry].kind, hub, position, energy, priced});
}

// All sources of a HUB are added in one run before the next HUB starts. sumSourceHubs() depends on
// this, as it stores a HUB's sources as a first index and a count.
void collectHub(SettlementInputs& inputs, RunState& run, std::size_t h, double dt) {
    const EntityIndex& entries = run.entries;
    for (std::size_t j = 0; j < entries.providers[h].size(); ++j) {
        addSource(inputs, run, entries.providers[h][j], h, j, dt);
    }
    for (std::size_t j = 0; j < entries.consumers[h].size(); ++j) {
        const std::size_t entry = entries.consumers[h][j];
        addSink(inputs, entry, h, j, std::fabs(run.recording.power(entry)) * dt, true);
    }
    for (std::size_t b = 0; b < entries.batteries[h].size(); ++b) {
        const std::size_t entry = entries.batteries[h][b];
        const double power = run.recording.power(entry);
        // Positive power is discharge and negative power is charge, so a battery is a source or a
        // sink in an interval, never both; an idle one is neither.
        if (power > 0.0) {
            addSource(inputs, run, entry, h, b, dt);
        } else if (power < 0.0) {
            addSink(inputs, entry, h, b, -power * dt, true);
        }
    }
    for (std::size_t j = 0; j < entries.sinkers[h].size(); ++j) {
        const std::size_t entry = entries.sinkers[h][j];
        const double absorbed = std::max(run.recording.power(entry), 0.0);
        // The energy is taken before the link loss: 9 kWh absorbed over a link of efficiency 0.9
        // draws 10 kWh from the HUB. The sink is unpriced.
        addSink(inputs, entry, h, j, absorbed * dt / g_hubs[h].sinkers[j].linkEfficiency, false);
    }
    if (entries.external[h] >= 0) {
        addSource(inputs, run, static_cast<std::size_t>(entries.external[h]), h, 0, dt);
    }
}

// Running sums for one sink: S is the energy it received, W the same energy with losses included,
// and C the cost of W at each source's own price.
struct SinkSums {
    double S = 0.0;
    double W = 0.0;
    double C = 0.0;
    // Starting at minus infinity lets a negative price become the highest; highest() keeps the
    // infinity from leaving the struct when nothing was taken.
    double Pmax = -std::numeric_limits<double>::infinity();

    void add(double s, double w, double price) {
        S += s;
        W += w;
        C += price * w;
        Pmax = std::max(Pmax, price);
    }
    // The highest price among the sources taken, 0 without any.
    double highest() const { return S <= 1e-12 ? 0.0 : Pmax; }
};

// The price is per kWh received, so the sink pays for the losses. With W = 10, S = 9 and a source
// price of 0.18, C is 1.8 and the unit price 0.2. With `highest`, all of W is charged at the
// highest price. The early return avoids dividing by a near-zero S.
void priceSink(SettlementOutcome& outcome, std::size_t l, const SinkSums& sums, bool highest) {
    if (sums.S <= 1e-12) {
        outcome.unitPrice[l] = 0.0;
        outcome.received[l] = sums.S;
        return;
    }
    outcome.unitPrice[l] = highest ? sums.W * sums.highest() / sums.S : sums.C / sums.S;
    outcome.received[l] = sums.S;
}

void resetOutcome(SettlementOutcome& outcome, const SettlementInputs& inputs) {
    outcome.unitPrice.assign(inputs.sinks.size(), 0.0);
    outcome.received.assign(inputs.sinks.size(), 0.0);
    outcome.revenue.assign(inputs.sources.size(), 0.0);
    outcome.sold.assign(inputs.sources.size(), 0.0);
    outcome.spread = 0.0;
}

SettlementOutcome emptyOutcome(const SettlementInputs& inputs) {
    SettlementOutcome outcome;
    resetOutcome(outcome, inputs);
    return outcome;
}

using SourceHub = SettlementSourceHub;

// Requires the sources to be grouped by HUB, since only the first index and the count are kept.
void sumSourceHubs(const SettlementInputs& inputs, std::size_t n, std::vector<SourceHub>& hubs) {
    hubs.assign(n, SourceHub{});
    for (std::size_t k = 0; k < inputs.sources.size(); ++k) {
        const SettlementSource& source = inputs.sources[k];
        SourceHub& hub = hubs[source.hub];
        if (hub.count++ == 0) {
            hub.first = k;
        }
        hub.energy += source.energy;
        hub.pricedEnergy += source.price * source.energy;
        if (source.kind != EntityKinds::Provider) {
            hub.nonProviderEnergy += source.energy;
            hub.nonProviderPriced += source.price * source.energy;
        }
        // Idle sources are left out, so they neither set the HUB's highest price nor spoil the
        // smallest-source test in sinkSums().
        if (source.energy > 0.0) {
            hub.smallestEnergy = std::min(hub.smallestEnergy, source.energy);
            hub.highestPrice = std::max(hub.highestPrice, source.price);
        }
    }
}

// A sink's sums over the sources whose share in it exceeds 1e-12 kWh. A whole HUB of sources
// is taken at once when even its smallest source clears that bar.
SinkSums sinkSums(const SettlementInputs& inputs, const HubAttribution& attribution,
                  const std::vector<SourceHub>& hubs, const SettlementSink& sink) {
    SinkSums sums;
    for (std::size_t h = 0; h < hubs.size(); ++h) {
        const SourceHub& hub = hubs[h];
        const double share = attribution.sinkFactor(h, sink.hub);
        if (share <= 0.0 || hub.energy <= 0.0) {
            continue;
        }
        const double inclusive = attribution.lossInclusiveFactor(h, sink.hub);
        // If the smallest positive share clears the bar, so do all larger ones, and the HUB's
        // totals give the same sums as the loop below. A 2 kWh sink, a 0.5 kWh smallest source and
        // a factor of 0.1 give 0.1 kWh, well above it.
        if (sink.energy * hub.smallestEnergy * share > 1e-12) {
            sums.S += sink.energy * share * hub.energy;
            sums.W += sink.energy * inclusive * hub.energy;
            sums.C += sink.energy * inclusive * hub.pricedEnergy;
            sums.Pmax = std::max(sums.Pmax, hub.highestPrice);
            continue;
        }
        // Here at least one share is too small, so each source is tested alone; a negligible one
        // must not raise Pmax.
        for (std::size_t k = hub.first; k < hub.first + hub.count; ++k) {
            const SettlementSource& source = inputs.sources[k];
            const double s = sink.energy * source.energy * share;
            if (s > 1e-12) {
                sums.add(s, sink.energy * source.energy * inclusive, source.price);
            }
        }
    }
    return sums;
}

} // namespace

SettlementInputs collectSettlementInputs(RunState& run, const IntervalState& work) {
    SettlementInputs inputs;
    collectSettlementInputs(run, work, inputs);
    return inputs;
}

void collectSettlementInputs(RunState& run, const IntervalState& work, SettlementInputs& inputs) {
    inputs.sources.clear();
    inputs.sinks.clear();
    inputs.edges.clear();
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        collectHub(inputs, run, h, work.dt);
    }
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        const LineFlow& flow = work.lines.lines[l];
        // Each direction that carried power becomes its own edge, so a line used both ways gives
        // two. The energy is the power sent, not reduced by the loss, and the efficiency goes
        // along separately: 30 kW over 0.5 h is 15 kWh.
        if (flow.sentAB > 0.0) {
            inputs.edges.push_back({static_cast<std::uint64_t>(line.hubA),
                                    static_cast<std::uint64_t>(line.hubB), flow.sentAB * work.dt,
                                    line.efficiencyAB});
        }
        if (flow.sentBA > 0.0) {
            inputs.edges.push_back({static_cast<std::uint64_t>(line.hubB),
                                    static_cast<std::uint64_t>(line.hubA), flow.sentBA * work.dt,
                                    line.efficiencyBA});
        }
    }
}

std::vector<AttributionSource> attributionSources(const SettlementInputs& inputs) {
    std::vector<AttributionSource> sources;
    attributionSources(inputs, sources);
    return sources;
}

void attributionSources(const SettlementInputs& inputs, std::vector<AttributionSource>& sources) {
    sources.clear();
    for (const SettlementSource& source : inputs.sources) {
        sources.push_back({source.hub, source.energy});
    }
}

std::vector<AttributionSink> attributionSinks(const SettlementInputs& inputs) {
    std::vector<AttributionSink> sinks;
    attributionSinks(inputs, sinks);
    return sinks;
}

void attributionSinks(const SettlementInputs& inputs, std::vector<AttributionSink>& sinks) {
    sinks.clear();
    for (const SettlementSink& sink : inputs.sinks) {
        sinks.push_back({sink.hub, sink.energy});
    }
}

// Both matrices are indexed [source][sink] in the order of the inputs.
SettlementOutcome settleFromDenseShares(const SettlementInputs& inputs,
                                        const ShareMatrix& sinkShares,
                                        const ShareMatrix& lossInclusive, bool highest) {
    SettlementOutcome outcome = emptyOutcome(inputs);
    const std::size_t sourceCount = inputs.sources.size();
    for (std::size_t l = 0; l < inputs.sinks.size(); ++l) {
        // An unpriced sink pays nothing, so the cost of what non-Provider sources sent it lowers
        // the spread. Provider energy sent there counts neither as sold nor in the spread.
        if (!inputs.sinks[l].priced) {
            for (std::size_t k = 0; k < sourceCount; ++k) {
                if (inputs.sources[k].kind != EntityKinds::Provider) {
                    outcome.spread -= lossInclusive[k][l] * inputs.sources[k].price;
                }
            }
            continue;
        }
        SinkSums sums;
        for (std::size_t k = 0; k < sourceCount; ++k) {
            if (sinkShares[k][l] > 1e-12) {
                sums.add(sinkShares[k][l], lossInclusive[k][l], inputs.sources[k].price);
            }
        }
        priceSink(outcome, l, sums, highest);
        const double Pmax = sums.highest();
        // The 1e-12 bar applies to pricing only; revenue and sold energy include every share,
        // however small.
        for (std::size_t k = 0; k < sourceCount; ++k) {
            const SettlementSource& source = inputs.sources[k];
            const double credit = highest ? Pmax : source.price;
            outcome.revenue[k] += credit * lossInclusive[k][l];
            outcome.sold[k] += lossInclusive[k][l];
            // The spread is what is credited above the source's own price: 4 kWh from a battery
            // priced at 0.1, credited at 0.3, adds 0.8. Without `highest` the two prices are equal
            // and this adds 0.
            if (source.kind != EntityKinds::Provider) {
                outcome.spread += (credit - source.price) * lossInclusive[k][l];
            }
        }
    }
    return outcome;
}

SettlementOutcome settleFromHubShares(const SettlementInputs& inputs,
                                      const HubAttribution& attribution, bool highest) {
    SettlementScratch scratch;
    settleFromHubShares(inputs, attribution, highest, scratch);
    return std::move(scratch.outcome);
}

// Works in two passes. The first prices each sink and totals the sink energy per HUB; the second
// multiplies those totals by the HUB factors to credit the sources, so no source has to be paired
// with each sink.
void settleFromHubShares(const SettlementInputs& inputs, const HubAttribution& attribution,
                         bool highest, SettlementScratch& scratch) {
    SettlementOutcome& outcome = scratch.outcome;
    resetOutcome(outcome, inputs);
    const std::size_t n = attribution.n;
    std::vector<SourceHub>& hubs = scratch.hubs;
    sumSourceHubs(inputs, n, hubs);
    // Per sink HUB: the priced energy, that energy weighted by each sink's highest price, and
    // the Sinkers' energy.
    std::vector<double>& priced = scratch.priced;
    std::vector<double>& pricedAtHighest = scratch.pricedAtHighest;
    std::vector<double>& unpriced = scratch.unpriced;
    priced.assign(n, 0.0);
    pricedAtHighest.assign(n, 0.0);
    unpriced.assign(n, 0.0);
    for (std::size_t l = 0; l < inputs.sinks.size(); ++l) {
        const SettlementSink& sink = inputs.sinks[l];
        if (!sink.priced) {
            unpriced[sink.hub] += sink.energy;
            continue;
        }
        const SinkSums sums = sinkSums(inputs, attribution, hubs, sink);
        priceSink(outcome, l, sums, highest);
        priced[sink.hub] += sink.energy;
        pricedAtHighest[sink.hub] += sums.highest() * sink.energy;
    }
    for (std::size_t h = 0; h < n; ++h) {
        // What a kWh of a source of HUB h sends, losses included, to priced sinks (at the
        // sources' own prices or at each sink's highest) and to Sinkers.
        double toPriced = 0.0;
        double toPricedAtHighest = 0.0;
        double toUnpriced = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double inclusive = attribution.lossInclusiveFactor(h, j);
            if (inclusive == 0.0) {
                continue;
            }
            toPriced += inclusive * priced[j];
            toPricedAtHighest += inclusive * pricedAtHighest[j];
            toUnpriced += inclusive * unpriced[j];
        }
        for (std::size_t k = hubs[h].first; k < hubs[h].first + hubs[h].count; ++k) {
            const SettlementSource& source = inputs.sources[k];
            outcome.sold[k] = source.energy * toPriced;
            outcome.revenue[k] =
                source.energy * (highest ? toPricedAtHighest : source.price * toPriced);
        }
        // Without `highest`, credits equal the sources' own prices and priced sinks add nothing to
        // the spread. The cost of energy sent to Sinkers is deducted in both cases.
        if (highest) {
            outcome.spread += hubs[h].nonProviderEnergy * toPricedAtHighest -
                              hubs[h].nonProviderPriced * toPriced;
        }
        outcome.spread -= hubs[h].nonProviderPriced * toUnpriced;
    }
}

void bookSettlement(RunState& run, const IntervalState& work, const SettlementInputs& inputs,
                    const SettlementOutcome& outcome) {
    for (std::size_t l = 0; l < inputs.sinks.size(); ++l) {
        const SettlementSink& sink = inputs.sinks[l];
        if (!sink.priced) {
            continue;
        }
        const double U = outcome.unitPrice[l];
        if (sink.kind == EntityKinds::Consumer) {
            const double eta = g_hubs[sink.hub].consumers[sink.position].linkEfficiency;
            // The unit price is per kWh at the HUB, and dividing by the link efficiency makes it
            // per kWh delivered: 0.18 at 0.9 becomes 0.2. The lower bound prevents a division by
            // zero.
            run.recording.consumerPrice(sink.entry) = U / std::max(eta, 1e-12);
            continue;
        }
        const ResourceRecord& battery = g_hubs[sink.hub].bStorage[sink.position];
        double& inventory = run.batteries.inventory[sink.hub][sink.position];
        const double stored = run.batteries.stored[sink.hub][sink.position];
        double& expenditure = run.recording.chargingExpenditure(sink.hub, sink.position);
        const double cost = U * outcome.received[l];
        // The expenditure recorded so far is already part of the inventory and the total, so only
        // the difference is added: 1.5 recorded and 1.2 settled lowers both by 0.3. The old value
        // must be used in both lines before it is replaced.
        inventory += cost - expenditure;
        run.totalChargingCost += cost - expenditure;
        expenditure = cost;
        run.recording.inventoryValue(sink.hub, sink.position) = inventory;
        // The offer follows the corrected inventory, so it is computed last; a practically empty
        // battery offers 0.
        run.recording.sellingOffer(sink.hub, sink.position) =
            stored <= 1e-12 ? 0.0 : sellingOffer(battery, inventory, stored);
    }
    const double dt = work.dt;
    for (std::size_t k = 0; k < inputs.sources.size(); ++k) {
        const SettlementSource& source = inputs.sources[k];
        // Battery revenue is not written here, because sourcePrice() already took the battery's
        // price from it.
        if (source.kind != EntityKinds::Provider) {
            continue;
        }
        const double offered = run.recording.offered(source.entry);
        // Converts kWh back to kW and keeps the result between 0 and the offer; a zero-length
        // interval sells nothing.
        const double sold = std::min(offered, std::max(dt > 0.0 ? outcome.sold[k] / dt : 0.0, 0.0));
        const double tariff = g_entityTraces[source.entry].tariff;
        run.recording.sold(source.entry) = sold;
        // The average revenue per kWh sold, for example 6 for 10 kW over 2 h gives 0.3. The test
        // on `sold` also rules out dt = 0, and the tariff stands in when nothing was sold.
        run.recording.settlementPrice(source.entry) =
            g_marketSettlement.settleAtHighestTariff && sold > 1e-12
                ? outcome.revenue[k] / (sold * dt)
                : tariff;
        // Energy that went to Sinkers is part of this, since `sold` covers priced sinks only. With
        // 4 kW unsold for 0.5 h, a tariff of 0.2 and 50 percent, the compensation is 0.2.
        const double unsold = std::max(offered - sold, 0.0);
        run.recording.unsoldCompensation(source.entry) =
            g_marketSettlement.compensateUnsold
                ? unsold * dt * tariff * g_marketSettlement.compensationPercent / 100.0
                : 0.0;
        run.recording.unsoldValue(source.entry) = unsold * dt * tariff;
    }
    run.recording.fundingBalance() = inputs.sinks.empty() ? 0.0 : outcome.spread;
}

AttributionOutcome settleInterval(RunState& run, const IntervalState& work) {
    SettlementScratch& scratch = run.settlement;
    // Refers to scratch.inputs, so it shows the new interval once the next line has refilled them.
    const SettlementInputs& inputs = scratch.inputs;
    collectSettlementInputs(run, work, scratch.inputs);
    attributionSources(inputs, scratch.sources);
    attributionSinks(inputs, scratch.sinks);
    // The leftover is a power, and multiplying by dt gives the energy tolerance in kWh.
    const AttributionOutcome result = attributeSupplyByHub(
        g_hubs.size(), scratch.sources, inputs.edges, scratch.sinks, kAcceptedLeftover * work.dt,
        scratch.attribution, scratch.attributionScratch);
    // Returning here leaves the values recorded by the dispatch as they were; scratch.outcome then
    // still belongs to an earlier settlement.
    if (result != AttributionOutcome::Attributed) {
        return result;
    }
    settleFromHubShares(inputs, scratch.attribution, g_marketSettlement.settleAtHighestTariff,
                        scratch);
    bookSettlement(run, work, inputs, scratch.outcome);
    return result;
}
