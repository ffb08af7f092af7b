#include "engine/hub_attribution.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool validEnergy(double energy) {
    return std::isfinite(energy) && energy >= 0.0;
}

bool validEfficiency(double efficiency) {
    return std::isfinite(efficiency) && efficiency > 0.0 && efficiency <= 1.0;
}

// Solves A X = diag(1 / T) by Gauss-Jordan with partial pivoting; A has been normalised row by
// row by T. Most HUBs exchange with few others, so rows without an entry in the pivot column
// are skipped. X[j][h] is then what a unit injected at HUB h contributes at HUB j.
bool solveUnitShares(ShareMatrix& A, const std::vector<double>& through, ShareMatrix& X) {
    const std::size_t n = A.size();
    X.assign(n, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < n; ++j) {
        X[j][j] = 1.0 / (through[j] > 0.0 ? through[j] : 1.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r) {
            if (std::fabs(A[r][i]) > std::fabs(A[pivot][i])) {
                pivot = r;
            }
        }
        if (!(std::fabs(A[pivot][i]) >= 1e-12)) {
            return false;
        }
        std::swap(A[pivot], A[i]);
        std::swap(X[pivot], X[i]);
        const double p = A[i][i];
        if (p != 1.0) {
            for (std::size_t c = i; c < n; ++c) {
                A[i][c] /= p;
            }
            for (double& value : X[i]) {
                value /= p;
            }
        }
        for (std::size_t l = 0; l < n; ++l) {
            const double h = A[l][i];
            if (l == i || h == 0.0) {
                continue;
            }
            for (std::size_t c = i; c < n; ++c) {
                A[l][c] -= h * A[i][c];
            }
            for (std::size_t c = 0; c < n; ++c) {
                X[l][c] -= h * X[i][c];
            }
        }
    }
    return true;
}

// The dense solver checks each share, the energy times the unit share; with energies >= 0
// the extremes come from the largest energy of each HUB. Negative rounding residue is
// clamped to 0 as there.
bool checkAndClampShares(ShareMatrix& X, const std::vector<double>& largestEnergy) {
    for (auto& row : X) {
        for (std::size_t h = 0; h < row.size(); ++h) {
            const double value = row[h];
            if (!std::isfinite(value)) {
                return false;
            }
            const double extreme = value * largestEnergy[h];
            if (extreme < -1e-7 || extreme > 1.0 + 1e-7) {
                return false;
            }
            row[h] = std::max(value, 0.0);
        }
    }
    return true;
}

void normalise(ShareMatrix& A, const std::vector<double>& through) {
    for (std::size_t j = 0; j < A.size(); ++j) {
        const double T = through[j] > 0.0 ? through[j] : 1.0;
        A[j][j] += T;
        for (double& value : A[j]) {
            value /= T;
        }
    }
}

struct HubTotals {
    std::vector<double> sum;
    std::vector<double> largest;
};

template <typename Entry>
bool collectByHub(std::size_t n, const std::vector<Entry>& entries, HubTotals& totals) {
    totals.sum.assign(n, 0.0);
    totals.largest.assign(n, 0.0);
    for (const Entry& entry : entries) {
        if (entry.hub >= n || !validEnergy(entry.energy)) {
            return false;
        }
        totals.sum[entry.hub] += entry.energy;
        totals.largest[entry.hub] = std::max(totals.largest[entry.hub], entry.energy);
    }
    return true;
}

bool upstreamShares(std::size_t n, const HubTotals& sources,
                    const std::vector<AttributionEdge>& edges, const HubTotals& sinks,
                    double balanceAllowance, ShareMatrix& reach) {
    std::vector<double> inflow = sources.sum;
    std::vector<double> outflow = sinks.sum;
    ShareMatrix A(n, std::vector<double>(n, 0.0));
    for (const AttributionEdge& edge : edges) {
        if (edge.from >= n || edge.to >= n || !validEnergy(edge.energy) ||
            !validEfficiency(edge.efficiency)) {
            return false;
        }
        outflow[edge.from] += edge.energy;
        inflow[edge.to] += edge.efficiency * edge.energy;
        A[edge.to][edge.from] -= edge.efficiency * edge.energy;
    }
    for (std::size_t j = 0; j < n; ++j) {
        if (!std::isfinite(inflow[j]) || !std::isfinite(outflow[j]) ||
            std::fabs(inflow[j] - outflow[j]) >
                std::max(inflow[j], 1.0) * 1e-8 + balanceAllowance) {
            return false;
        }
    }
    normalise(A, inflow);
    return solveUnitShares(A, inflow, reach) && checkAndClampShares(reach, sources.largest);
}

