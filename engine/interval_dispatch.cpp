/*
 * Carries one interval through its supply phases, with IntervalState holding each HUB's open need
 * and spare surplus and RunState holding batteries and recordings. checkConsumerLinks must succeed
 * first, because supplyInsideHubs turns its demands into the opening need and surplus. External
 * supply and local discharge then lower the need, and the exchange covers what it can of the rest
 * from other HUBs. Charging draws on remaining surplus, and closeHubs gives local Sinkers what is
 * left before adding totals. The early phases assign recorded powers and the exchange adds to
 * them, so swapping them would lose power already booked.
 */
#include "engine/interval_dispatch.h"

#include "engine/configuration_state.h"
#include "engine/critical_stops.h"
#include "engine/derating.h"
#include "engine/event_log.h"
#include "engine/inter_hub_routing.h"
#include "engine/line_availability.h"
#include "engine/number_format.h"
#include "engine/performance_events.h"
#include "engine/profiles.h"
#include "engine/quoted_text.h"
#include "engine/recorded_results.h"
#include "engine/route_search.h"
#include "engine/supply_price.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Bounds the purchases for one battery; on reaching it, the battery keeps what it has bought so
// far.
constexpr int kMaxChargingPasses = 100000;

int networkHubs() {
    return static_cast<int>(g_hubs.size());
}

// The route searches of one phase share a graph of the line state until a booking changes
// which steps it offers.
class TransferGraph {
public:
    // Keeps a reference, so the line state must outlive this object and later searches see its
    // current bookings.
    explicit TransferGraph(const LineFlowState& lines) : lines_(lines) {}

    const RouteGraph& graph() {
        // Built on first use, and again after linesBooked has dropped it, so a phase that never
        // searches pays nothing.
        if (!graph_) {
            graph_.emplace(lines_, RoutePurpose::Transfer);
        }
        return *graph_;
    }
    // After a booking along `path`: what was found on the graph stays valid unless a step of
    // the booked lines closed (the graph drops it) or opened (the graph is built again).
    void linesBooked(const std::vector<OrxHop>& path) {
        // Without a graph there is nothing to correct: the next graph() call reads the booked
        // state anyway.
        if (!graph_) {
            return;
        }
        bool changed = false;
        for (const OrxHop& hop : path) {
            switch (graph_->refreshLine(lines_, static_cast<std::size_t>(hop.line))) {
            case RouteGraph::Refresh::Unchanged:
                break;
            case RouteGraph::Refresh::Closed:
                changed = true;
                break;
            case RouteGraph::Refresh::Opened:
                // An opened step may offer a better path than those already found, so both the
                // graph and the results kept under the old version are given up. Lines after this
                // one need no refresh.
                graph_.reset();
                ++version_;
                return;
            }
        }
        if (changed) {
            ++version_;
        }
    }
    // Holders of earlier results compare this number with the one they stored; a difference means
    // they must search again.
    unsigned long version() const { return version_; }

private:
    const LineFlowState& lines_;
    std::optional<RouteGraph> graph_;
    unsigned long version_ = 0;
};

// Fewest-hop paths from every source HUB to one target, kept while the lines stay as they are.
class HopPaths {
public:
    HopPaths(TransferGraph& graph, int target)
        : graph_(graph), target_(target), paths_(g_hubs.size()), version_(g_hubs.size(), 0),
          known_(g_hubs.size(), 0) {}

    // The path, or nullptr when there is none.
    const std::vector<OrxHop>* from(int source) {
        const auto s = static_cast<std::size_t>(source);
        // The known_ test is needed because stored versions and the graph's version both start at
        // 0, so a source that was never searched would otherwise look up to date. A failed search
        // is remembered too and is not repeated until the version moves.
        if (!known_[s] || version_[s] != graph_.version()) {
            const bool found = findHopPath(graph_.graph(), source, target_, paths_[s]);
            known_[s] = found ? 1 : 2;
            version_[s] = graph_.version();
        }
        return known_[s] == 1 ? &paths_[s] : nullptr;
    }

private:
    TransferGraph& graph_;
    int target_;
    std::vector<std::vector<OrxHop>> paths_;
    std::vector<unsigned long> version_;
    std::vector<char> known_; // 0 unknown, 1 path, 2 none
};

