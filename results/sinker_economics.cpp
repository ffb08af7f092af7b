/*
 * Works out what Sinkers earn for the energy they absorb and how that cost falls on Consumers,
 * then registers both as graph series. Trace entries are matched to configured Sinkers; absorbed
 * energy times tariff forms a pool per interval, which is split over Consumers by the energy
 * served to them. The split is worked out at once into plain vectors, while the per-Sinker and
 * absorption series are recipes run when read. The graph build needs a completed run and shares
 * the kept served energy and kept allocation between its steps.
 */
#include "results/sinker_economics.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kIntervalsPerPart = 4096;

// The split itself, into shares the caller sized like the weights; returns the rest of the
// record. Shared by the public split and the per-interval loop, which reuses its buffer.
ProportionalAllocation splitInto(double amount, const std::vector<double>& weights,
                                 std::vector<double>& shares) {
    ProportionalAllocation result;
    for (double weight : weights) {
        result.totalWeight += weight;
    }
    // The buffer may still hold the previous interval's shares, and the branch without weight
    // writes none.
    std::fill(shares.begin(), shares.end(), 0.0);
    // A total of 1e-12 or less counts as no weight, which avoids dividing by zero and leaves the
    // whole amount unallocated. Otherwise an amount of 12 over weights 1 and 3 gives rate 12 / 4 =
    // 3, shares 3 and 9, allocated 12.
    if (result.totalWeight > 1e-12) {
        result.rate = amount / result.totalWeight;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            shares[i] = (weights[i] / result.totalWeight) * amount;
            result.allocated += shares[i];
        }
    } else {
        result.unallocated = amount;
    }
    return result;
}

// The configured Sinker the entry names in its HUB (first ID match), or none.
const ResourceRecord* configuredSinker(const EntityTrace& trace) {
    if (trace.hub < 0 || static_cast<std::size_t>(trace.hub) >= g_hubs.size()) {
        return nullptr;
    }
    for (const ResourceRecord& sinker : g_hubs[static_cast<std::size_t>(trace.hub)].sinkers) {
        if (sinker.id == trace.name) {
            return &sinker;
        }
    }
    return nullptr;
}

// Every Sinker entry with a configured Sinker behind it, in list order.
std::vector<std::pair<const EntityTrace*, const ResourceRecord*>> matchedSinkers() {
    // The pointers lead into g_entityTraces and g_hubs, so neither list may be changed while the
    // result is in use. Entries without a match drop out of the pool and of the graphs alike.
    std::vector<std::pair<const EntityTrace*, const ResourceRecord*>> matched;
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind != EntityKinds::Sinker) {
            continue;
        }
        if (const ResourceRecord* sinker = configuredSinker(trace)) {
            matched.emplace_back(&trace, sinker);
        }
    }
    return matched;
}

// Each interval adds up over the Sinkers in list order; stretches of intervals side by side.
std::vector<double> compensationPool(const std::vector<double>& lengths) {
    std::vector<double> pool(lengths.size(), 0.0);
    const auto matched = matchedSinkers();
    inParallelParts(
        pool.size(), kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
            // A part writes pool[begin] to pool[end - 1] alone. With the Sinkers in the outer
            // loop, an interval's additions keep list order, and so their rounding, however the
            // run is cut.
            for (const auto& [trace, sinker] : matched) {
                // An entry may be shorter than the run: with 1000 values and begin 4096, count is
                // 1000 and the loop does not run.
                const std::size_t count = std::min(end, trace->power.size());
                for (std::size_t j = begin; j < count; ++j) {
                    // Negative power counts as nothing absorbed. Power 2 over a length of 0.5 at
                    // tariff 0.1 adds 0.1.
                    pool[j] += std::max(trace->power[j], 0.0) * lengths[j] * sinker->tariff;
                }
            }
        });
    return pool;
}

