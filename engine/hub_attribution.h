#pragma once

// The supply attribution factorised by HUB. Every source of a HUB reaches the rest of the
// network in the same proportions, and every sink of a HUB draws on the same mix, so the
// shares of one source in one sink are its energy times the sink's energy times a factor of
// the two HUBs. One right-hand side per HUB replaces one per source and one per sink; the cost
// grows with HUBs and entities, not with their product. The shares equal those of the dense
// attributeSupplyOrigins and attributeFlows (engine/supply_attribution.h) up to rounding.

#include "engine/supply_attribution.h"

#include <cstddef>
#include <vector>

enum class AttributionOutcome { Attributed, OriginsFailed, FlowsFailed };

// n x n values, row by row.
struct SquareMatrix {
    std::size_t n = 0;
    std::vector<double> values;

    void reset(std::size_t size) {
        n = size;
        values.assign(size * size, 0.0);
    }
    double& at(std::size_t row, std::size_t column) { return values[row * n + column]; }
    double at(std::size_t row, std::size_t column) const { return values[row * n + column]; }
    double* row(std::size_t r) { return values.data() + r * n; }
    const double* row(std::size_t r) const { return values.data() + r * n; }
};

struct HubAttribution {
    std::size_t n = 0;
    // reach[j][h]: share, per kWh a source of HUB h injects, in the energy available at HUB j
    // (the source's share there is its energy times this).
    SquareMatrix reach;
    // carried[h][j]: line losses carried by a sink of HUB j, per kWh of the source (at HUB h)
    // and per kWh of the sink.
    SquareMatrix carried;

    // Per kWh of source and per kWh of sink: the sink share and the loss-inclusive share.
    double sinkFactor(std::size_t sourceHub, std::size_t sinkHub) const {
        return reach.at(sinkHub, sourceHub);
    }
    double lossInclusiveFactor(std::size_t sourceHub, std::size_t sinkHub) const {
        return reach.at(sinkHub, sourceHub) + carried.at(sourceHub, sinkHub);
    }
};

// The working values of one attribution, kept by a caller that attributes interval after
// interval so that their room is taken once.
struct AttributionScratch {
    std::vector<double> sourceSum, sourceLargest, sinkSum, sinkLargest;
    std::vector<double> inflow, outflow, through, perUnit, reachSum, ending;
    SquareMatrix system, reach, passOn;
};

// Fails exactly where attributeSupplyOrigins (OriginsFailed) or, after it, attributeFlows
// (FlowsFailed) would, with the same balance allowance.
AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out);
AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out,
                                        AttributionScratch& scratch);
