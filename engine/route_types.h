#pragma once

// Paths over the inter-HUB lines and the best routes that the searches keep.

#include <cstdint>
#include <vector>

// One step of a path; each hop's `to` is the next hop's `from`.
struct OrxHop {
    std::uint64_t line = 0; // position in the line list
    int from = 0;
    int to = 0;
    int direction = 0; // +1 from the line's HUB A to its HUB B, -1 for B to A

    bool operator==(const OrxHop&) const = default;
};

// The best route of a battery purchase.
struct SupplyRoute {
    bool found = false;
    int source = -1;
    double landedPrice = 0.0; // EUR/kWh
    double distance = 0.0;    // km
    double efficiency = 1.0;
    std::vector<OrxHop> path;

    bool operator==(const SupplyRoute&) const = default;
};

// The best route of the residual routing phase.
struct SinkerRoute {
    bool found = false;
    int origin = -1;             // HUB with the surplus
    int hub = -1;                // HUB of the Sinker
    int sinker = -1;             // position in that HUB's Sinker list
    double distance = 0.0;       // km
    double sourceAmount = 0.0;   // kW taken from the origin's surplus
    double efficiency = 1.0;     // product of the hop efficiencies
    std::vector<int> hubs;       // the origin, then the HUB each hop reaches
    std::vector<int> lines;      // line positions
    std::vector<int> directions; // +1 / -1

    bool operator==(const SinkerRoute&) const = default;
};

// Power (kW) each Sinker has absorbed so far in the interval: [hub][sinker].
using SinkerPowerTable = std::vector<std::vector<double>>;