// The six series of one Sinker, computed when shown.
void registerSinkerSeries(const EntityTrace& trace, const ResourceRecord& sinker,
                          const std::shared_ptr<const ConsumerServedEnergy>& reads) {
    ResultStore& store = resultStore();
    const std::size_t n = reads->lengths.size();
    // Tariff and rating are copied into the recipes, which keep the values from registration; the
    // entry is reached by pointer and must stay in place as long as a recipe can run.
    const double tariff = sinker.tariff;
    const double rating = sinker.power;
    const EntityTrace* entry = &trace;
    // E_j = max(p_j, 0) d_j; 0 where the entry has no value j.
    const auto absorbedEnergy = [entry, reads](std::span<double> out) {
        // Capturing reads by value keeps the interval lengths alive for the recipe. The loop
        // leaves the tail of out untouched and relies on it arriving as zeros.
        const std::size_t count = std::min(out.size(), entry->power.size());
        for (std::size_t j = 0; j < count; ++j) {
            out[j] = std::max(entry->power[j], 0.0) * reads->lengths[j];
        }
    };
    SeriesValues energy = store.compute(n, absorbedEnergy);
    // Computes the energy again in its own buffer and scales it there, so the energy series need
    // not be read or kept at hand for this.
    SeriesValues compensation = store.compute(n, [absorbedEnergy, tariff](std::span<double> out) {
        absorbedEnergy(out);
        for (double& value : out) {
            value = value * tariff;
        }
    });
    SeriesValues utilisation = store.compute(n, [entry, rating](std::span<double> out) {
        const std::size_t count = std::min(out.size(), entry->power.size());
        for (std::size_t j = 0; j < count; ++j) {
            // A rating of 1e-12 or less gives 0 instead of a division by zero. Power 3 at rating 4
            // gives 75; power above the rating gives more than 100, as nothing caps it.
            out[j] = rating > 1e-12 ? std::max(entry->power[j], 0.0) * 100.0 / rating : 0.0;
        }
    });
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Residual energy absorbed [kWh/interval]",
                                  energy);
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Cumulative residual energy absorbed [kWh]",
                                  store.runningSum(energy));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Configured compensation tariff [EUR/kWh]",
                                  store.constant(tariff, n));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Compensation received [EUR/interval]",
                                  compensation);
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Cumulative compensation received [EUR]",
                                  store.runningSum(compensation));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Absorbed power / configured Pmax [%]",
                                  std::move(utilisation));
}

// T_j: the energy all matched Sinkers absorbed, summed in list order.
SeriesValues networkAbsorption(const std::shared_ptr<const ConsumerServedEnergy>& reads) {
    return resultStore().compute(reads->lengths.size(), [reads](std::span<double> out) {
        // Matching happens when the recipe runs, against the lists as they are then. The sums rely
        // on out starting as zeros.
        for (const auto& [trace, sinker] : matchedSinkers()) {
            const std::size_t count = std::min(out.size(), trace->power.size());
            for (std::size_t j = 0; j < out.size(); ++j) {
                const double p = j < count ? std::max(trace->power[j], 0.0) : 0.0;
                out[j] += p * reads->lengths[j];
            }
        }
    });
}

void registerNetworkSeries(SeriesValues absorption,
                           const std::shared_ptr<const SinkerCompensationAllocation>& allocation) {
    ResultStore& store = resultStore();
    const std::string network = "NETWORK";
    // These rows refer to vectors inside allocation without copying them, so the allocation must
    // outlive the series; the caller passes the one kept by the result store.
    const SeriesValues pool = store.row(allocation->pool);
    const SeriesValues allocated = store.row(allocation->allocated);
    const SeriesValues unallocated = store.row(allocation->unallocated);
    // Made before absorption is moved away below, since the moved-from handle has no values to
    // sum.
    SeriesValues cumulativeAbsorption = store.runningSum(absorption);
    registerSinkerEconomicsSeries(network, -1, "Total Sinker absorption [kWh/interval]",
                                  std::move(absorption));
    registerSinkerEconomicsSeries(network, -1, "Cumulative Sinker absorption [kWh]",
                                  std::move(cumulativeAbsorption));
    registerSinkerEconomicsSeries(network, -1, "Stabilization compensation [EUR/interval]", pool);
    registerSinkerEconomicsSeries(network, -1, "Cumulative stabilization compensation [EUR]",
                                  store.runningSum(pool));
    // The rate is pool over energy served: a pool of 12 with 4 served gives 3. With nothing
    // served, the pool appears as unallocated instead.
    registerSinkerEconomicsSeries(network, -1,
                                  "Consumer Sinker surcharge [EUR/served kWh; 0=no served energy]",
                                  store.row(allocation->surchargeRate));
    registerSinkerEconomicsSeries(network, -1, "Compensation allocated to Consumers [EUR/interval]",
                                  allocated);
    registerSinkerEconomicsSeries(network, -1, "Cumulative compensation allocated [EUR]",
                                  store.runningSum(allocated));
    registerSinkerEconomicsSeries(network, -1, "Unallocated Sinker compensation [EUR/interval]",
                                  unallocated);
    registerSinkerEconomicsSeries(network, -1, "Cumulative unallocated compensation [EUR]",
                                  store.runningSum(unallocated));
}

