/*
 * Proportional sharing is stated here as a linear system with one row per HUB, scaled by the
 * energy passing through that HUB and solved by Gauss-Jordan elimination. attributeSupplyOrigins
 * looks upstream and finds each source's share of the mix at every HUB. attributeFlows looks
 * downstream, finds which sinks the energy at a HUB ends in, and uses that to spread the losses.
 * It takes the result of the first, so both calls need the same edges and sinks in the same order.
 * The two write their output only on success.
 */
#include "engine/supply_attribution.h"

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

// Turns row j into shares of the HUB's throughput: with 10 kWh through it, 4 of them by a line
// from i and 6 from a source, A[j][i] becomes -0.4, A[j][j] 1 and the source's entry in B 0.6. A
// HUB without throughput is divided by 1, which leaves an identity row and shares of 0.
void normaliseRow(ShareMatrix& A, ShareMatrix& B, std::size_t j, double through) {
    const double T = through > 0.0 ? through : 1.0;
    A[j][j] += T;
    for (double& value : A[j]) {
        value /= T;
    }
    for (double& value : B[j]) {
        value /= T;
    }
}

} // namespace

// A is taken by value because the elimination consumes it. B is worked on in place, so after a
// false return it holds partial results.
bool solveSupplyShares(ShareMatrix A, ShareMatrix& B) {
    const std::size_t n = A.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r) {
            if (std::fabs(A[r][i]) > std::fabs(A[pivot][i])) {
                pivot = r;
            }
        }
        // Written as a negated >= so that a NaN pivot fails too.
        if (!(std::fabs(A[pivot][i]) >= 1e-12)) {
            return false;
        }
        std::swap(A[pivot], A[i]);
        std::swap(B[pivot], B[i]);
        const double p = A[i][i];
        for (std::size_t c = i; c < n; ++c) {
            A[i][c] /= p;
        }
        for (double& value : B[i]) {
            value /= p;
        }
        // Clearing the column above and below the pivot makes back substitution unnecessary. A
        // starts at column i because the pivot row is already zero to its left; B has no such
        // zeros and needs its whole row.
        for (std::size_t l = 0; l < n; ++l) {
            if (l == i) {
                continue;
            }
            // Kept in a copy, since the first step of the next loop overwrites A[l][i].
            const double h = A[l][i];
            for (std::size_t c = i; c < n; ++c) {
                A[l][c] -= h * A[i][c];
            }
            for (std::size_t c = 0; c < B[l].size(); ++c) {
                B[l][c] -= h * B[i][c];
            }
        }
    }
    for (auto& row : B) {
        for (double& value : row) {
            // NaN would pass both range comparisons, hence the separate finite test.
            if (!std::isfinite(value) || value < -1e-7 || value > 1.0 + 1e-7) {
                return false;
            }
            value = std::clamp(value, 0.0, 1.0);
        }
    }
    return true;
}

