/*
 * Adds up, over a range of intervals, the energy each HUB can supply and needs, then moves surplus
 * to deficit HUBs on paper to find the line directions that help. The interval pass fills the plan
 * and a working balance, which batteries and external supply join afterwards. The balance is split
 * into surplus and deficit, and each deficit HUB repeatedly searches for a source and books a
 * path. The bookings live in a local line state; what remains of them is the direction mask and
 * the reduced deficit, which caps external eligibility. HUBs, lines and external providers are
 * read from shared global state.
 */
#include "engine/horizon_plan.h"

#include "engine/configuration_state.h"
#include "engine/derating.h"
#include "engine/interval_time.h"
#include "engine/line_availability.h"
#include "engine/line_flow_state.h"
#include "engine/performance_events.h"
#include "engine/profiles.h"

#include <algorithm>
#include <deque>

namespace {

// Totals from which surplus and deficit are formed. Batteries and external supply end up inside
// generation here, while the plan lists them separately.
struct HubBalance {
    std::vector<double> generation; // kWh per HUB
    std::vector<double> need;       // kWh per HUB
};

// One step of an augmenting path, stored at the HUB it leaves towards the deficit HUB.
struct PathLink {
    // -1 marks a HUB the search has not reached; the deficit HUB points to itself.
    int predecessor = -1;
    int line = -1;
    int direction = 0; // flow direction: +1 A->B, -1 B->A
};

// The later steps add with +=, so their totals must start at zero here, sized for the current
// g_hubs. The plan's inputs stay untouched; the direction mask and the eligibility are assigned
// anew further on.
void resetPlan(HorizonPlan& plan, HubBalance& balance) {
    const std::size_t hubs = g_hubs.size();
    plan.providerEnergy.assign(hubs, {});
    for (std::size_t h = 0; h < hubs; ++h) {
        plan.providerEnergy[h].assign(g_hubs[h].providers.size(), 0.0);
    }
    plan.demandEnergy.assign(hubs, 0.0);
    plan.externalCapacity.assign(hubs, 0.0);
    plan.batteryAvailability.assign(hubs, 0.0);
    balance.generation.assign(hubs, 0.0);
    balance.need.assign(hubs, 0.0);
}

double intervalLength(const HorizonPlan& plan, int k) {
    return intervalStartTime(k + 1, plan.intervalCount) - intervalStartTime(k, plan.intervalCount);
}

// Powers become energies by multiplying with the interval length. Profiles are averaged over the
// interval, whereas derating and performance factors are sampled once, at its start.
void addIntervalEnergies(HorizonPlan& plan, HubBalance& balance, int k) {
    const double t = intervalStartTime(k, plan.intervalCount);
    const double length = intervalLength(plan, k);
    for (std::size_t hub = 0; hub < g_hubs.size(); ++hub) {
        const int h = static_cast<int>(hub);
        const double derating = deratingFactor(h, t);
        const auto& providers = g_hubs[hub].providers;
        for (std::size_t i = 0; i < providers.size(); ++i) {
            const ResourceRecord& provider = providers[i];
            const double available =
                provider.fixedAtPmax
                    ? provider.capacity
                    : profileMean(provider, t, length, plan.profileOrder.providers, hub, i);
            // The link capacity caps the power before efficiency and derating reduce it: with
            // factor 1, 10 kW available, an 8 kW link, efficiency 0.9 and derating 0.5, 3.6 kW
            // remain, or 1.8 kWh over half an hour. A negative power counts as 0.
            const double energy =
                std::max(performanceFactor(h, EntityKinds::Provider, static_cast<int>(i), t) *
                             std::min(provider.linkCapacity, available) * provider.linkEfficiency *
                             derating,
                         0.0) *
                length;
            plan.providerEnergy[hub][i] += energy;
            balance.generation[hub] += energy;
        }
        const auto& consumers = g_hubs[hub].consumers;
        for (std::size_t j = 0; j < consumers.size(); ++j) {
            const ResourceRecord& consumer = consumers[j];
            // Need is measured at the HUB, so link losses are added by dividing: 9 kW at
            // efficiency 0.9 takes 10 kW. The floor of 1e-12 keeps the divisor above zero.
            const double energy =
                std::max(profileMean(consumer, t, length, plan.profileOrder.consumers, hub, j) /
                             std::max(consumer.linkEfficiency, 1e-12),
                         0.0) *
                length;
            plan.demandEnergy[hub] += energy;
            balance.need[hub] += energy;
        }
        // The list of external providers may be shorter than g_hubs; a HUB without an enabled
        // entry keeps capacity 0.
        if (hub < g_externalProviders.size() && g_externalProviders[hub].enabled) {
            const ExternalProviderRecord& external = g_externalProviders[hub];
            plan.externalCapacity[hub] +=
                std::max(std::min(performanceFactor(h, EntityKinds::ExternalProvider, 0, t) *
                                      external.pmax,
                                  external.lineCapacity),
                         0.0) *
                length;
        }
    }
}

// The lines over the whole horizon, in kWh instead of kW: what each direction can carry and
// what the augmenting paths have booked on it, under the same single-direction rule.
LineFlowState lineEnergies(const HorizonPlan& plan, int first, int end) {
    LineFlowState energies;
    energies.lines.resize(g_lines.size());
    for (int k = first; k < end; ++k) {
        const double t = intervalStartTime(k, plan.intervalCount);
        const double length = intervalLength(plan, k);
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            energies.lines[l].limitAB += lineCapacityAt(l, t, g_lines[l].capacityAB) * length;
            energies.lines[l].limitBA += lineCapacityAt(l, t, g_lines[l].capacityBA) * length;
        }
    }
    return energies;
}

