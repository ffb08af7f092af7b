/*
 * Prepares the state a run works on, first once for the whole run and then for each interval.
 * openRunState derives trace positions, battery accounts, prices and flags from the live
 * configuration, so that must be in place beforehand and keep its shape while the state is used.
 * openInterval then resets the per-HUB sums.
 */
#include "engine/dispatch_state.h"

#include "engine/configuration_state.h"

#include <algorithm>

namespace {

// The highest tariff among the HUB's providers with power above 0 and its enabled External
// Provider, or 0 with neither. The flag lets the first tariff stand as it is, so a negative one is
// not replaced by the starting 0.
double marginalPrice(std::size_t h) {
    double price = 0.0;
    bool any = false;
    for (const ResourceRecord& provider : g_hubs[h].providers) {
        if (provider.power > 0.0) {
            price = any ? std::max(price, provider.tariff) : provider.tariff;
            any = true;
        }
    }
    if (h < g_externalProviders.size() && g_externalProviders[h].enabled) {
        const double tariff = g_externalProviders[h].tariff;
        price = any ? std::max(price, tariff) : tariff;
        any = true;
    }
    return any ? price : 0.0;
}

} // namespace

// Numbers the entities consecutively, HUB by HUB. The default network gives HUB1 entries 0, 1 and
// 2 and HUB2 entries 3, 4 and 5; enabling HUB1's External Provider would give it 3 and move HUB2
// to 4, 5 and 6.
EntityIndex indexEntityTraces(const std::vector<HubRecord>& hubs) {
    EntityIndex index;
    std::size_t entry = 0;
    for (std::size_t h = 0; h < hubs.size(); ++h) {
        // Indexed by kind, so the order must follow the EntityKinds values 0 to 3.
        std::vector<std::vector<std::size_t>>* lists[] = {&index.providers, &index.consumers,
                                                          &index.batteries, &index.sinkers};
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            std::vector<std::size_t> positions;
            for (std::size_t j = 0; j < hubResourceList(hubs[h], kind).size(); ++j) {
                positions.push_back(entry++);
            }
            lists[kind]->push_back(std::move(positions));
        }
        // A disabled External Provider gets -1 and uses up no number.
        const bool external = h < g_externalProviders.size() && g_externalProviders[h].enabled;
        index.external.push_back(external ? static_cast<long>(entry++) : -1L);
    }
    return index;
}

RunState openRunState(int intervalCount, int horizonLength) {
    RunState state;
    state.intervalCount = intervalCount;
    state.horizonLength = horizonLength;
    state.entries = indexEntityTraces(g_hubs);
    state.batteries = openBatteryAccounts(g_hubs);
    state.recording.open(g_hubs);
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        state.marginalPrice.push_back(marginalPrice(h));
    }
    state.plan.profileOrder = profileOrderOf(g_hubs);
    for (const HubRecord& hub : g_hubs) {
        state.profileCursors.providers.emplace_back(hub.providers.size());
        state.profileCursors.consumers.emplace_back(hub.consumers.size());
    }
    state.unservedFlag.assign(g_hubs.size(), 0);
    state.highUtilisation.assign(g_lines.size(), {0, 0});
    return state;
}

void openInterval(IntervalState& work, int index, double t, double dt) {
    const std::size_t n = g_hubs.size();
    work.index = index;
    work.t = t;
    work.dt = dt;
    work.providerPower.assign(n, 0.0);
    work.demand.assign(n, 0.0);
    work.surplus.assign(n, 0.0);
    work.need.assign(n, 0.0);
    work.providerCost.assign(n, 0.0);
    work.consumerBilling.assign(n, 0.0);
    work.storedEnergy.assign(n, 0.0);
    // Unlike assign, resize leaves entries that already exist as they are.
    work.consumerDemand.resize(n);
}
