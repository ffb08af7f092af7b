/*
 * Works out, for each pair of HUBs, a source's share in a sink and the line losses that go with
 * it. Energies are totalled by HUB; one linear system over inflows then gives the upstream shares
 * (reach), and a second over deliveries gives the downstream shares (passOn). Combining the two
 * spreads the edge losses over the sinks. The stages must keep their order, because input is
 * validated early and later stages index with it unchecked. Intermediate values pass through the
 * scratch, whose system matrix is overwritten by the second solve.
 */
#include "engine/hub_attribution.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool validEnergy(double energy) {
    return std::isfinite(energy) && energy >= 0.0;
}

// Zero is refused, and so is anything above 1, which keeps the loss fraction 1 - efficiency from
// going negative.
bool validEfficiency(double efficiency) {
    return std::isfinite(efficiency) && efficiency > 0.0 && efficiency <= 1.0;
}

// Solves A X = diag(1 / T) by Gauss-Jordan with partial pivoting; A has been normalised row by
// row by T. Most HUBs exchange with few others, so rows without an entry in the pivot column
// are skipped. X[j][h] is then what a unit injected at HUB h contributes at HUB j.
bool solveUnitShares(SquareMatrix& A, const std::vector<double>& through, SquareMatrix& X) {
    const std::size_t n = A.n;
    X.reset(n);
    for (std::size_t j = 0; j < n; ++j) {
        // A HUB with nothing passing through uses 1 in place of T. normalise makes the same
        // choice, and the two must agree or the right-hand side would be scaled differently from
        // A.
        X.at(j, j) = 1.0 / (through[j] > 0.0 ? through[j] : 1.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r) {
            if (std::fabs(A.at(r, i)) > std::fabs(A.at(pivot, i))) {
                pivot = r;
            }
        }
        // Written as a negated >= so that a NaN pivot also counts as unsolvable.
        if (!(std::fabs(A.at(pivot, i)) >= 1e-12)) {
            return false;
        }
        if (pivot != i) {
            std::swap_ranges(A.row(pivot), A.row(pivot) + n, A.row(i));
            std::swap_ranges(X.row(pivot), X.row(pivot) + n, X.row(i));
        }
        double* pivotRow = A.row(i);
        double* pivotShares = X.row(i);
        const double p = pivotRow[i];
        if (p != 1.0) {
            // Columns left of i are already zero in the pivot row, so A is updated from i on; X
            // can have entries there and is updated across its full width.
            for (std::size_t c = i; c < n; ++c) {
                pivotRow[c] /= p;
            }
            for (std::size_t c = 0; c < n; ++c) {
                pivotShares[c] /= p;
            }
        }
        // Rows above the pivot are cleared as well, so A ends as the identity and X holds the
        // solution without back substitution.
        for (std::size_t l = 0; l < n; ++l) {
            double* row = A.row(l);
            const double h = row[i];
            if (l == i || h == 0.0) {
                continue;
            }
            for (std::size_t c = i; c < n; ++c) {
                row[c] -= h * pivotRow[c];
            }
            double* shares = X.row(l);
            for (std::size_t c = 0; c < n; ++c) {
                shares[c] -= h * pivotShares[c];
            }
        }
    }
    return true;
}

// The dense solver checks each share, the energy times the unit share; with energies >= 0
// the extremes come from the largest energy of each HUB. Negative rounding residue is
// clamped to 0 as there.
bool checkAndClampShares(SquareMatrix& X, const std::vector<double>& largestEnergy) {
    for (std::size_t r = 0; r < X.n; ++r) {
        double* row = X.row(r);
        for (std::size_t h = 0; h < X.n; ++h) {
            const double value = row[h];
            if (!std::isfinite(value)) {
                return false;
            }
            // A share is a fraction of the whole: 0.04 per kWh with a largest energy of 10 kWh
            // gives 0.4. Where the largest energy is 0 the range test passes, and the value needs
            // only to be finite.
            const double extreme = value * largestEnergy[h];
            if (extreme < -1e-7 || extreme > 1.0 + 1e-7) {
                return false;
            }
            row[h] = std::max(value, 0.0);
        }
    }
    return true;
}

// Expects the flows in A as negative entries, puts T on the diagonal and divides the row by T.
// With 4 kWh arriving from HUB 0 and 10 kWh in total, row 1 becomes -0.4, 1. A HUB with nothing
// passing through gets a plain 1 on the diagonal and stays solvable.
void normalise(SquareMatrix& A, const std::vector<double>& through) {
    for (std::size_t j = 0; j < A.n; ++j) {
        const double T = through[j] > 0.0 ? through[j] : 1.0;
        double* row = A.row(j);
        row[j] += T;
        for (std::size_t c = 0; c < A.n; ++c) {
            row[c] /= T;
        }
    }
}