// The same product that transferAlongPath applies, so dividing the delivered power by it gives
// back what left the source. An empty path yields 1.
double pathEfficiency(const std::vector<OrxHop>& path) {
    double product = 1.0;
    for (const OrxHop& hop : path) {
        product *= lineEfficiency(g_lines[static_cast<std::size_t>(hop.line)], hop.direction);
    }
    return product;
}

double externalAvailability(const IntervalState& work, RunState& run, int s) {
    const ExternalProviderRecord& external = g_externalProviders[s];
    // A provider fixed at pmax has no extra power to offer here: its whole output was taken in
    // supplyFromExternalProviders, and the unused part already sits in the HUB's surplus.
    if (!external.enabled || external.fixedAtPmax || run.entries.external[s] < 0) {
        return 0.0;
    }
    const double offer =
        std::min(external.lineCapacity,
                 performanceFactor(s, EntityKinds::ExternalProvider, 0, work.t) * external.pmax);
    // Power already drawn in this interval counts against the offer. With a line capacity of 80, a
    // pmax of 100 at factor 1 and 30 already recorded, 50 kW remain.
    return std::max(offer - run.recording.power(static_cast<std::size_t>(run.entries.external[s])),
                    0.0);
}

// The first battery of the HUB that can still send power, and how much.
int firstSendingBattery(RunState& run, const IntervalState& work, int s, double& available) {
    const double dt = work.dt;
    const auto& batteries = g_hubs[s].bStorage;
    for (std::size_t b = 0; b < batteries.size(); ++b) {
        const ResourceRecord& battery = batteries[b];
        const double eta = battery.linkEfficiency;
        if (!(battery.capacity > 0.0 && eta > 0.0 && dt > 0.0)) {
            continue;
        }
        const double stored = run.batteries.stored[s][b];
        // Both limits are expressed behind the battery's link. With 50 kWh stored, a minimum of
        // 10, efficiency 0.9 and dt 0.5 h, the store allows 40 * 0.9 / 0.5 = 72 kW.
        const double fromStore = std::max(stored - minimumStored(battery), 0.0) * eta / dt;
        const double perf =
            std::max(performanceFactor(s, EntityKinds::BStorage, static_cast<int>(b), work.t), 0.0);
        // Energy discharged earlier in the interval uses up part of the link and power limit. If
        // the smaller of the two is 60 kW, that leaves 54 behind the link; 10 kWh already
        // discharged over 0.5 h takes 20, so 34 kW remain.
        const double fromLink =
            std::max(std::min(battery.linkCapacity, perf * battery.power) * eta -
                         run.recording.dischargedEnergy(s, b) / dt,
                     0.0);
        const double a = std::min(fromStore, fromLink);
        // The search stops here, so `available` is the power of this one battery and not a sum
        // over the HUB. It is left untouched when -1 is returned.
        if (a > 1e-9) {
            available = a;
            return static_cast<int>(b);
        }
    }
    return -1;
}

// `q` is the power leaving the source HUB, before line losses. `kind` is 0 for surplus, 1 for the
// external provider and 2 for a battery; `battery` is used only for the last.
void takeFromSource(RunState& run, IntervalState& work, int kind, int s, int battery, double q) {
    const double dt = work.dt;
    if (kind == 0) {
        work.surplus[s] = std::max(work.surplus[s] - q, 0.0);
    } else if (kind == 1) {
        g_hubTotals[s].externalEnergy += q * dt;
        g_hubTotals[s].externalCost += q * dt * g_externalProviders[s].tariff;
        // Added to, not assigned, because the provider may already have served its own HUB or
        // another target in this interval.
        run.recording.power(static_cast<std::size_t>(run.entries.external[s])) += q;
    } else {
        bookBatteryDischarge(run.batteries, run.recording, static_cast<std::size_t>(s),
                             static_cast<std::size_t>(battery), q, dt);
        run.recording.power(run.entries.batteries[s][battery]) += q;
    }
}

