#include "results/provider_economics.h"

#include "engine/configuration_state.h"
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

ProviderEconomicsWindowOpener& windowOpener() {
    static ProviderEconomicsWindowOpener opener;
    return opener;
}

} // namespace

void installProviderEconomicsWindowOpener(ProviderEconomicsWindowOpener opener) {
    windowOpener() = std::move(opener);
}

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
    if (g_providerEconomicsSeries.empty()) {
        notifyUser("No Provider traces are available.");
        return;
    }
    if (windowOpener()) {
        windowOpener()();
    }
}

std::unique_ptr<GraphWindowState>
providerEconomicsWindowState(const std::vector<int>& positions,
                             const std::vector<std::string>& expectedLabels) {
    if (!completedRunAvailable() || positions.size() != expectedLabels.size()) {
        return nullptr;
    }
    auto state = std::make_unique<GraphWindowState>();
    state->series.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int position = positions[i];
        if (position < 0 ||
            static_cast<std::size_t>(position) >= g_providerEconomicsSeries.size() ||
            g_providerEconomicsSeries[static_cast<std::size_t>(position)].name !=
                expectedLabels[i]) {
            return nullptr;
        }
        state->series.push_back(g_providerEconomicsSeries[static_cast<std::size_t>(position)]);
        state->selected.push_back(static_cast<int>(i));
    }
    state->intervalStarts.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        state->intervalStarts.push_back(interval.start);
    }
    state->quantity = 0;
    state->timeSpan = g_duration;
    // The window is headed by its highest family flag: these are HUB economics in EUR and
    // EUR/kWh, not stability diagnostics.
    state->hubEconomicsFamily = true;
    return state;
}