// Holds references, so passing it by value still fills the caller's vectors.
struct HubTotals {
    std::vector<double>& sum;
    std::vector<double>& largest;
};

template <typename Entry>
bool collectByHub(std::size_t n, const std::vector<Entry>& entries, HubTotals totals) {
    totals.sum.assign(n, 0.0);
    totals.largest.assign(n, 0.0);
    for (const Entry& entry : entries) {
        // The range test protects the indexing just below, and sourcesClose relies on it again.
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
                    double balanceAllowance, AttributionScratch& scratch) {
    std::vector<double>& inflow = scratch.inflow;
    std::vector<double>& outflow = scratch.outflow;
    // Inflow is a HUB's sources plus what arrives after line losses; outflow is its sinks plus
    // what it sends before losses. The two must match at each HUB.
    inflow = sources.sum;
    outflow = sinks.sum;
    SquareMatrix& A = scratch.system;
    SquareMatrix& reach = scratch.reach;
    A.reset(n);
    for (const AttributionEdge& edge : edges) {
        if (edge.from >= n || edge.to >= n || !validEnergy(edge.energy) ||
            !validEfficiency(edge.efficiency)) {
            return false;
        }
        outflow[edge.from] += edge.energy;
        inflow[edge.to] += edge.efficiency * edge.energy;
        A.at(edge.to, edge.from) -= edge.efficiency * edge.energy;
    }
    for (std::size_t j = 0; j < n; ++j) {
        // Sums of finite energies can still overflow, hence the finite tests. For an inflow of
        // 1000 kWh the tolerance is 1e-5 kWh plus the allowance.
        if (!std::isfinite(inflow[j]) || !std::isfinite(outflow[j]) ||
            std::fabs(inflow[j] - outflow[j]) >
                std::max(inflow[j], 1.0) * 1e-8 + balanceAllowance) {
            return false;
        }
    }
    normalise(A, inflow);
    // Example: HUB 0 has 10 kWh of sources and sends 5 kWh at efficiency 0.8 to HUB 1, which has 6
    // kWh of its own. Both inflows are 10, so the diagonal of reach is 0.1 and reach[1][0] is 0.4
    // * 0.1 = 0.04. The 10 kWh of HUB 0 thus make up 0.4 of the energy at HUB 1.
    return solveUnitShares(A, inflow, reach) && checkAndClampShares(reach, sources.largest);
}

// Each source's sink shares and losses must add up to its energy.
bool sourcesClose(std::size_t n, const std::vector<AttributionSource>& sources,
                  const std::vector<AttributionEdge>& edges, const HubTotals& sinks,
                  double balanceAllowance, AttributionScratch& scratch) {
    const SquareMatrix& reach = scratch.reach;
    std::vector<double>& perUnit = scratch.perUnit;
    std::vector<double>& reachSum = scratch.reachSum;
    perUnit.assign(n, 0.0);
    reachSum.assign(n, 0.0);
    for (std::size_t h = 0; h < n; ++h) {
        // With sinks of 5 and 10 kWh in that example, perUnit[0] is 0.1 * 5 + 0.04 * 10, plus 0.1
        // for the 1 kWh lost on the edge. That makes 1, so each kWh of the source is accounted
        // for.
        for (std::size_t j = 0; j < n; ++j) {
            perUnit[h] += reach.at(j, h) * sinks.sum[j];
            reachSum[h] += reach.at(j, h);
        }
        for (const AttributionEdge& edge : edges) {
            perUnit[h] += (1.0 - edge.efficiency) * edge.energy * reach.at(edge.from, h);
        }
    }
    for (const AttributionSource& source : sources) {
        const double closure = source.energy * perUnit[source.hub];
        // The second term passes on the imbalance already accepted per HUB, weighted by the
        // source's share at each of them.
        const double allowed = std::max(source.energy, 1.0) * 1e-7 +
                               source.energy * reachSum[source.hub] * balanceAllowance;
        if (std::fabs(closure - source.energy) > allowed) {
            return false;
        }
    }
    return true;
}

// Mirrors the upstream solve along the flow: passOn[m][j] is the part of the energy at HUB m that
// ends in a sink of HUB j, per kWh of that sink. Edges are indexed without a check, so
// upstreamShares must have accepted them first.
bool downstreamShares(std::size_t n, const std::vector<AttributionEdge>& edges,
                      const HubTotals& sinks, AttributionScratch& scratch) {
    std::vector<double>& through = scratch.through;
    through = sinks.sum;
    SquareMatrix& A = scratch.system;
    SquareMatrix& passOn = scratch.passOn;
    A.reset(n);
    for (const AttributionEdge& edge : edges) {
        const double delivered = edge.energy * edge.efficiency;
        // Deliveries count after losses: with 5 kWh in its own sinks and 4 kWh delivered, HUB 0 of
        // the example has a total of 9.
        through[edge.from] += delivered;
        A.at(edge.from, edge.to) -= delivered;
    }
    normalise(A, through);
    return solveUnitShares(A, through, passOn) && checkAndClampShares(passOn, sinks.largest);
}

// The losses each source leaves on a line must all reach sinks downstream; the largest loss
// share of the line is the hardest case of the dense check.
bool lossesCarried(std::size_t n, const std::vector<AttributionEdge>& edges,
                   const HubTotals& sources, const HubTotals& sinks, AttributionScratch& scratch) {
    const SquareMatrix& reach = scratch.reach;
    const SquareMatrix& passOn = scratch.passOn;
    std::vector<double>& ending = scratch.ending;
    ending.assign(n, 0.0);
    for (std::size_t m = 0; m < n; ++m) {
        for (std::size_t j = 0; j < n; ++j) {
            // ending[m] is the part of the energy at HUB m that finally reaches sinks, 1 when
            // nothing goes missing on the way.
            ending[m] += passOn.at(m, j) * sinks.sum[j];
        }
    }
    for (const AttributionEdge& edge : edges) {
        double share = 0.0;
        for (std::size_t h = 0; h < n; ++h) {
            share = std::max(share, sources.largest[h] * reach.at(edge.from, h));
        }
        const double u = (1.0 - edge.efficiency) * edge.energy * share;
        // The tolerance is relative above 1 kWh of loss and a fixed 1e-8 kWh below it.
        if (std::fabs(u * ending[edge.to] - u) > std::max(u, 1.0) * 1e-8) {
            return false;
        }
    }
    return true;
}

// Splits each edge's loss by source at its start and by sink from its end. In the example, 1 kWh
// lost times reach 0.1 times passOn 0.1 gives carried[0][1] = 0.01, so a 10 kWh source and a 10
// kWh sink together account for the whole 1 kWh.
void carriedLosses(std::size_t n, const std::vector<AttributionEdge>& edges,
                   const SquareMatrix& reach, const SquareMatrix& passOn, SquareMatrix& carried) {
    carried.reset(n);
    for (const AttributionEdge& edge : edges) {
        const double loss = (1.0 - edge.efficiency) * edge.energy;
        if (loss == 0.0) {
            continue;
        }
        const double* onward = passOn.row(edge.to);
        for (std::size_t h = 0; h < n; ++h) {
            const double lost = loss * reach.at(edge.from, h);
            if (lost == 0.0) {
                continue;
            }
            double* row = carried.row(h);
            for (std::size_t j = 0; j < n; ++j) {
                row[j] += lost * onward[j];
            }
        }
    }
}

} // namespace

AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out) {
    AttributionScratch scratch;
    return attributeSupplyByHub(n, sources, edges, sinks, balanceAllowance, out, scratch);
}

AttributionOutcome attributeSupplyByHub(std::size_t n,
                                        const std::vector<AttributionSource>& sources,
                                        const std::vector<AttributionEdge>& edges,
                                        const std::vector<AttributionSink>& sinks,
                                        double balanceAllowance, HubAttribution& out,
                                        AttributionScratch& scratch) {
    const HubTotals sourceTotals{scratch.sourceSum, scratch.sourceLargest};
    const HubTotals sinkTotals{scratch.sinkSum, scratch.sinkLargest};
    // The chain stops at the first failure. Totals come first because the solve starts from them,
    // and sourcesClose needs the finished reach. A network of zero HUBs is reported as
    // OriginsFailed.
    if (n == 0 || !collectByHub(n, sources, sourceTotals) || !collectByHub(n, sinks, sinkTotals) ||
        !upstreamShares(n, sourceTotals, edges, sinkTotals, balanceAllowance, scratch) ||
        !sourcesClose(n, sources, edges, sinkTotals, balanceAllowance, scratch)) {
        return AttributionOutcome::OriginsFailed;
    }
    if (!downstreamShares(n, edges, sinkTotals, scratch) ||
        !lossesCarried(n, edges, sourceTotals, sinkTotals, scratch)) {
        return AttributionOutcome::FlowsFailed;
    }
    // out is written from here on, so a failed call leaves its previous contents as they were.
    out.n = n;
    carriedLosses(n, edges, scratch.reach, scratch.passOn, out.carried);
    // The attribution takes the shares; the scratch keeps the room of the last ones.
    std::swap(out.reach, scratch.reach);
    return AttributionOutcome::Attributed;
}