// Each source's sink shares and losses must add up to its energy.
bool sourcesClose(std::size_t n, const std::vector<AttributionSource>& sources,
                  const std::vector<AttributionEdge>& edges, const HubTotals& sinks,
                  double balanceAllowance, const ShareMatrix& reach) {
    std::vector<double> perUnit(n, 0.0);
    std::vector<double> reachSum(n, 0.0);
    for (std::size_t h = 0; h < n; ++h) {
        for (std::size_t j = 0; j < n; ++j) {
            perUnit[h] += reach[j][h] * sinks.sum[j];
            reachSum[h] += reach[j][h];
        }
        for (const AttributionEdge& edge : edges) {
            perUnit[h] += (1.0 - edge.efficiency) * edge.energy * reach[edge.from][h];
        }
    }
    for (const AttributionSource& source : sources) {
        const double closure = source.energy * perUnit[source.hub];
        const double allowed = std::max(source.energy, 1.0) * 1e-7 +
                               source.energy * reachSum[source.hub] * balanceAllowance;
        if (std::fabs(closure - source.energy) > allowed) {
            return false;
        }
    }
    return true;
}

bool downstreamShares(std::size_t n, const std::vector<AttributionEdge>& edges,
                      const HubTotals& sinks, ShareMatrix& passOn) {
    std::vector<double> through = sinks.sum;
    ShareMatrix A(n, std::vector<double>(n, 0.0));
    for (const AttributionEdge& edge : edges) {
        const double delivered = edge.energy * edge.efficiency;
        through[edge.from] += delivered;
        A[edge.from][edge.to] -= delivered;
    }
    normalise(A, through);
    return solveUnitShares(A, through, passOn) && checkAndClampShares(passOn, sinks.largest);
}

// The losses each source leaves on a line must all reach sinks downstream; the largest loss
// share of the line is the hardest case of the dense check.
bool lossesCarried(std::size_t n, const std::vector<AttributionEdge>& edges,
                   const HubTotals& sources, const HubTotals& sinks, const ShareMatrix& reach,
                   const ShareMatrix& passOn) {
    std::vector<double> ending(n, 0.0);
    for (std::size_t m = 0; m < n; ++m) {
        for (std::size_t j = 0; j < n; ++j) {
            ending[m] += passOn[m][j] * sinks.sum[j];
        }
    }
    for (const AttributionEdge& edge : edges) {
        double share = 0.0;
        for (std::size_t h = 0; h < n; ++h) {
            share = std::max(share, sources.largest[h] * reach[edge.from][h]);
        }
        const double u = (1.0 - edge.efficiency) * edge.energy * share;
        if (std::fabs(u * ending[edge.to] - u) > std::max(u, 1.0) * 1e-8) {
            return false;
        }
    }
    return true;
}

ShareMatrix carriedLosses(std::size_t n, const std::vector<AttributionEdge>& edges,
                          const ShareMatrix& reach, const ShareMatrix& passOn) {
    ShareMatrix carried(n, std::vector<double>(n, 0.0));
    for (const AttributionEdge& edge : edges) {
        const double loss = (1.0 - edge.efficiency) * edge.energy;
        if (loss == 0.0) {
            continue;
        }
        const std::vector<double>& onward = passOn[edge.to];
        for (std::size_t h = 0; h < n; ++h) {
            const double lost = loss * reach[edge.from][h];
            if (lost == 0.0) {
                continue;
            }
            for (std::size_t j = 0; j < n; ++j) {
                carried[h][j] += lost * onward[j];
            }
        }
    }
    return carried;
}

} // namespace

AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out) {
    HubTotals sourceTotals;
    HubTotals sinkTotals;
    ShareMatrix reach;
    if (n == 0 || !collectByHub(n, sources, sourceTotals) || !collectByHub(n, sinks, sinkTotals) ||
        !upstreamShares(n, sourceTotals, edges, sinkTotals, balanceAllowance, reach) ||
        !sourcesClose(n, sources, edges, sinkTotals, balanceAllowance, reach)) {
        return AttributionOutcome::OriginsFailed;
    }
    ShareMatrix passOn;
    if (!downstreamShares(n, edges, sinkTotals, passOn) ||
        !lossesCarried(n, edges, sourceTotals, sinkTotals, reach, passOn)) {
        return AttributionOutcome::FlowsFailed;
    }
    out.n = n;
    out.carried = carriedLosses(n, edges, reach, passOn);
    out.reach = std::move(reach);
    return AttributionOutcome::Attributed;
}
