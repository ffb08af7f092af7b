#include "results/acquisition_valuation.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

using Row = std::vector<double>;

constexpr double kPivotFloor = 1e-12;
constexpr double kShareFloor = -1e-8; // shares down to this count as 0, below it as invalid
constexpr double kActiveShare = 1e-12;
// Sources and line energies at or below this are curtailment residue, not flow.
constexpr double kNegligibleEnergy = 1e-12;
constexpr std::size_t kIntervalsPerPart = 1024;

bool validHub(int hub, int hubCount) {
    return hub >= 0 && hub < hubCount;
}

bool finiteNonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// Checks the network and sums each HUB's inflow: its own sources plus what its lines deliver.
bool acceptFlowNetwork(int hubCount, const std::vector<AcquisitionSource>& sources,
                       const Row& prices, const std::vector<AcquisitionEdge>& edges, Row& inflow) {
    if (hubCount <= 0 || prices.size() != sources.size()) {
        return false;
    }
    inflow.assign(static_cast<std::size_t>(hubCount), 0.0);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (!validHub(sources[s].hub, hubCount) || !finiteNonNegative(sources[s].energy) ||
            !finiteNonNegative(prices[s])) {
            return false;
        }
        inflow[static_cast<std::size_t>(sources[s].hub)] += sources[s].energy;
    }
    for (const AcquisitionEdge& edge : edges) {
        if (!validHub(edge.from, hubCount) || !validHub(edge.to, hubCount) ||
            !finiteNonNegative(edge.energy) || !std::isfinite(edge.efficiency) ||
            !(edge.efficiency > 0.0 && edge.efficiency <= 1.0)) {
            return false;
        }
        inflow[static_cast<std::size_t>(edge.to)] += edge.efficiency * edge.energy;
    }
    return true;
}

// Books one share of a HUB's inflow; false for a share that is not finite or clearly negative.
bool bookShare(double share, double inflow, double price, double& cost, double& highest) {
    if (!std::isfinite(share) || share < kShareFloor) {
        return false;
    }
    cost += std::max(share, 0.0) * inflow * price;
    if (share > kActiveShare) {
        highest = std::max(highest, price);
    }
    return true;
}

// The sources of one HUB, largest energy first. The share of source s in HUB k is e_s * y with
// y the inverse's entry of (k, source HUB), so its sign is that of y and its size grows with
// e_s: the largest energy decides whether a negative share is out of range, and the sources
// whose share passes the activity floor are a prefix of this order.
struct HubSources {
    std::vector<std::size_t> byEnergy;
    Row highestPrice;         // [i]: the highest price among the first i + 1
    double energyValue = 0.0; // sum of energy * price
};

// The fast solve. HUB t is credited with the source mix of all energy sent to it (losses
// included) while its inflow counts what arrived, so line losses cost the receiving HUB. The
// elimination of A is the same step for step as in the per-source solve, so both take the same
// pivots and find the same systems singular; only the right-hand side differs.
class AcquisitionSolver {
public:
    bool solve(int hubCount, const std::vector<AcquisitionSource>& sources, const Row& prices,
               const std::vector<AcquisitionEdge>& edges, Row& inflow, Row& cost, Row& highest) {
        if (!acceptFlowNetwork(hubCount, sources, prices, edges, inflow)) {
            return false;
        }
        h_ = static_cast<std::size_t>(hubCount);
        cost.assign(h_, 0.0);
        highest.assign(h_, 0.0);
        assemble(inflow, edges);
        if (!eliminate()) {
            return false;
        }
        groupSources(sources, prices);
        for (std::size_t k = 0; k < h_; ++k) {
            double hubCost = 0.0;
            double hubHighest = 0.0;
            for (std::size_t m : hubsWithSources_) {
                const double y = y_[k * h_ + m];
                if (y == 0.0) {
                    continue; // every source at HUB m has a share of exactly 0 in HUB k
                }
                if (!bookHubSources(atHub_[m], sources, y, inflow[k], hubCost, hubHighest)) {
                    return false;
                }
            }
            cost[k] = hubCost;
            highest[k] = hubHighest;
        }
        return true;
    }

private:
    // Books the shares e_s * y of HUB m's sources in one HUB, as bookShare would one by one.
    static bool bookHubSources(const HubSources& group,
                               const std::vector<AcquisitionSource>& sources, double y,
                               double inflow, double& cost, double& highest) {
        const double largest = sources[group.byEnergy.front()].energy * y;
        if (!std::isfinite(largest) || largest < kShareFloor) {
            return false;
        }
        if (y < 0.0) {
            return true; // shares between the floor and 0 count as 0
        }
        cost += y * inflow * group.energyValue;
        std::size_t active = group.byEnergy.size();
        if (!(sources[group.byEnergy.back()].energy * y > kActiveShare)) {
            active = 0;
            while (active < group.byEnergy.size() &&
                   sources[group.byEnergy[active]].energy * y > kActiveShare) {
                ++active;
            }
        }
        if (active > 0) {
            highest = std::max(highest, group.highestPrice[active - 1]);
        }
        return true;
    }