// One source of one kind tries to cover the target's need over its fewest-hop path.
void supplyOverPath(RunState& run, IntervalState& work, TransferGraph& graph, HopPaths& paths,
                    int z, int hops, int kind, int s) {
    double available = 0.0;
    int battery = -1;
    if (kind == 0) {
        available = std::max(work.surplus[s], 0.0);
    } else if (kind == 1) {
        available = externalAvailability(work, run, s);
    } else {
        battery = firstSendingBattery(run, work, s, available);
        if (battery < 0) {
            return;
        }
    }
    // Availability is tested before the path, so a source with nothing to give costs no route
    // search.
    if (available <= 1e-9) {
        return;
    }
    const std::vector<OrxHop>* path = paths.from(s);
    // Only paths of exactly `hops` steps are used in this round. If a closed line lengthens a
    // source's path, the source gets its turn in a later round.
    if (path == nullptr || static_cast<int>(path->size()) != hops) {
        return;
    }
    const double delivered =
        transferAlongPath(work.lines, *path, available, work.need[z], work.dt, g_hubTotals);
    // Comes before the 1e-9 test because even a tiny transfer has been booked on the lines. `path`
    // stays readable afterwards: a new version makes it stale, but only the next from() call
    // overwrites it.
    if (delivered > 0.0) {
        graph.linesBooked(*path);
    }
    if (delivered <= 1e-9) {
        return;
    }
    work.need[z] = std::max(work.need[z] - delivered, 0.0);
    takeFromSource(run, work, kind, s, battery, delivered / pathEfficiency(*path));
}

// Share of the battery's headroom to buy, from 0 to 1. Unknown modes buy nothing, and modes 3 and
// 4 also buy nothing in the first interval.
double chargingFactor(const RunState& run, const IntervalState& work, std::size_t h,
                      const ResourceRecord& battery) {
    const double p = run.marginalPrice[h];
    const double c = battery.tariff;
    const bool first = work.index == 0;
    switch (battery.chargingMode) {
    case 0:
        return 1.0;
    case 1:
        return 0.5;
    case 2: {
        const double hour = std::fmod(work.t, 24.0);
        // Both ends are excluded: t = 32 gives hour 8 and no charging, t = 33 gives hour 9 and
        // full charging.
        return hour > 8.0 && hour < 20.0 ? 1.0 : 0.0;
    }
    case 3:
        if (first) {
            return 0.0;
        }
        // Buys more the lower the price is against the battery's tariff. With c = 0.10, a price of
        // 0.18 lies above 0.15 but within 0.20 and gives 0.5; above 0.30 nothing is bought.
        return p <= 1.5 * c ? 1.0 : p <= 2.0 * c ? 0.5 : p <= 3.0 * c ? 0.25 : 0.0;
    case 4:
        if (first) {
            return 0.0;
        }
        // Runs the other way from mode 3: a price of 0.60 against a tariff of 0.10 is above five
        // times but not above ten times, so the factor is 0.5.
        return p > 10.0 * c ? 1.0 : p > 5.0 * c ? 0.5 : p > 2.0 * c ? 0.25 : 0.0;
    case 5:
        return work.index % 2 == 0 ? 0.75 : 0.0;
    default:
        return 0.0;
    }
}

// The cheapest landed route to one target over the sources with surplus; kept while neither
// the lines nor the set of sources change.
class SupplyRoutes {
public:
    SupplyRoutes(TransferGraph& graph, const std::vector<double>& price)
        : graph_(graph), price_(price) {}

