/*
 * Computes tariff averages per HUB from the global entity traces. Both overloads share one
 * template and differ only in where an entry's power is read: its recorded trace or the caller's
 * span.
 */
#include "engine/supply_price.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"

#include <algorithm>

namespace {

// powerOf(e) gives entry e's power in the interval, or false when it has none.
template <typename PowerOf> std::vector<double> supplyPrices(PowerOf powerOf) {
    const std::size_t hubs = g_hubs.size();
    std::vector<double> weighted(hubs, 0.0);
    std::vector<double> power(hubs, 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        // The cast would turn a negative hub into a huge index, so one comparison covers both
        // ends.
        const auto h = static_cast<std::size_t>(trace.hub);
        double value = 0.0;
        if (h >= hubs || !powerOf(e, value)) {
            continue;
        }
        double tariff = 0.0;
        if (trace.kind == EntityKinds::Provider) {
            // A Provider carries its own tariff, while an External Provider's is looked up by HUB.
            // Without an entry there it is skipped, since a tariff of 0 would pull the mean down.
            tariff = trace.tariff;
        } else if (trace.kind == EntityKinds::ExternalProvider && h < g_externalProviders.size()) {
            tariff = g_externalProviders[h].tariff;
        } else {
            continue;
        }
        const double p = std::max(value, 0.0);
        weighted[h] += p * tariff;
        power[h] += p;
    }
    std::vector<double> price(hubs, 0.0);
    for (std::size_t h = 0; h < hubs; ++h) {
        // For example, 3 kW at 0.10 and 1 kW at 0.30 give 0.6 / 4 = 0.15.
        if (power[h] != 0.0) {
            price[h] = weighted[h] / power[h];
        }
    }
    return price;
}

} // namespace

std::vector<double> hubSupplyPrices(std::size_t interval) {
    return supplyPrices([interval](std::size_t e, double& value) {
        const std::vector<double>& power = g_entityTraces[e].power;
        if (interval >= power.size()) {
            return false;
        }
        value = power[interval];
        return true;
    });
}

// Values are matched to g_entityTraces by position; entries beyond the span's end are left out.
std::vector<double> hubSupplyPrices(std::span<const double> power) {
    return supplyPrices([power](std::size_t e, double& value) {
        if (e >= power.size()) {
            return false;
        }
        value = power[e];
        return true;
    });
}
