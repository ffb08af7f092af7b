#include "results/provider_economics.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

void deriveProviderSeries(const EntityTrace& trace, std::size_t e, const Row& lengths) {
    const std::size_t n = lengths.size();
    const Row& sold = entityRow(g_providerSoldPower, e);
    const Row& settlement = entityRow(g_providerSettlementPrice, e);
    const Row& compensation = entityRow(g_providerUnsoldCompensation, e);
    const Row& foregone = entityRow(g_providerUnsoldValue, e);
    Row settlementTariff(n), revenue(n), compensationPaid(n), receipts(n), foregoneValue(n),
        benchmark(n), cumulative(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        settlementTariff[i] = valueOrZero(settlement, i);
        revenue[i] = lengths[i] * valueOrZero(sold, i) * settlementTariff[i];
        compensationPaid[i] = valueOrZero(compensation, i);
        receipts[i] = compensationPaid[i] + revenue[i];
        foregoneValue[i] = valueOrZero(foregone, i);
        benchmark[i] = compensationPaid[i] - foregoneValue[i];
        sum += receipts[i];
        cumulative[i] = sum;
    }
    registerProviderEconomicsSeries(trace, "Offered tariff [EUR/kWh]", Row(n, trace.tariff));
    registerProviderEconomicsSeries(trace, "Settlement tariff [EUR/kWh]",
                                    std::move(settlementTariff));
    registerProviderEconomicsSeries(trace, "Allocated sales revenue per interval [EUR]",
                                    std::move(revenue));
    registerProviderEconomicsSeries(trace, "Unsold-offer compensation per interval [EUR]",
                                    std::move(compensationPaid));
    registerProviderEconomicsSeries(trace, "Total receipts per interval (excl. activation) [EUR]",
                                    std::move(receipts));
    registerProviderEconomicsSeries(trace, "Foregone offer revenue per interval [EUR]",
                                    std::move(foregoneValue));
    registerProviderEconomicsSeries(trace, "Receipts minus offer-value benchmark [EUR]",
                                    std::move(benchmark));
    registerProviderEconomicsSeries(trace, "Cumulative receipts (excl. activation) [EUR]",
                                    std::move(cumulative));
}

} // namespace

void showProviderEconomicsGraphs(bool deriveOnly) {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before requesting Provider Economics graphs.");
        return;
    }
    g_providerEconomicsSeries.clear();
    const Row lengths = intervalLengths();
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Provider) {
            deriveProviderSeries(g_entityTraces[e], e, lengths);
        }
    }
    if (deriveOnly) {
        return;
    }
    // The graph windows belong to the classic result windows, which are not built yet.
}
