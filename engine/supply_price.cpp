#include "engine/supply_price.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"

#include <algorithm>

std::vector<double> hubSupplyPrices(std::size_t interval) {
    const std::size_t hubs = g_hubs.size();
    std::vector<double> weighted(hubs, 0.0);
    std::vector<double> power(hubs, 0.0);
    for (const EntityTrace& trace : g_entityTraces) {
        const auto h = static_cast<std::size_t>(trace.hub);
        if (h >= hubs || interval >= trace.power.size()) {
            continue;
        }
        double tariff = 0.0;
        if (trace.kind == EntityKinds::Provider) {
            tariff = trace.tariff;
        } else if (trace.kind == EntityKinds::ExternalProvider && h < g_externalProviders.size()) {
            tariff = g_externalProviders[h].tariff;
        } else {
            continue;
        }
        const double p = std::max(trace.power[interval], 0.0);
        weighted[h] += p * tariff;
        power[h] += p;
    }
    std::vector<double> price(hubs, 0.0);
    for (std::size_t h = 0; h < hubs; ++h) {
        if (power[h] != 0.0) {
            price[h] = weighted[h] / power[h];
        }
    }
    return price;
}
