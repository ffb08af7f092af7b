#pragma once

// Sinker compensation: the pool owed to Sinkers for the residual energy they absorb, shared
// among the Consumers in proportion to the energy served at their terminals, and the Sinker
// economics series.

#include "results/economics_inputs.h"

#include <cstddef>
#include <memory>
#include <vector>

// One split of an amount in proportion to weights.
struct ProportionalAllocation {
    double totalWeight = 0.0;
    double allocated = 0.0;
    double unallocated = 0.0; // the part that found no weight
    double rate = 0.0;        // amount per unit of weight
    std::vector<double> shares;
};

// The compensation split over a whole run; per-interval lists hold one value per interval.
struct SinkerCompensationAllocation {
    std::vector<std::size_t> consumerEntries;        // positions in g_entityTraces
    std::vector<std::vector<double>> consumerShares; // [consumer][interval], EUR
    std::vector<double> pool;                        // EUR
    std::vector<double> totalWeight;                 // served terminal kWh
    std::vector<double> allocated;                   // EUR
    std::vector<double> unallocated;                 // EUR
    std::vector<double> surchargeRate;               // EUR per served kWh, 0 when none
    double totalPool = 0.0;
    double totalAllocated = 0.0;
    double totalUnallocated = 0.0;
};

ProportionalAllocation allocateProportionally(double amount, const std::vector<double>& weights);

// Computed afresh from the recorded run on every call; does not ask whether results are valid.
SinkerCompensationAllocation allocateSinkerCompensation();
SinkerCompensationAllocation allocateSinkerCompensation(const ConsumerServedEnergy& consumers);
// The run's allocation, computed on the first request and kept with its results.
std::shared_ptr<const SinkerCompensationAllocation> keptSinkerCompensation();

// Fills g_sinkerEconomicsSeries once per run; true when at least one Sinker was registered.
// A later request tells the same messages and keeps the catalogue as it is.
bool buildSinkerEconomicsSeries();
