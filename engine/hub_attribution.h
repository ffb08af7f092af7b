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

struct HubAttribution {
    std::size_t n = 0;
    // reach[j][h]: share, per kWh a source of HUB h injects, in the energy available at HUB j
    // (the source's share there is its energy times this).
    ShareMatrix reach;
    // carried[h][j]: line losses carried by a sink of HUB j, per kWh of the source (at HUB h)
    // and per kWh of the sink.
    ShareMatrix carried;

    // Per kWh of source and per kWh of sink: the sink share and the loss-inclusive share.
    double sinkFactor(std::size_t sourceHub, std::size_t sinkHub) const {
        return reach[sinkHub][sourceHub];
    }
    double lossInclusiveFactor(std::size_t sourceHub, std::size_t sinkHub) const {
        return reach[sinkHub][sourceHub] + carried[sourceHub][sinkHub];
    }
};

// Fails exactly where attributeSupplyOrigins (OriginsFailed) or, after it, attributeFlows
// (FlowsFailed) would, with the same balance allowance.
AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out);
