#pragma once

// The records of one interval's settlement and the working values it reuses from interval to
// interval.

#include "engine/hub_attribution.h"
#include "engine/supply_attribution.h"

#include <cstddef>
#include <limits>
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

// What the sources of one HUB bring, summed for the factorised settlement.
struct SettlementSourceHub {
    double energy = 0.0;            // all sources
    double pricedEnergy = 0.0;      // sum of price x energy
    double nonProviderEnergy = 0.0; // External Providers and batteries
    double nonProviderPriced = 0.0;
    double smallestEnergy = std::numeric_limits<double>::infinity(); // among energy > 0
    double highestPrice = -std::numeric_limits<double>::infinity();  // among energy > 0
    // The sources come HUB by HUB, so a HUB's sources are one run of the list.
    std::size_t first = 0;
    std::size_t count = 0;
};

struct SettlementOutcome {
    std::vector<double> unitPrice; // per sink, EUR per kWh received at the HUB (priced sinks)
    std::vector<double> received;  // per sink, kWh attributed to sources (priced sinks)
    std::vector<double> revenue;   // per source, EUR
    std::vector<double> sold;      // per source, loss-inclusive kWh going to priced sinks
    double spread = 0.0;           // EUR
};

// The working values one interval's settlement reuses from the last.
struct SettlementScratch {
    SettlementInputs inputs;
    std::vector<AttributionSource> sources;
    std::vector<AttributionSink> sinks;
    HubAttribution attribution;
    AttributionScratch attributionScratch;
    SettlementOutcome outcome;
    std::vector<SettlementSourceHub> hubs;
    std::vector<double> priced, pricedAtHighest, unpriced; // per sink HUB
};