bool deriveSinkerEconomics() {
    g_sinkerEconomicsSeries.clear();
    const std::shared_ptr<const ConsumerServedEnergy> reads = keptConsumerServedEnergy();
    for (const auto& [trace, sinker] : matchedSinkers()) {
        registerSinkerSeries(*trace, *sinker, reads);
    }
    // Tested before the network series are added, since those would make the catalogue non-empty
    // even without a matched Sinker.
    if (g_sinkerEconomicsSeries.empty()) {
        notifyUser("No Sinkers in the completed simulation.");
        return false;
    }
    const std::shared_ptr<const SinkerCompensationAllocation> allocation = keptSinkerCompensation();
    registerNetworkSeries(networkAbsorption(reads), allocation);
    ResultStore& store = resultStore();
    // Position k means the same Consumer in consumerEntries and consumerShares; the entry's value
    // is its index in g_entityTraces.
    for (std::size_t k = 0; k < allocation->consumerEntries.size(); ++k) {
        const EntityTrace& consumer = g_entityTraces[allocation->consumerEntries[k]];
        const SeriesValues shares = store.row(allocation->consumerShares[k]);
        registerSinkerEconomicsSeries(consumer.name, consumer.hub,
                                      "Allocated Sinker compensation [EUR/interval]", shares);
        registerSinkerEconomicsSeries(consumer.name, consumer.hub,
                                      "Cumulative allocated Sinker compensation [EUR]",
                                      store.runningSum(shares));
    }
    return true;
}

} // namespace

ProportionalAllocation allocateProportionally(double amount, const std::vector<double>& weights) {
    std::vector<double> shares(weights.size(), 0.0);
    ProportionalAllocation result = splitInto(amount, weights, shares);
    result.shares = std::move(shares);
    return result;
}

SinkerCompensationAllocation allocateSinkerCompensation() {
    return allocateSinkerCompensation(readConsumerServedEnergy());
}

SinkerCompensationAllocation allocateSinkerCompensation(const ConsumerServedEnergy& consumers) {
    SinkerCompensationAllocation allocation;
    const std::vector<double>& lengths = consumers.lengths;
    const std::size_t n = lengths.size();
    allocation.consumerEntries = consumers.consumerEntries;
    const std::vector<std::vector<double>>& served = consumers.served;
    const std::size_t count = served.size();
    // A hundred megabytes at the largest run: zeroed side by side.
    allocation.consumerShares.assign(count, std::vector<double>());
    // The outer list already has its final size, so a task fills just its own element and the list
    // does not move.
    runPartsSideBySide(count, workerThreadCount(),
                       [&](std::size_t k) { allocation.consumerShares[k].assign(n, 0.0); });
    allocation.pool = compensationPool(lengths);
    allocation.totalWeight.assign(n, 0.0);
    allocation.allocated.assign(n, 0.0);
    allocation.unallocated.assign(n, 0.0);
    allocation.surchargeRate.assign(n, 0.0);

    // Each interval splits on its own: side by side, the totals then taken in interval order.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        // The buffers belong to one part, as parts may run at the same time, and are reused over
        // its intervals to avoid an allocation per interval.
        std::vector<double> weights(count, 0.0);
        std::vector<double> shares(count, 0.0);
        for (std::size_t j = begin; j < end; ++j) {
            for (std::size_t k = 0; k < count; ++k) {
                weights[k] = served[k][j];
            }
            const ProportionalAllocation split = splitInto(allocation.pool[j], weights, shares);
            allocation.totalWeight[j] = split.totalWeight;
            allocation.allocated[j] = split.allocated;
            allocation.unallocated[j] = split.unallocated;
            allocation.surchargeRate[j] = split.rate;
            for (std::size_t k = 0; k < count; ++k) {
                allocation.consumerShares[k][j] = shares[k];
            }
        }
    });
    // Added up after the parts are done: floating-point sums depend on order, and shared totals
    // would clash between parts.
    for (std::size_t j = 0; j < n; ++j) {
        allocation.totalPool += allocation.pool[j];
        allocation.totalAllocated += allocation.allocated[j];
        allocation.totalUnallocated += allocation.unallocated[j];
    }
    return allocation;
}

std::shared_ptr<const SinkerCompensationAllocation> keptSinkerCompensation() {
    // Builds from the kept served energy, which deriveSinkerEconomics reads too, so interval
    // lengths agree between the allocation and the recipes.
    return resultStore().kept<SinkerCompensationAllocation>("sinker compensation", [] {
        return allocateSinkerCompensation(*keptConsumerServedEnergy());
    });
}

bool buildSinkerEconomicsSeries() {
    // Checked before keptBuild is reached, so without a completed run nothing is derived and the
    // catalogue stays as it was.
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Sinkers Economics graphs.");
        return false;
    }
    return keptBuild("sinker economics", deriveSinkerEconomics);
}