    const SupplyRoute& best(int target, const std::vector<double>& surplus) {
        // The amounts of surplus are not compared, as only crossing 1e-9 adds or removes a source.
        // The caller must report that through sourcesChanged, because nothing here notices it.
        if (!valid_ || target != target_ || lineVersion_ != graph_.version()) {
            // Cleared first, since the searches below pass one route from source to source and an
            // old result would compete with them. The target HUB itself is among the sources.
            route_ = SupplyRoute{};
            for (int s = 0; s < networkHubs(); ++s) {
                if (surplus[s] > 1e-9) {
                    findBestSupplyRoute(graph_.graph(), target, price_, s, route_);
                }
            }
            valid_ = true;
            target_ = target;
            lineVersion_ = graph_.version();
        }
        return route_;
    }
    void sourcesChanged() { valid_ = false; }

private:
    TransferGraph& graph_;
    const std::vector<double>& price_;
    SupplyRoute route_;
    bool valid_ = false;
    int target_ = -1;
    unsigned long lineVersion_ = 0;
};

struct Purchase {
    double received = 0.0; // kW
    double cost = 0.0;     // EUR
};

// Buys up to `target` kW, measured on arrival at HUB `h`, from one route after another. For a
// target of 50, a source with 30 left and efficiency 0.9 delivers at most 27 and is then empty, so
// the next route is asked for the other 23.
Purchase buyCharge(RunState& run, IntervalState& work, SupplyRoutes& routes, TransferGraph& graph,
                   int h, double target) {
    Purchase purchase;
    for (int passes = 0; target > purchase.received + 1e-9;) {
        const SupplyRoute& route = routes.best(h, work.surplus);
        if (!route.found) {
            break;
        }
        const int s = route.source;
        const double before = work.surplus[s];
        double amount = 0.0;
        // Surplus from the battery's own HUB crosses no line, so it is taken without loss or line
        // booking.
        if (s == h) {
            amount = std::min(target - purchase.received, work.surplus[s]);
            work.surplus[s] -= amount;
        } else {
            amount = transferAlongPath(work.lines, route.path, work.surplus[s],
                                       target - purchase.received, work.dt, g_hubTotals);
            if (amount > 0.0) {
                graph.linesBooked(route.path);
            }
            if (amount > 1e-9) {
                // `amount` is what arrived; the source gave more, so the loss is added back before
                // its surplus is reduced.
                work.surplus[s] = std::max(work.surplus[s] - amount / route.efficiency, 0.0);
            }
        }
        // Reports a source only when it runs dry; while it still has surplus, the cached route can
        // be used again without a search.
        if (before > 1e-9 && !(work.surplus[s] > 1e-9)) {
            routes.sourcesChanged();
        }
        // A route that moves nothing would come back unchanged from the cache, so going on would
        // only repeat it.
        if (amount <= 1e-9) {
            break;
        }
        // Priced on the power received, at the landed price of the route.
        const double k = amount * work.dt * route.landedPrice;
        run.totalChargingCost += k;
        purchase.received += amount;
        purchase.cost += k;
        if (++passes >= kMaxChargingPasses) {
            break;
        }
    }
    return purchase;
}

