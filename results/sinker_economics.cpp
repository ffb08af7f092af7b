#include "results/sinker_economics.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The split itself, into shares the caller sized like the weights; returns the rest of the
// record. Shared by the public split and the per-interval loop, which reuses its buffer.
ProportionalAllocation splitInto(double amount, const std::vector<double>& weights,
                                 std::vector<double>& shares) {
    ProportionalAllocation result;
    for (double weight : weights) {
        result.totalWeight += weight;
    }
    std::fill(shares.begin(), shares.end(), 0.0);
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

std::vector<double> compensationPool(const std::vector<double>& lengths) {
    std::vector<double> pool(lengths.size(), 0.0);
    for (const auto& [trace, sinker] : matchedSinkers()) {
        const std::size_t count = std::min(lengths.size(), trace->power.size());
        for (std::size_t j = 0; j < count; ++j) {
            pool[j] += std::max(trace->power[j], 0.0) * lengths[j] * sinker->tariff;
        }
    }
    return pool;
}

std::vector<double> constantSeries(double value, std::size_t n) {
    return std::vector<double>(n, value);
}

void registerSinkerSeries(const EntityTrace& trace, const ResourceRecord& sinker,
                          const std::vector<double>& lengths, std::vector<double>& absorption) {
    const std::size_t n = lengths.size();
    std::vector<double> energy(n, 0.0);
    std::vector<double> compensation(n, 0.0);
    std::vector<double> utilisation(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const double p = j < trace.power.size() ? std::max(trace.power[j], 0.0) : 0.0;
        energy[j] = p * lengths[j];
        compensation[j] = energy[j] * sinker.tariff;
        utilisation[j] = sinker.power > 1e-12 ? p * 100.0 / sinker.power : 0.0;
        absorption[j] += energy[j];
    }
    std::vector<double> cumulativeEnergy = runningSum(energy);
    std::vector<double> cumulativeCompensation = runningSum(compensation);
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Residual energy absorbed [kWh/interval]",
                                  std::move(energy));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Cumulative residual energy absorbed [kWh]",
                                  std::move(cumulativeEnergy));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Configured compensation tariff [EUR/kWh]",
                                  constantSeries(sinker.tariff, n));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Compensation received [EUR/interval]",
                                  std::move(compensation));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Cumulative compensation received [EUR]",
                                  std::move(cumulativeCompensation));
    registerSinkerEconomicsSeries(sinker.id, trace.hub, "Absorbed power / configured Pmax [%]",
                                  std::move(utilisation));
}

void registerNetworkSeries(std::vector<double> absorption,
                           const SinkerCompensationAllocation& allocation) {
    const std::string network = "NETWORK";
    std::vector<double> cumulativeAbsorption = runningSum(absorption);
    registerSinkerEconomicsSeries(network, -1, "Total Sinker absorption [kWh/interval]",
                                  std::move(absorption));
    registerSinkerEconomicsSeries(network, -1, "Cumulative Sinker absorption [kWh]",
                                  std::move(cumulativeAbsorption));
    registerSinkerEconomicsSeries(network, -1, "Stabilization compensation [EUR/interval]",
                                  allocation.pool);
    registerSinkerEconomicsSeries(network, -1, "Cumulative stabilization compensation [EUR]",
                                  runningSum(allocation.pool));
    registerSinkerEconomicsSeries(network, -1,
                                  "Consumer Sinker surcharge [EUR/served kWh; 0=no served energy]",
                                  allocation.surchargeRate);
    registerSinkerEconomicsSeries(network, -1, "Compensation allocated to Consumers [EUR/interval]",
                                  allocation.allocated);
    registerSinkerEconomicsSeries(network, -1, "Cumulative compensation allocated [EUR]",
                                  runningSum(allocation.allocated));
    registerSinkerEconomicsSeries(network, -1, "Unallocated Sinker compensation [EUR/interval]",
                                  allocation.unallocated);
    registerSinkerEconomicsSeries(network, -1, "Cumulative unallocated compensation [EUR]",
                                  runningSum(allocation.unallocated));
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
    allocation.consumerShares.assign(count, std::vector<double>(n, 0.0));
    allocation.pool = compensationPool(lengths);
    allocation.totalWeight.assign(n, 0.0);
    allocation.allocated.assign(n, 0.0);
    allocation.unallocated.assign(n, 0.0);
    allocation.surchargeRate.assign(n, 0.0);

    std::vector<double> weights(count, 0.0);
    std::vector<double> shares(count, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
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
        allocation.totalPool += allocation.pool[j];
        allocation.totalAllocated += split.allocated;
        allocation.totalUnallocated += split.unallocated;
    }
    return allocation;
}

bool buildSinkerEconomicsSeries() {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Sinkers Economics graphs.");
        return false;
    }
    const ConsumerServedEnergy consumers = readConsumerServedEnergy();
    return buildSinkerEconomicsSeries(allocateSinkerCompensation(consumers), consumers.lengths);
}

bool buildSinkerEconomicsSeries(const SinkerCompensationAllocation& allocation,
                                const std::vector<double>& lengths) {
    g_sinkerEconomicsSeries.clear();
    std::vector<double> absorption(lengths.size(), 0.0);
    for (const auto& [trace, sinker] : matchedSinkers()) {
        registerSinkerSeries(*trace, *sinker, lengths, absorption);
    }
    if (g_sinkerEconomicsSeries.empty()) {
        notifyUser("No Sinkers in the completed simulation.");
        return false;
    }
    registerNetworkSeries(std::move(absorption), allocation);
    for (std::size_t k = 0; k < allocation.consumerEntries.size(); ++k) {
        const EntityTrace& consumer = g_entityTraces[allocation.consumerEntries[k]];
        registerSinkerEconomicsSeries(consumer.name, consumer.hub,
                                      "Allocated Sinker compensation [EUR/interval]",
                                      allocation.consumerShares[k]);
        registerSinkerEconomicsSeries(consumer.name, consumer.hub,
                                      "Cumulative allocated Sinker compensation [EUR]",
                                      runningSum(allocation.consumerShares[k]));
    }
    return true;
}
