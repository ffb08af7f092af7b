#pragma once

// The acquisition valuation: what the energy that reached each HUB cost at its origin. Energy
// enters at priced sources and travels over the inter-HUB lines carrying the source mix of the
// HUB that sent it; one linear system per interval gives each HUB's share of every source.

#include <vector>

// A source of one interval: where the energy enters and how much (kWh).
struct AcquisitionSource {
    int hub = 0;
    double energy = 0.0;
};

// The energy one line carried in one direction in one interval.
struct AcquisitionEdge {
    int from = 0;
    int to = 0;
    double energy = 0.0; // kWh sent
    double efficiency = 1.0;
};

// One interval's solve: per HUB the inflow (kWh), its acquisition cost (EUR) and the highest
// tariff among the sources that reach it. False for invalid input or a singular system.
// Every source's right-hand side is a multiple of its HUB's identity column, so the system is
// solved once for the HUB identity columns and expanded to the sources.
bool solveAcquisitionShares(int hubCount, const std::vector<AcquisitionSource>& sources,
                            const std::vector<double>& prices,
                            const std::vector<AcquisitionEdge>& edges, std::vector<double>& inflow,
                            std::vector<double>& cost, std::vector<double>& highestTariff);

// The same solve carried through with one right-hand side per source. Slower; kept as the
// reference the solve above is checked against.
bool solveAcquisitionSharesPerSource(int hubCount, const std::vector<AcquisitionSource>& sources,
                                     const std::vector<double>& prices,
                                     const std::vector<AcquisitionEdge>& edges,
                                     std::vector<double>& inflow, std::vector<double>& cost,
                                     std::vector<double>& highestTariff);

// Fills g_acquisitionValuationSeries, four series per HUB, once per run; emptied when an
// interval's flow network cannot be solved. A later request tells the same messages again.
bool computeAcquisitionValuation();