void chargeBattery(RunState& run, IntervalState& work, SupplyRoutes& routes, TransferGraph& graph,
                   std::size_t h, std::size_t b) {
    const ResourceRecord& battery = g_hubs[h].bStorage[b];
    const double dt = work.dt;
    double& stored = run.batteries.stored[h][b];
    const double maximum = maximumStored(battery);
    // A battery charges only when its HUB has no open need and it has not discharged in this
    // interval. The second condition also keeps the recorded discharge power from being
    // overwritten below.
    if (!(battery.capacity > 0.0 && dt > 0.0 && work.need[h] <= 1e-9 && stored < maximum - 1e-9 &&
          run.recording.dischargedEnergy(h, b) <= 1e-12)) {
        return;
    }
    const double eta = battery.linkEfficiency;
    const double f = chargingFactor(run, work, h, battery);
    // Power that would fill the battery within the interval, before link loss. With 40 of 100 kWh
    // stored, efficiency 0.9 and dt 1 h, this is 60 / 0.9 = 66.7 kW.
    const double headroom = std::max((maximum - stored) / (dt * eta), 0.0);
    const double perf =
        performanceFactor(static_cast<int>(h), EntityKinds::BStorage, static_cast<int>(b), work.t);
    // A negative maxCharge means no separate charging limit, and the discharge power is used
    // instead.
    const double limit = perf * (battery.maxCharge >= 0.0 ? battery.maxCharge : battery.power);
    // The mode factor scales the headroom, not the power limit. With 66.7 kW of headroom and
    // factor 0.5, 33.3 kW are wanted; a limit of 25 kW then decides, and buying all of it stores
    // 22.5 kWh.
    const double target = std::min({headroom, std::min(limit, battery.linkCapacity), headroom * f});
    const Purchase purchase = buyCharge(run, work, routes, graph, static_cast<int>(h), target);
    const double R = purchase.received;
    run.totalChargedEnergy += R * dt;
    // Charging is recorded as negative power. Subtracting from 0.0 keeps a purchase of nothing at
    // plain zero, where negating it would give -0.0.
    run.recording.power(run.entries.batteries[h][b]) = 0.0 - R;
    stored = std::min(stored + R * dt * eta, maximum);
    // The purchase cost joins the value of the stored energy, from which closeBatteries later
    // forms the selling offer.
    run.batteries.inventory[h][b] += purchase.cost;
    run.recording.chargingExpenditure(h, b) = purchase.cost;
    run.recording.chargedEnergy(h, b) = R * dt;
}

void absorbLocally(RunState& run, IntervalState& work, std::size_t h) {
    const auto& sinkers = g_hubs[h].sinkers;
    for (std::size_t j = 0; j < sinkers.size(); ++j) {
        const ResourceRecord& sinker = sinkers[j];
        const double perf = performanceFactor(static_cast<int>(h), EntityKinds::Sinker,
                                              static_cast<int>(j), work.t);
        // Sinkers are served in list order, each from what the previous ones left. With 50 kW of
        // surplus, 40 kW of Sinker power and a 30 kW link, 30 kW leave the surplus; at link
        // efficiency 0.95 the trace shows 28.5.
        const double a =
            std::max(std::min({work.surplus[h], perf * sinker.power, sinker.linkCapacity}), 0.0);
        work.surplus[h] = std::max(work.surplus[h] - a, 0.0);
        run.recording.power(run.entries.sinkers[h][j]) = a * sinker.linkEfficiency;
    }
}

void closeBatteries(RunState& run, IntervalState& work, std::size_t h) {
    const auto& batteries = g_hubs[h].bStorage;
    for (std::size_t b = 0; b < batteries.size(); ++b) {
        const ResourceRecord& battery = batteries[b];
        const double stored = run.batteries.stored[h][b];
        const double inventory = run.batteries.inventory[h][b];
        run.recording.sellingOffer(h, b) = sellingOffer(battery, inventory, stored);
        run.recording.inventoryValue(h, b) = inventory;
        // Adds to the interval's value, so storedEnergy must be zero when the interval starts.
        work.storedEnergy[h] += stored;
        run.recording.soc(run.entries.batteries[h][b]) =
            battery.capacity <= 0.0 ? 0.0 : stored * 100.0 / battery.capacity;
    }
}

