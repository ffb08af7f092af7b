/*
 * Turns the settlement rows of each Provider into eight series with one value per interval and
 * lists them in the series catalogue. Most series are recipes given to the result store, which
 * read the run's rows by address when they are evaluated. keptProviderSeries makes the list and
 * shares it with other result code, and deriveProviderEconomics registers handles to those same
 * series under their display names. The graph request starts this derivation only when a completed
 * run is available.
 */
#include "results/provider_economics.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// The size of `lengths` sets n for all eight series, so they can be combined index by index
// whatever the size of the settlement rows. The recipes capture the shared pointer, which keeps
// the lengths alive after this function returns.
ProviderSeries providerSeriesOf(const EntityTrace& trace, std::size_t e,
                                const std::shared_ptr<const Row>& lengths) {
    ResultStore& store = resultStore();
    const std::size_t n = lengths->size();
    // The recipes below keep these addresses, so the rows must stay in place until the store is
    // cleared.
    const Row* sold = &entityRow(g_providerSoldPower, e);
    const Row* settlement = &entityRow(g_providerSettlementPrice, e);
    ProviderSeries series;
    series.offeredTariff = store.constant(trace.tariff, n);
    series.settlementTariff = store.rowOfSize(*settlement, n);
    series.compensation = store.rowOfSize(entityRow(g_providerUnsoldCompensation, e), n);
    series.foregoneValue = store.rowOfSize(entityRow(g_providerUnsoldValue, e), n);
    // d_j s_j pi_j; 0 past the end of a row.
    const auto revenue = [lengths, sold, settlement](std::span<double> out) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            // For example 0.5 h with 20 kW sold at 0.10 EUR/kWh gives 1.00 EUR.
            out[i] = (*lengths)[i] * valueOrZero(*sold, i) * valueOrZero(*settlement, i);
        }
    };
    series.salesRevenue = store.compute(n, revenue);
    const SeriesValues compensation = series.compensation;
    // Runs the revenue recipe straight into `out` and adds the compensation in place, so
    // evaluating the receipts does not read the sales revenue series.
    series.receipts = store.compute(n, [compensation, revenue](std::span<double> out) {
        revenue(out);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = compensation[i] + out[i];
        }
    });
    const SeriesValues foregone = series.foregoneValue;
    // Sales revenue does not enter here: 2 EUR of compensation against 3 EUR foregone gives -1
    // EUR, whatever was sold.
    series.benchmark = store.compute(n, [compensation, foregone](std::span<double> out) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = compensation[i] - foregone[i];
        }
    });
    series.cumulativeReceipts = store.runningSum(series.receipts);
    return series;
}

std::vector<ProviderSeries> makeProviderSeries() {
    const auto lengths = std::make_shared<const Row>(intervalLengths());
    // One element per entity-list entry, with the other kinds left empty, so that index e means
    // the same entry here and in g_entityTraces.
    std::vector<ProviderSeries> series(g_entityTraces.size());
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Provider) {
            series[e] = providerSeriesOf(g_entityTraces[e], e, lengths);
        }
    }
    return series;
}

bool deriveProviderEconomics() {
    // Clearing first keeps a repeated derivation from listing the same series twice.
    g_providerEconomicsSeries.clear();
    const std::shared_ptr<const std::vector<ProviderSeries>> kept = keptProviderSeries();
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind != EntityKinds::Provider) {
            continue;
        }
        // Unchecked indexing relies on makeProviderSeries having made one element for each trace.
        const ProviderSeries& series = (*kept)[e];
        registerProviderEconomicsSeries(trace, "Offered tariff [EUR/kWh]", series.offeredTariff);
        registerProviderEconomicsSeries(trace, "Settlement tariff [EUR/kWh]",
                                        series.settlementTariff);
        registerProviderEconomicsSeries(trace, "Allocated sales revenue per interval [EUR]",
                                        series.salesRevenue);
        registerProviderEconomicsSeries(trace, "Unsold-offer compensation per interval [EUR]",
                                        series.compensation);
        registerProviderEconomicsSeries(
            trace, "Total receipts per interval (excl. activation) [EUR]", series.receipts);
        registerProviderEconomicsSeries(trace, "Foregone offer revenue per interval [EUR]",
                                        series.foregoneValue);
        registerProviderEconomicsSeries(trace, "Receipts minus offer-value benchmark [EUR]",
                                        series.benchmark);
        registerProviderEconomicsSeries(trace, "Cumulative receipts (excl. activation) [EUR]",
                                        series.cumulativeReceipts);
    }
    return true;
}

} // namespace

std::shared_ptr<const std::vector<ProviderSeries>> keptProviderSeries() {
    // The list stays under this key until the store is cleared, so callers share one set of
    // series.
    return resultStore().kept<std::vector<ProviderSeries>>("provider series", makeProviderSeries);
}

void showProviderEconomicsGraphs(bool deriveOnly) {
    // The check also applies with deriveOnly set: without a completed run the user is told and
    // nothing is derived.
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before requesting Provider Economics graphs.");
        return;
    }
    keptBuild("provider economics", deriveProviderEconomics);
    if (deriveOnly) {
        return;
    }
    // The graph windows belong to the classic result windows, which are not built yet.
}