// A battery without an entry counts as empty and so, with a minimum charge of 0 or more, offers
// nothing.
double storedEnergyOf(const HorizonPlan& plan, std::size_t hub, std::size_t battery) {
    if (hub < plan.storedEnergy.size() && battery < plan.storedEnergy[hub].size()) {
        return plan.storedEnergy[hub][battery];
    }
    return 0.0;
}

// The smaller of two limits wins: what power and link can pass during the intervals, and what is
// stored above the minimum charge. Both include the link efficiency, so they are compared as
// energy arriving at the HUB.
double batteryAvailability(const HorizonPlan& plan, std::size_t hub, std::size_t j, int first,
                           int end) {
    const ResourceRecord& battery = g_hubs[hub].bStorage[j];
    double deliverable = 0.0;
    for (int k = first; k < end; ++k) {
        const double factor =
            performanceFactor(static_cast<int>(hub), EntityKinds::BStorage, static_cast<int>(j),
                              intervalStartTime(k, plan.intervalCount));
        deliverable +=
            std::max(std::min(std::max(factor, 0.0) * battery.power, battery.linkCapacity), 0.0) *
            battery.linkEfficiency * intervalLength(plan, k);
    }
    // minSoc is a percentage of capacity: with 10 kWh capacity, minSoc 20 and 5 kWh stored, 3 kWh
    // may leave, or 2.7 kWh after efficiency 0.9. If the power allows 1.8 kWh in the intervals,
    // the result is 1.8.
    const double headroom =
        std::max(storedEnergyOf(plan, hub, j) - battery.capacity * battery.minSoc / 100.0, 0.0);
    return std::min(deliverable, battery.linkEfficiency * headroom);
}

// Must follow the interval pass, which has summed externalCapacity by then.
void addStorageAndExternalSupply(HorizonPlan& plan, HubBalance& balance, int first, int end) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        // A provider with fixedAtPmax stays out of the balance, so it does not reduce the deficit;
        // its capacity still counts when eligibility is formed.
        if (h < g_externalProviders.size() && g_externalProviders[h].enabled &&
            !g_externalProviders[h].fixedAtPmax) {
            balance.generation[h] += plan.externalCapacity[h];
        }
        for (std::size_t j = 0; j < g_hubs[h].bStorage.size(); ++j) {
            const ResourceRecord& battery = g_hubs[h].bStorage[j];
            if (battery.capacity > 0.0 && battery.linkEfficiency > 0.0) {
                const double availability = batteryAvailability(plan, h, j, first, end);
                plan.batteryAvailability[h] += availability;
                balance.generation[h] += availability;
            }
        }
    }
}

// Breadth-first from the deficit HUB z towards supply: the first HUB taken from the queue
// (other than z) with surplus is the source; -1 when none is reachable.
int searchSupplyFrom(int z, const std::vector<double>& surplus, const LineFlowState& energies,
                     std::vector<PathLink>& links) {
    const int hubs = static_cast<int>(g_hubs.size());
    links.assign(g_hubs.size(), PathLink{});
    // Pointing z at itself marks it as visited, so no path leads back through it.
    links[z].predecessor = z;
    std::deque<int> queue{z};
    while (!queue.empty()) {
        const int j = queue.front();
        queue.pop_front();
        // Testing on removal from the queue gives a path with the fewest lines, since HUBs leave
        // it in order of distance.
        if (j != z && surplus[j] > 1e-9) {
            return j;
        }
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            const LineRecord& line = g_lines[l];
            int offered = -1;
            int direction = 0;
            // The search runs against the flow: to bring energy to j, a line with j at its B end
            // is used A to B, and one with j at its A end is used B to A.
            if (line.hubB == j) {
                offered = line.hubA;
                direction = 1;
            } else if (line.hubA == j) {
                offered = line.hubB;
                direction = -1;
            } else {
                continue;
            }
            if (offered < 0 || offered >= hubs || links[offered].predecessor != -1) {
                continue;
            }
            // A line without efficiency is refused because augment divides by the product of the
            // efficiencies along the path.
            if (lineEfficiency(line, direction) <= 0.0 ||
                lineResidual(energies, l, direction) <= 1e-9) {
                continue;
            }
            links[offered] = PathLink{j, static_cast<int>(l), direction};
            queue.push_back(offered);
        }
    }
    return -1;
}