// Accumulates over the run, so it must be called once per HUB and interval, after the last change
// to `need`. Billing and provider cost were multiplied by dt when they were formed and are added
// as they are.
void addHubTotals(const IntervalState& work, std::size_t h) {
    HubRunTotals& totals = g_hubTotals[h];
    const double dt = work.dt;
    totals.generatedEnergy += dt * work.providerPower[h];
    totals.servedEnergy += (work.demand[h] - work.need[h]) * dt;
    totals.unservedEnergy += dt * work.need[h];
    totals.consumerBilling += work.consumerBilling[h];
    totals.providerCost += work.providerCost[h];
}

void logUnservedChange(RunState& run, const IntervalState& work, std::size_t h) {
    const bool unserved = work.need[h] > 1e-8;
    // Logs only when the state changes. The flag lives in RunState, so a shortage lasting ten
    // intervals gives one warning and, once it ends, one cleared message.
    if (unserved == (run.unservedFlag[h] != 0)) {
        return;
    }
    const std::string hub = hubLabel(h);
    if (unserved) {
        logEvent(work.t, "WARNING",
                 hub + " unserved demand detected: " + formatFixed(work.need[h], 3) + " kW");
    } else {
        logEvent(work.t, "INFO", hub + " unserved demand cleared");
    }
    run.unservedFlag[h] = unserved ? 1 : 0;
}

} // namespace

// Returns at the first consumer whose link is too small, leaving the demands of later ones
// unfilled; the interval can go on only after an empty result.
std::optional<CriticalStop> checkConsumerLinks(RunState& run, IntervalState& work) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& consumers = g_hubs[h].consumers;
        work.consumerDemand[h].resize(consumers.size());
        for (std::size_t j = 0; j < consumers.size(); ++j) {
            const ResourceRecord& consumer = consumers[j];
            const double mean =
                profileMean(consumer, work.t, work.dt, run.plan.profileOrder.consumers[h][j] != 0,
                            run.profileCursors.consumers[h][j]);
            work.consumerDemand[h][j] = mean;
            const double d = std::max(mean, 0.0);
            // Power needed ahead of the link: 90 kW at efficiency 0.9 needs 100. The floor of
            // 1e-12 turns an efficiency of zero into a huge requirement instead of a division by
            // zero.
            const double required = d / std::max(consumer.linkEfficiency, 1e-12);
            if (required > consumer.linkCapacity + 1e-8) {
                return localConsumerCongestionStop(work.t, static_cast<int>(h), consumer.id, d,
                                                   required, consumer.linkCapacity,
                                                   consumer.linkEfficiency);
            }
        }
    }
    return std::nullopt;
}

// Adds to the HUB's power, demand, cost and billing, which must therefore start the interval at
// zero. A stop returns midway, with later HUBs not yet computed.
std::optional<CriticalStop> supplyInsideHubs(RunState& run, IntervalState& work) {
    const double t = work.t;
    const double dt = work.dt;
    const bool modeB = g_mode == 1;
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const int hub = static_cast<int>(h);
        const double derating = deratingFactor(hub, t);
        const auto& providers = g_hubs[h].providers;
        for (std::size_t j = 0; j < providers.size(); ++j) {
            const ResourceRecord& provider = providers[j];
            double P = 0.0;
            if (provider.fixedAtPmax) {
                P = provider.capacity;
                // A fixed provider that exceeds its link stops the run, whereas a profiled one is
                // cut to the link below. The test uses the full capacity, before performance and
                // derating.
                if (P > provider.linkCapacity + 1e-8) {
                    return fixedProviderCongestionStop(t, hub, provider.id, provider.capacity,
                                                       provider.linkCapacity);
                }
            } else {
                P = profileMean(provider, t, dt, run.plan.profileOrder.providers[h][j] != 0,
                                run.profileCursors.providers[h][j]);
            }
            // For example, a mean of 120 kW on a 100 kW link, with performance 1, link efficiency
            // 0.95 and derating 0.9, gives 85.5 kW.
            double g = performanceFactor(hub, EntityKinds::Provider, static_cast<int>(j), t) *
                       std::min(provider.linkCapacity, P) * provider.linkEfficiency * derating;
            // When g_mode is 1, a provider without planned energy stays off; fixed providers are
            // exempt.
            if (modeB && !provider.fixedAtPmax && run.plan.providerEnergyPlan[h][j] <= 1e-9) {
                g = 0.0;
            }
            const std::size_t entry = run.entries.providers[h][j];
            work.providerPower[h] += g;
            work.providerCost[h] += dt * g * provider.tariff;
            run.recording.power(entry) = g;
            run.recording.offered(entry) = g;
        }
        const auto& consumers = g_hubs[h].consumers;
        for (std::size_t j = 0; j < consumers.size(); ++j) {
            const ResourceRecord& consumer = consumers[j];
            const double p = work.consumerDemand[h][j];
            const double demand = p / std::max(consumer.linkEfficiency, 1e-12);
            work.demand[h] += demand;
            run.recording.power(run.entries.consumers[h][j]) = demand;
            work.consumerBilling[h] += p * dt * consumer.tariff;
        }
        // At most one of the two is positive: 80 kW against a demand of 100 leaves a need of 20
        // and no surplus.
        work.surplus[h] = std::max(work.providerPower[h] - work.demand[h], 0.0);
        work.need[h] = std::max(work.demand[h] - work.providerPower[h], 0.0);
    }
    return std::nullopt;
}

