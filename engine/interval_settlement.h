#pragma once

// Settling one interval: pricing each Consumer's and each charging battery's energy from the
// tariffs of the sources that supplied it, crediting the sources, and recording the Providers'
// sales and the interval's funding balance.

#include "engine/dispatch_state.h"
#include "engine/hub_attribution.h"
#include "engine/supply_attribution.h"

#include <cstddef>
#include <vector>

struct SettlementSource {
    std::size_t entry = 0; // entity-list index
    int kind = 0;
    std::size_t hub = 0;
    double energy = 0.0; // kWh
    double price = 0.0;  // EUR/kWh
};

struct SettlementSink {
    std::size_t entry = 0;
    int kind = 0;
    std::size_t hub = 0;
    std::size_t position = 0; // in its HUB's list of that kind
    double energy = 0.0;      // kWh
    bool priced = false;      // Consumers and charging batteries
};

struct SettlementInputs {
    std::vector<SettlementSource> sources; // entity-list order
    std::vector<SettlementSink> sinks;     // entity-list order
    std::vector<AttributionEdge> edges;    // per line: A->B, then B->A, when carrying power
};

// From the current interval's trace values and line flows.
SettlementInputs collectSettlementInputs(const RunState& run, const IntervalState& work);

struct SettlementOutcome {
    std::vector<double> unitPrice; // per sink, EUR per kWh received at the HUB (priced sinks)
    std::vector<double> received;  // per sink, kWh attributed to sources (priced sinks)
    std::vector<double> revenue;   // per source, EUR
    std::vector<double> sold;      // per source, loss-inclusive kWh going to priced sinks
    double spread = 0.0;           // EUR
};

// The settlement as a sum over every source and sink, from the dense shares.
SettlementOutcome settleFromDenseShares(const SettlementInputs& inputs,
                                        const ShareMatrix& sinkShares,
                                        const ShareMatrix& lossInclusive,
                                        bool settleAtHighestTariff);

// The same from the HUB-factorised shares.
SettlementOutcome settleFromHubShares(const SettlementInputs& inputs,
                                      const HubAttribution& attribution,
                                      bool settleAtHighestTariff);

std::vector<AttributionSource> attributionSources(const SettlementInputs& inputs);
std::vector<AttributionSink> attributionSinks(const SettlementInputs& inputs);

// Writes the outcome into the interval's Consumer, battery and Provider tables and appends the
// funding balance.
void bookSettlement(RunState& run, const IntervalState& work, const SettlementInputs& inputs,
                    const SettlementOutcome& outcome);

// Attribution, then settlement. Returns the failing attribution step, if any, in which case
// nothing is booked.
AttributionOutcome settleInterval(RunState& run, const IntervalState& work);