    void assemble(const Row& inflow, const std::vector<AcquisitionEdge>& edges) {
        a_.assign(h_ * h_, 0.0);
        y_.assign(h_ * h_, 0.0);
        for (std::size_t k = 0; k < h_; ++k) {
            a_[k * h_ + k] = inflow[k] > 0.0 ? inflow[k] : 1.0;
            y_[k * h_ + k] = 1.0;
        }
        for (const AcquisitionEdge& edge : edges) {
            a_[static_cast<std::size_t>(edge.to) * h_ + static_cast<std::size_t>(edge.from)] -=
                edge.energy;
        }
    }

    // Gauss-Jordan with partial pivoting on A, carried along on the identity Y. Rows whose
    // multiplier is exactly 0 are left alone: subtracting 0 times a finite row changes nothing.
    bool eliminate() {
        for (std::size_t j = 0; j < h_; ++j) {
            std::size_t pivotRow = j;
            double largest = std::fabs(a_[j * h_ + j]);
            for (std::size_t r = j + 1; r < h_; ++r) {
                if (std::fabs(a_[r * h_ + j]) > largest) {
                    largest = std::fabs(a_[r * h_ + j]);
                    pivotRow = r;
                }
            }
            if (largest < kPivotFloor) {
                return false;
            }
            if (pivotRow != j) {
                std::swap_ranges(a_.begin() + static_cast<std::ptrdiff_t>(j * h_),
                                 a_.begin() + static_cast<std::ptrdiff_t>((j + 1) * h_),
                                 a_.begin() + static_cast<std::ptrdiff_t>(pivotRow * h_));
                std::swap_ranges(y_.begin() + static_cast<std::ptrdiff_t>(j * h_),
                                 y_.begin() + static_cast<std::ptrdiff_t>((j + 1) * h_),
                                 y_.begin() + static_cast<std::ptrdiff_t>(pivotRow * h_));
            }
            double* aj = &a_[j * h_];
            double* yj = &y_[j * h_];
            const double pivot = aj[j];
            for (std::size_t c = j; c < h_; ++c) {
                aj[c] /= pivot;
            }
            for (std::size_t c = 0; c < h_; ++c) {
                yj[c] /= pivot;
            }
            for (std::size_t l = 0; l < h_; ++l) {
                double* al = &a_[l * h_];
                const double v = al[j];
                if (l == j || v == 0.0) {
                    continue;
                }
                double* yl = &y_[l * h_];
                for (std::size_t c = j; c < h_; ++c) {
                    al[c] -= v * aj[c];
                }
                for (std::size_t c = 0; c < h_; ++c) {
                    yl[c] -= v * yj[c];
                }
            }
        }
        return true;
    }

    void groupSources(const std::vector<AcquisitionSource>& sources, const Row& prices) {
        atHub_.resize(h_);
        for (HubSources& group : atHub_) {
            group.byEnergy.clear();
            group.highestPrice.clear();
            group.energyValue = 0.0;
        }
        hubsWithSources_.clear();
        for (std::size_t s = 0; s < sources.size(); ++s) {
            HubSources& group = atHub_[static_cast<std::size_t>(sources[s].hub)];
            if (group.byEnergy.empty()) {
                hubsWithSources_.push_back(static_cast<std::size_t>(sources[s].hub));
            }
            group.byEnergy.push_back(s);
            group.energyValue += sources[s].energy * prices[s];
        }
        for (std::size_t m : hubsWithSources_) {
            HubSources& group = atHub_[m];
            std::stable_sort(group.byEnergy.begin(), group.byEnergy.end(),
                             [&sources](std::size_t a, std::size_t b) {
                                 return sources[a].energy > sources[b].energy;
                             });
            double price = 0.0;
            for (std::size_t s : group.byEnergy) {
                price = std::max(price, prices[s]);
                group.highestPrice.push_back(price);
            }
        }
    }

    std::size_t h_ = 0;
    Row a_; // H x H, row-major
    Row y_; // H x H: A's inverse once eliminated
    std::vector<HubSources> atHub_;
    std::vector<std::size_t> hubsWithSources_;
};

// An entity entry that can be a source, with its price resolved before the interval loop.
struct SourceEntry {
    const EntityTrace* trace = nullptr;
    double tariff = 0.0;
    const Row* batteryRevenue = nullptr; // set for a B_Storage matched to its battery
    const Row* batteryEnergy = nullptr;