std::optional<CriticalStop> supplyFromExternalProviders(RunState& run, IntervalState& work) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const ExternalProviderRecord& external = g_externalProviders[h];
        if (!external.enabled || run.entries.external[h] < 0) {
            continue;
        }
        const int hub = static_cast<int>(h);
        double a = performanceFactor(hub, EntityKinds::ExternalProvider, 0, work.t) * external.pmax;
        // A flexible provider follows the need and is cut to its line. A fixed one delivers its
        // full output whatever the need, so exceeding the line is a stop.
        if (!external.fixedAtPmax) {
            a = std::min({work.need[h], a, external.lineCapacity});
        } else if (a > external.lineCapacity + 1e-8) {
            return fixedExternalCongestionStop(work.t, hub, a, external.lineCapacity);
        }
        const double m = std::min(a, work.need[h]);
        work.need[h] -= m;
        if (external.fixedAtPmax) {
            // The unneeded part of a fixed delivery becomes surplus, yet all of it is billed. With
            // 100 kW delivered and a need of 30, the surplus grows by 70 and the cost covers 100.
            work.surplus[h] += a - m;
        }
        g_hubTotals[h].externalEnergy += work.dt * a;
        g_hubTotals[h].externalCost += work.dt * a * external.tariff;
        run.recording.power(static_cast<std::size_t>(run.entries.external[h])) = a;
    }
    return std::nullopt;
}

void dischargeLocally(RunState& run, IntervalState& work) {
    const double dt = work.dt;
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const auto& batteries = g_hubs[h].bStorage;
        for (std::size_t b = 0; b < batteries.size(); ++b) {
            const ResourceRecord& battery = batteries[b];
            const double stored = run.batteries.stored[h][b];
            const double minimum = minimumStored(battery);
            // The need is tested again for each battery, so later ones discharge only if earlier
            // ones left something open.
            if (!(battery.capacity > 0.0 && dt > 0.0 && work.need[h] > 1e-9 &&
                  stored > minimum + 1e-9)) {
                continue;
            }
            const double eta = battery.linkEfficiency;
            const double perf = performanceFactor(static_cast<int>(h), EntityKinds::BStorage,
                                                  static_cast<int>(b), work.t);
            // Everything is compared behind the link. With 30 kWh stored, a minimum of 10, dt 0.5
            // h and efficiency 0.9, the store allows 36 kW; a 45 kW power limit allows 40.5, so a
            // need of 25 is met in full.
            const double x =
                std::min({std::max((stored - minimum) / dt, 0.0) * eta,
                          std::min({stored / dt, battery.linkCapacity, perf * battery.power}) * eta,
                          work.need[h]});
            work.need[h] = std::max(work.need[h] - x, 0.0);
            bookBatteryDischarge(run.batteries, run.recording, h, b, x, dt);
            run.recording.power(run.entries.batteries[h][b]) = x;
        }
    }
}