bool attributeSupplyOrigins(std::size_t n, const std::vector<AttributionSource>& sources,
                            const std::vector<AttributionEdge>& edges,
                            const std::vector<AttributionSink>& sinks, SupplyAttribution& out,
                            double balanceAllowance) {
    if (n == 0) {
        return false;
    }
    std::vector<double> inflow(n, 0.0);
    std::vector<double> outflow(n, 0.0);
    ShareMatrix A(n, std::vector<double>(n, 0.0));
    ShareMatrix B(n, std::vector<double>(sources.size(), 0.0));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const AttributionSource& source = sources[i];
        if (source.hub >= n || !validEnergy(source.energy)) {
            return false;
        }
        inflow[source.hub] += source.energy;
        B[source.hub][i] += source.energy;
    }
    for (const AttributionEdge& edge : edges) {
        if (edge.from >= n || edge.to >= n || !validEnergy(edge.energy) ||
            !validEfficiency(edge.efficiency)) {
            return false;
        }
        outflow[edge.from] += edge.energy;
        inflow[edge.to] += edge.efficiency * edge.energy;
        // The sender loses the full energy but only the delivered part joins the receiver's mix:
        // 10 kWh at efficiency 0.9 adds 10 to outflow[from], 9 to inflow[to] and -9 to
        // A[to][from].
        A[edge.to][edge.from] -= edge.efficiency * edge.energy;
    }
    for (const AttributionSink& sink : sinks) {
        if (sink.hub >= n || !validEnergy(sink.energy)) {
            return false;
        }
        outflow[sink.hub] += sink.energy;
    }
    // The shares only add up if each HUB passes on what it receives. Sums of finite energies can
    // still overflow, and infinity minus infinity would slip through the comparison, so both are
    // tested first. The relative part never drops below 1e-8 kWh, and is 2e-6 kWh at an inflow of
    // 200.
    for (std::size_t j = 0; j < n; ++j) {
        if (!std::isfinite(inflow[j]) || !std::isfinite(outflow[j]) ||
            std::fabs(inflow[j] - outflow[j]) >
                std::max(inflow[j], 1.0) * 1e-8 + balanceAllowance) {
            return false;
        }
        normaliseRow(A, B, j, inflow[j]);
    }
    if (!solveSupplyShares(A, B)) {
        return false;
    }
    SupplyAttribution result;
    result.sinkShares.assign(sources.size(), std::vector<double>(sinks.size(), 0.0));
    result.lossShares.assign(sources.size(), std::vector<double>(edges.size(), 0.0));
    // Each source's energy must reappear in its sinks and losses: 10 kWh over a line of efficiency
    // 0.9 gives 9 consumed plus 1 lost. Every HUB may be out of balance by the allowance, and a
    // source carries that error in proportion to its share there, so the allowance is scaled by
    // the sum of its shares.
    for (std::size_t k = 0; k < sources.size(); ++k) {
        double closure = 0.0;
        double reach = 0.0;
        for (std::size_t l = 0; l < sinks.size(); ++l) {
            result.sinkShares[k][l] = B[sinks[l].hub][k] * sinks[l].energy;
            closure += result.sinkShares[k][l];
        }
        for (std::size_t e = 0; e < edges.size(); ++e) {
            result.lossShares[k][e] =
                (1.0 - edges[e].efficiency) * edges[e].energy * B[edges[e].from][k];
            closure += result.lossShares[k][e];
        }
        for (std::size_t j = 0; j < n; ++j) {
            reach += B[j][k];
        }
        if (std::fabs(closure - sources[k].energy) >
            std::max(sources[k].energy, 1.0) * 1e-7 + reach * balanceAllowance) {
            return false;
        }
    }
    out = std::move(result);
    return true;
}

bool attributeFlows(std::size_t n, const std::vector<AttributionEdge>& edges,
                    const std::vector<AttributionSink>& sinks, const SupplyAttribution& origins,
                    ShareMatrix& lossInclusive) {
    if (n == 0) {
        return false;
    }
    std::vector<double> through(n, 0.0);
    ShareMatrix A(n, std::vector<double>(n, 0.0));
    ShareMatrix B(n, std::vector<double>(sinks.size(), 0.0));
    for (const AttributionEdge& edge : edges) {
        if (edge.from >= n || edge.to >= n) {
            return false;
        }
        // Weighted by what arrives, because the losses are added on top afterwards. The indices
        // are the reverse of those in attributeSupplyOrigins: here a HUB's row depends on the HUBs
        // it feeds.
        const double delivered = edge.energy * edge.efficiency;
        through[edge.from] += delivered;
        A[edge.from][edge.to] -= delivered;
    }
    for (std::size_t l = 0; l < sinks.size(); ++l) {
        if (sinks[l].hub >= n) {
            return false;
        }
        through[sinks[l].hub] += sinks[l].energy;
        B[sinks[l].hub][l] += sinks[l].energy;
    }
    for (std::size_t j = 0; j < n; ++j) {
        normaliseRow(A, B, j, through[j]);
    }
    if (!solveSupplyShares(A, B)) {
        return false;
    }
    ShareMatrix result = origins.sinkShares;
    if (result.size() != origins.lossShares.size()) {
        return false;
    }
    for (std::size_t k = 0; k < result.size(); ++k) {
        if (result[k].size() != sinks.size() || origins.lossShares[k].size() != edges.size()) {
            return false;
        }
    }
    for (std::size_t k = 0; k < result.size(); ++k) {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const double u = origins.lossShares[k][e];
            double added = 0.0;
            for (std::size_t l = 0; l < sinks.size(); ++l) {
                // A loss follows the energy that did arrive: 1 kWh lost on a line into a HUB whose
                // sinks take 6 and 3 kWh puts 2/3 on the first and 1/3 on the second.
                const double part = u * B[edges[e].to][l];
                result[k][l] += part;
                added += part;
            }
            // The sink shares at the receiving HUB must sum to 1 for the loss to be placed in
            // full. Where nothing passes through that HUB they are all 0, so a loss above 1e-8 kWh
            // fails the call.
            if (std::fabs(added - u) > std::max(u, 1.0) * 1e-8) {
                return false;
            }
        }
    }
    lossInclusive = std::move(result);
    return true;
}