    double priceAt(std::size_t j) const {
        if (batteryRevenue == nullptr) {
            return tariff;
        }
        const double energy = valueOrZero(*batteryEnergy, j);
        return energy > 1e-12 ? valueOrZero(*batteryRevenue, j) / energy : 0.0;
    }
};

const Row& batteryRow(const BatterySeriesTable& table, std::size_t h, std::size_t b) {
    static const Row none;
    return h < table.size() && b < table[h].size() ? table[h][b] : none;
}

std::vector<SourceEntry> sourceEntries() {
    std::vector<SourceEntry> entries;
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind != EntityKinds::Provider && trace.kind != EntityKinds::BStorage &&
            trace.kind != EntityKinds::ExternalProvider) {
            continue;
        }
        SourceEntry entry;
        entry.trace = &trace;
        entry.tariff = trace.tariff;
        if (trace.kind == EntityKinds::BStorage && trace.hub >= 0 &&
            static_cast<std::size_t>(trace.hub) < g_hubs.size()) {
            const auto h = static_cast<std::size_t>(trace.hub);
            const std::vector<ResourceRecord>& batteries = g_hubs[h].bStorage;
            for (std::size_t b = 0; b < batteries.size(); ++b) {
                if (batteries[b].id == trace.name) {
                    entry.batteryRevenue = &batteryRow(g_batteryDischargeRevenue, h, b);
                    entry.batteryEnergy = &batteryRow(g_batteryDischargedEnergy, h, b);
                    break;
                }
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

struct FlowNetwork {
    std::vector<AcquisitionSource> sources;
    Row prices;
    std::vector<AcquisitionEdge> edges;
};

void buildFlowNetwork(const std::vector<SourceEntry>& entries, std::size_t j, double length,
                      FlowNetwork& network) {
    network.sources.clear();
    network.prices.clear();
    network.edges.clear();
    for (const SourceEntry& entry : entries) {
        const Row& power = entry.trace->power;
        if (j >= power.size() || !(power[j] > 0.0)) {
            continue;
        }
        const double energy = power[j] * length;
        if (energy <= kNegligibleEnergy) {
            continue;
        }
        network.sources.push_back({entry.trace->hub, energy});
        network.prices.push_back(entry.priceAt(j));
    }
    const IntervalRecord& interval = g_intervals[j];
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        const double forward = valueOrZero(interval.sentAB, l);
        if (forward > 0.0 && forward * length > kNegligibleEnergy) {
            network.edges.push_back({line.hubA, line.hubB, forward * length, line.efficiencyAB});
        }
        const double reverse = valueOrZero(interval.sentBA, l);
        if (reverse > 0.0 && reverse * length > kNegligibleEnergy) {
            network.edges.push_back({line.hubB, line.hubA, reverse * length, line.efficiencyBA});
        }
    }
}

// The four valuation series of every HUB, filled interval by interval.
struct ValuationRows {
    std::vector<Row> average, highest, change, cumulative;

    // A hundred megabytes at the largest run: zeroed side by side.
    ValuationRows(std::size_t hubs, std::size_t n)
        : average(hubs), highest(hubs), change(hubs), cumulative(hubs) {
        std::vector<Row>* const lists[] = {&average, &highest, &change, &cumulative};
        runPartsSideBySide(4 * hubs, workerThreadCount(),
                           [&](std::size_t i) { (*lists[i % 4])[i / 4].assign(n, 0.0); });
    }
};

} // namespace

bool solveAcquisitionShares(int hubCount, const std::vector<AcquisitionSource>& sources,
                            const std::vector<double>& prices,
                            const std::vector<AcquisitionEdge>& edges, std::vector<double>& inflow,
                            std::vector<double>& cost, std::vector<double>& highestTariff) {
    AcquisitionSolver solver;
    return solver.solve(hubCount, sources, prices, edges, inflow, cost, highestTariff);
}

