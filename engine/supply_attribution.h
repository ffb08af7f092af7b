#pragma once

// Tracing every kWh consumed or stored in an interval back to the sources that supplied it,
// line losses included, by proportional sharing over the HUB network. These are the dense
// forms, one column per source or sink; the run uses the factorised form of
// engine/hub_attribution.h, which gives the same shares.

#include <cstdint>
#include <vector>

struct AttributionSource {
    std::uint64_t hub = 0;
    double energy = 0.0; // kWh
};

struct AttributionSink {
    std::uint64_t hub = 0;
    double energy = 0.0; // kWh
};

struct AttributionEdge {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    double energy = 0.0;     // kWh entering the line at `from`
    double efficiency = 1.0; // share arriving at `to`
};

using ShareMatrix = std::vector<std::vector<double>>;

struct SupplyAttribution {
    ShareMatrix sinkShares; // [source][sink] kWh
    ShareMatrix lossShares; // [source][edge] kWh
};

// `balanceAllowance` (kWh) is how far a HUB's inflow and outflow may differ beyond the relative
// tolerance: the dispatch accepts up to 1e-7 kW of unserved demand or unabsorbed surplus, which
// the attribution must not turn into a failure. The closure of each source allows the same.
bool attributeSupplyOrigins(std::size_t n, const std::vector<AttributionSource>& sources,
                            const std::vector<AttributionEdge>& edges,
                            const std::vector<AttributionSink>& sinks, SupplyAttribution& out,
                            double balanceAllowance = 0.0);

// Moves each source's line losses onto the sinks downstream of the lossy line: the result is
// the loss-inclusive share of each source in each sink.
bool attributeFlows(std::size_t n, const std::vector<AttributionEdge>& edges,
                    const std::vector<AttributionSink>& sinks, const SupplyAttribution& origins,
                    ShareMatrix& lossInclusive);

// Gauss-Jordan with partial pivoting: B (n x m) becomes X with A X = B. False on a pivot below
// 1e-12 or a value outside [-1e-7, 1 + 1e-7]; values are clamped to [0, 1].
bool solveSupplyShares(ShareMatrix A, ShareMatrix& B);
