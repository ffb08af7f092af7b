#pragma once

// Settling one interval: pricing each Consumer's and each charging battery's energy from the
// tariffs of the sources that supplied it, crediting the sources, and recording the Providers'
// sales and the interval's funding balance.

#include "engine/dispatch_state.h"
#include "engine/hub_attribution.h"
#include "engine/settlement_records.h"
#include "engine/supply_attribution.h"

#include <cstddef>
#include <vector>

// From the current interval's trace values and line flows; the second form refills `inputs`.
SettlementInputs collectSettlementInputs(RunState& run, const IntervalState& work);
void collectSettlementInputs(RunState& run, const IntervalState& work, SettlementInputs& inputs);

// The settlement as a sum over every source and sink, from the dense shares.
SettlementOutcome settleFromDenseShares(const SettlementInputs& inputs,
                                        const ShareMatrix& sinkShares,
                                        const ShareMatrix& lossInclusive,
                                        bool settleAtHighestTariff);

// The same from the HUB-factorised shares; the second form leaves it in scratch.outcome.
SettlementOutcome settleFromHubShares(const SettlementInputs& inputs,
                                      const HubAttribution& attribution,
                                      bool settleAtHighestTariff);
void settleFromHubShares(const SettlementInputs& inputs, const HubAttribution& attribution,
                         bool settleAtHighestTariff, SettlementScratch& scratch);

std::vector<AttributionSource> attributionSources(const SettlementInputs& inputs);
void attributionSources(const SettlementInputs& inputs, std::vector<AttributionSource>& sources);
std::vector<AttributionSink> attributionSinks(const SettlementInputs& inputs);
void attributionSinks(const SettlementInputs& inputs, std::vector<AttributionSink>& sinks);

// Writes the outcome into the interval's Consumer, battery and Provider values and its funding
// balance.
void bookSettlement(RunState& run, const IntervalState& work, const SettlementInputs& inputs,
                    const SettlementOutcome& outcome);

// Attribution, then settlement. Returns the failing attribution step, if any, in which case
// nothing is booked.
AttributionOutcome settleInterval(RunState& run, const IntervalState& work);