// Moves energy from source s to the deficit HUB z along the links found; false when the path
// can carry nothing worth booking.
bool augment(int s, int z, const std::vector<PathLink>& links, std::vector<double>& surplus,
             std::vector<double>& deficit, LineFlowState& energies, std::vector<int>& mask) {
    // limit is energy at the source, so each line's room is divided by the efficiencies passed
    // before it. With efficiencies 0.9 and 0.8 and 4.5 kWh of room on the second line, 5 kWh may
    // leave the source.
    double limit = surplus[s];
    double product = 1.0;
    for (int v = s; v != z; v = links[v].predecessor) {
        const PathLink& link = links[v];
        limit = std::min(limit, lineResidual(energies, link.line, link.direction) / product);
        product *= lineEfficiency(g_lines[link.line], link.direction);
    }
    // The deficit is converted to source energy too: 7.2 kWh over a product of 0.72 asks for 10
    // kWh, but the limit of 5 wins and 3.6 kWh arrive.
    const double amount = std::min(deficit[z] / std::max(product, 1e-12), limit);
    if (amount <= 1e-9) {
        return false;
    }
    double energy = amount;
    // The second pass books what enters each line, 5 and then 4.5 kWh in that example, and leaves
    // energy at the amount arriving at z. It runs separately because the amount is known only
    // after the whole path has been measured.
    for (int v = s; v != z; v = links[v].predecessor) {
        const PathLink& link = links[v];
        mask[link.line] |= link.direction > 0 ? kMaskAllowsAB : kMaskAllowsBA;
        bookLineFlow(energies, link.line, link.direction, energy);
        energy *= lineEfficiency(g_lines[link.line], link.direction);
    }
    surplus[s] = std::max(surplus[s] - amount, 0.0);
    deficit[z] = std::max(deficit[z] - energy, 0.0);
    return true;
}

// HUBs are served in index order, so a lower index has first call on shared surplus and line room.
// The deficit is reduced in place, and the caller uses what is left.
void planLineDirections(HorizonPlan& plan, std::vector<double>& surplus,
                        std::vector<double>& deficit, LineFlowState& energies) {
    plan.directionMask.assign(g_lines.size(), 0);
    std::vector<PathLink> links;
    for (int z = 0; z < static_cast<int>(g_hubs.size()); ++z) {
        while (deficit[z] > 1e-9) {
            const int source = searchSupplyFrom(z, surplus, energies, links);
            // A failed augment changes nothing, so another search would return the same path
            // forever. The HUB then keeps its remaining deficit.
            if (source < 0 ||
                !augment(source, z, links, surplus, deficit, energies, plan.directionMask)) {
                break;
            }
        }
    }
}

} // namespace

// An empty range yields zero energies and a zero mask, since no HUB then has a deficit.
void planHorizonModeB(HorizonPlan& plan, int first, int end) {
    HubBalance balance;
    resetPlan(plan, balance);
    for (int k = first; k < end; ++k) {
        addIntervalEnergies(plan, balance, k);
    }
    LineFlowState energies = lineEnergies(plan, first, end);
    addStorageAndExternalSupply(plan, balance, first, end);

    const std::size_t hubs = g_hubs.size();
    std::vector<double> surplus(hubs);
    std::vector<double> deficit(hubs);
    for (std::size_t h = 0; h < hubs; ++h) {
        // At most one of the two is positive: 12 kWh generated against 9 needed leaves a surplus
        // of 3 and a deficit of 0.
        surplus[h] = std::max(balance.generation[h] - balance.need[h], 0.0);
        deficit[h] = std::max(balance.need[h] - balance.generation[h], 0.0);
    }
    planLineDirections(plan, surplus, deficit, energies);

    plan.providerEnergyPlan = plan.providerEnergy;
    plan.externalEligibility.assign(hubs, 0.0);
    for (std::size_t h = 0; h < hubs; ++h) {
        // The deficit is now what the paths could not cover: 4 kWh left against 6 kWh of capacity
        // makes 4 kWh eligible.
        plan.externalEligibility[h] = std::min(deficit[h], plan.externalCapacity[h]);
    }
}