bool solveAcquisitionSharesPerSource(int hubCount, const std::vector<AcquisitionSource>& sources,
                                     const std::vector<double>& prices,
                                     const std::vector<AcquisitionEdge>& edges,
                                     std::vector<double>& inflow, std::vector<double>& cost,
                                     std::vector<double>& highestTariff) {
    if (!acceptFlowNetwork(hubCount, sources, prices, edges, inflow)) {
        return false;
    }
    const auto h = static_cast<std::size_t>(hubCount);
    const std::size_t s = sources.size();
    cost.assign(h, 0.0);
    highestTariff.assign(h, 0.0);
    std::vector<Row> a(h, Row(h, 0.0));
    std::vector<Row> b(h, Row(s, 0.0));
    for (std::size_t i = 0; i < s; ++i) {
        b[static_cast<std::size_t>(sources[i].hub)][i] += sources[i].energy;
    }
    for (std::size_t k = 0; k < h; ++k) {
        a[k][k] = inflow[k] > 0.0 ? inflow[k] : 1.0;
    }
    for (const AcquisitionEdge& edge : edges) {
        a[static_cast<std::size_t>(edge.to)][static_cast<std::size_t>(edge.from)] -= edge.energy;
    }
    for (std::size_t j = 0; j < h; ++j) {
        std::size_t pivotRow = j;
        for (std::size_t r = j + 1; r < h; ++r) {
            if (std::fabs(a[r][j]) > std::fabs(a[pivotRow][j])) {
                pivotRow = r;
            }
        }
        if (std::fabs(a[pivotRow][j]) < kPivotFloor) {
            return false;
        }
        std::swap(a[j], a[pivotRow]);
        std::swap(b[j], b[pivotRow]);
        const double pivot = a[j][j];
        for (std::size_t c = j; c < h; ++c) {
            a[j][c] /= pivot;
        }
        for (double& value : b[j]) {
            value /= pivot;
        }
        for (std::size_t l = 0; l < h; ++l) {
            if (l == j) {
                continue;
            }
            const double v = a[l][j];
            for (std::size_t c = j; c < h; ++c) {
                a[l][c] -= v * a[j][c];
            }
            for (std::size_t c = 0; c < s; ++c) {
                b[l][c] -= v * b[j][c];
            }
        }
    }
    for (std::size_t k = 0; k < h; ++k) {
        for (std::size_t i = 0; i < s; ++i) {
            if (!bookShare(b[k][i], inflow[k], prices[i], cost[k], highestTariff[k])) {
                return false;
            }
        }
    }
    return true;
}

namespace {

bool deriveAcquisitionValuation() {
    const std::size_t hubs = g_hubs.size();
    const std::size_t n = g_intervals.size();
    const Row lengths = intervalLengths();
    const std::vector<SourceEntry> entries = sourceEntries();
    ValuationRows rows(hubs, n);
    // Each interval's system stands on its own: they are solved side by side, each interval's
    // cost kept in the cumulative row until the running sums are taken in interval order.
    std::vector<char> failed(parallelPartCount(n, kIntervalsPerPart), 0);
    inParallelParts(
        n, kIntervalsPerPart, [&](std::size_t part, std::size_t begin, std::size_t end) {
            AcquisitionSolver solver;
            FlowNetwork network;
            Row inflow, cost, highest;
            for (std::size_t j = begin; j < end; ++j) {
                buildFlowNetwork(entries, j, lengths[j], network);
                if (!solver.solve(static_cast<int>(hubs), network.sources, network.prices,
                                  network.edges, inflow, cost, highest)) {
                    failed[part] = 1;
                    return;
                }
                for (std::size_t k = 0; k < hubs; ++k) {
                    rows.average[k][j] = inflow[k] > 1e-12 ? cost[k] / inflow[k] : 0.0;
                    rows.highest[k][j] = highest[k];
                    rows.cumulative[k][j] = cost[k];
                }
            }
        });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        notifyUser("HUB acquisition valuation failed: singular or invalid flow network.");
        g_acquisitionValuationSeries.clear();
        return false;
    }
    for (std::size_t k = 0; k < hubs; ++k) {
        double cumulative = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            rows.change[k][j] = j == 0 ? 0.0 : rows.highest[k][j] - rows.highest[k][j - 1];
            cumulative += rows.cumulative[k][j];
            rows.cumulative[k][j] = cumulative;
        }
    }
    ResultStore& store = resultStore();
    std::vector<SeriesRecord> series;
    for (std::size_t k = 0; k < hubs; ++k) {
        const int hub = static_cast<int>(k);
        registerValuationSeries(series, hub, "Weighted average acquisition cost [EUR/kWh]",
                                store.keep(std::move(rows.average[k])));
        registerValuationSeries(series, hub,
                                "Highest active supply tariff - NOT true marginal cost [EUR/kWh]",
                                store.keep(std::move(rows.highest[k])));
        registerValuationSeries(series, hub,
                                "Change in highest active tariff [EUR/kWh per interval]",
                                store.keep(std::move(rows.change[k])));
        registerValuationSeries(series, hub, "Cumulative gross acquisition cost [EUR]",
                                store.keep(std::move(rows.cumulative[k])));
    }
    g_acquisitionValuationSeries = std::move(series);
    return true;
}

} // namespace

bool computeAcquisitionValuation() {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before requesting HUB economics graphs.");
        return false;
    }
    return keptBuild("acquisition valuation", deriveAcquisitionValuation);
}