// Targets are served in index order, so a lower HUB gets first call on shared sources and lines.
// For each target, nearer sources come before farther ones, and at equal distance surplus comes
// before external supply and batteries.
void exchangeBetweenHubs(RunState& run, IntervalState& work) {
    TransferGraph graph(work.lines);
    const int n = networkHubs();
    for (int z = 0; z < n; ++z) {
        if (!(work.need[z] > 1e-9)) {
            continue;
        }
        HopPaths paths(graph, z);
        // A path that visits no HUB twice has at most n - 1 hops. Each loop tests the need again,
        // so the search ends as soon as the target is covered.
        for (int hops = 1; hops <= n - 1 && work.need[z] > 1e-9; ++hops) {
            for (int kind = 0; kind <= 2 && work.need[z] > 1e-9; ++kind) {
                for (int s = 0; s < n && work.need[z] > 1e-9; ++s) {
                    if (s != z) {
                        supplyOverPath(run, work, graph, paths, z, hops, kind, s);
                    }
                }
            }
        }
    }
}

void chargeBatteries(RunState& run, IntervalState& work) {
    // Prices are taken once, from the powers recorded before any charging, so purchases do not
    // shift the prices of later ones. `routes` refers to both `price` and `graph`, which must be
    // declared before it.
    const std::vector<double> price = hubSupplyPrices(run.recording.currentPowers());
    TransferGraph graph(work.lines);
    SupplyRoutes routes(graph, price);
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        for (std::size_t b = 0; b < g_hubs[h].bStorage.size(); ++b) {
            chargeBattery(run, work, routes, graph, h, b);
        }
    }
}

// Runs after charging, so batteries have had their choice of the surplus before local Sinkers take
// the rest.
void closeHubs(RunState& run, IntervalState& work) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        absorbLocally(run, work, h);
        closeBatteries(run, work, h);
        addHubTotals(work, h);
        logUnservedChange(run, work, h);
    }
}

int firstStarvedHub(const IntervalState& work) {
    for (std::size_t h = 0; h < work.need.size(); ++h) {
        // Coarser than the 1e-8 used for the unserved warning: a need of 5e-8 kW is logged as
        // unserved but does not count as starved.
        if (work.need[h] > 1e-7) {
            return static_cast<int>(h);
        }
    }
    return -1;
}

// Only reads and logs. `generated` covers the HUB's own providers, so demand minus generated can
// exceed the remaining need by what external supply, batteries and other HUBs delivered.
void logBalanceAudit(const RunState& run, const IntervalState& work, int hub) {
    const auto h = static_cast<std::size_t>(hub);
    logEvent(work.t, "WARNING",
             "BALANCE AUDIT " + hubLabel(hub) +
                 " generated=" + formatFixed(work.providerPower[h], 6) +
                 " kW; demand=" + formatFixed(work.demand[h], 6) +
                 " kW; remaining need=" + formatFixed(work.need[h], 6) +
                 " kW; surplus=" + formatFixed(work.surplus[h], 6) + " kW");
    const auto& batteries = g_hubs[h].bStorage;
    for (std::size_t b = 0; b < batteries.size(); ++b) {
        logEvent(work.t, "WARNING",
                 "BATTERY AUDIT " + quotedText(batteries[b].id) +
                     " stored=" + formatFixed(run.batteries.stored[h][b], 6) +
                     " kWh; minimum=" + formatFixed(minimumStored(batteries[b]), 6) +
                     " kWh; discharge power=" + formatFixed(batteries[b].power, 6) + " kW");
    }
}
