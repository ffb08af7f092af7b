/*
 * Exercises the store that keeps derived series, and the catalogues built on it. A SeriesValues is
 * a handle into a ResultStore: it knows its size, but a computed one runs its recipe only when its
 * values are read, and the store gives values back to stay within a byte budget. The first tests
 * drive a local store; the later ones set up a market or make a run, request catalogues and
 * compare data pointers to see that repeated series have one storage. Clearing the store, by
 * invalidateResults or at the start of a run, leaves handles still held elsewhere empty.
 */
#include "results/result_store.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "results/consumer_economics.h"
#include "results/hub_economics.h"
#include "results/provider_economics.h"
#include "results/result_access.h"
#include "results/series_catalogue.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/stability_factors.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <string>
#include <vector>

namespace {

TEST(SeriesValuesTest, ComputedOnTheFirstReadOnceAndHandedOnWithoutKeeping) {
    ResultStore store;
    int runs = 0;
    // The recipe gets a zero-filled buffer of the requested size and is run later, on reads, so
    // what it captures by reference must outlive those reads.
    const SeriesValues computed = store.compute(3, [&runs](std::span<double> out) {
        ++runs;
        out[0] = 1.0;
        out[2] = 3.0;
    });
    EXPECT_EQ(computed.size(), 3u);
    // Filled with 9 so that the 0 in the middle has to come from the copy.
    std::vector<double> copy(3, 9.0);
    computed.copyTo(copy);
    EXPECT_EQ(copy, (Values{1, 0, 3})); // what the recipe leaves alone is 0
    EXPECT_EQ(store.heldBytes(), 0u);   // handing on keeps nothing
    EXPECT_EQ(computed, (Values{1, 0, 3}));
    EXPECT_EQ(computed[2], 3.0);
    // One run for copyTo, which kept nothing, and one for the comparison, which kept its values
    // for the indexed read. Asking for the size cost none.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(store.heldBytes(), 3 * sizeof(double));

    // Each value is the sum up to that place: 1, 1 + 0 = 1, 1 + 3 = 4.
    const SeriesValues sums = store.runningSum(computed);
    EXPECT_EQ(sums, (Values{1, 1, 4}));
    EXPECT_EQ(runs, 2); // the kept values were read, not computed again
}

TEST(SeriesValuesTest, RowsConstantsAndLeadingValuesAreViewsOfOneStore) {
    ResultStore store;
    std::vector<double> row = {2, 4};
    // A row is viewed in place, not copied, so the vector has to stay alive and keep its buffer
    // for as long as the view is read.
    const SeriesValues viewed = store.row(row);
    EXPECT_TRUE(viewed.sharesStorageWith(store.row(row)));
    EXPECT_EQ(viewed.data(), row.data());
    // A size beyond the row's own gives values padded with 0; at the row's own size the plain view
    // is handed out again.
    EXPECT_EQ(store.rowOfSize(row, 3), (Values{2, 4, 0}));
    EXPECT_TRUE(store.rowOfSize(row, 2).sharesStorageWith(viewed));

    // Value and length together pick the storage: the same pair shares it, another length does
    // not.
    EXPECT_TRUE(store.constant(0.5, 4).sharesStorageWith(store.constant(0.5, 4)));
    EXPECT_FALSE(store.constant(0.5, 4).sharesStorageWith(store.constant(0.5, 5)));

    // The result is one longer than its input. It is read once through iterators and once by
    // comparison, and both ways must give the same values.
    const SeriesValues led = store.leading(-1.0, viewed);
    EXPECT_EQ(led.size(), 3u);
    EXPECT_EQ(std::vector<double>(led.begin(), led.end()), (Values{-1, 2, 4}));
    EXPECT_EQ(led, (Values{-1, 2, 4}));

    // Clearing empties the handles already given out instead of leaving them pointing at freed
    // memory.
    store.clear();
    EXPECT_TRUE(viewed.empty());
    EXPECT_TRUE(led.empty());
    EXPECT_EQ(store.seriesCount(), 0u);
    EXPECT_EQ(row, (Values{2, 4})); // a row kept elsewhere is not the store's to free
}

// A budget of two series' values: reading a third gives back the one read longest ago unless a
// hold keeps it; given-back values read the same when computed again, and inputs read inside a
// recipe stay at hand until it ends.
TEST(SeriesValuesTest, ValuesNoOneHoldsAreGivenBackAndComputedAgainWhenRead) {
    ResultStore store;
    constexpr std::size_t kSize = 1000;
    store.setComputedValueBudget(2 * kSize * sizeof(double));
    std::vector<int> runs(4, 0);
    std::vector<SeriesValues> series;
    for (int s = 0; s < 4; ++s) {
        // The index s is captured by value because the loop variable is gone when the recipe runs;
        // runs is captured by reference to count across recipes. Value i of series s is 10 * s +
        // i, so entry 5 of series 1 is 15.
        series.push_back(store.compute(kSize, [s, &runs](std::span<double> out) {
            ++runs[static_cast<std::size_t>(s)];
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = 10.0 * s + static_cast<double>(i);
            }
        }));
    }
    const std::vector<double> first = series[0].toVector();
    series[1].span();
    series[0].span(); // read again: series 1 is now the oldest
    series[2].span();
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(store.heldBytes(), 2 * kSize * sizeof(double));
    // Reading series 1 now pushes out series 0, which was last read before series 2. That is why
    // series 0 needs a second run when it is read next.
    EXPECT_EQ(series[1][5], 15.0); // given back, computed again
    EXPECT_EQ(runs[1], 2);
    EXPECT_EQ(series[0].toVector(), first);
    EXPECT_EQ(runs[0], 2);

    {
        // The hold lasts to the end of this block. While it lives, series 3 stays on top of the
        // two series the budget allows, so the three reads that follow cannot push it out.
        const SeriesHold held = series[3].hold();
        for (int s = 0; s < 3; ++s) {
            series[static_cast<std::size_t>(s)].span();
        }
        EXPECT_EQ(runs[3], 1);
        EXPECT_EQ(held.span()[7], 37.0); // kept for the hold, over the budget
        EXPECT_EQ(series[3][7], 37.0);
        EXPECT_EQ(runs[3], 1);
        EXPECT_EQ(store.heldBytes(), 3 * kSize * sizeof(double));
    }
    EXPECT_EQ(store.heldBytes(), 2 * kSize * sizeof(double)); // the hold gone, back to budget

    // A recipe reading three inputs by bare spans: none is given back before it ends.
    const SeriesValues total = store.compute(kSize, [&series](std::span<double> out) {
        // There is room for two series, so giving one back when c is read would leave the span a
        // or b dangling.
        const std::span<const double> a = series[0].span();
        const std::span<const double> b = series[1].span();
        const std::span<const double> c = series[2].span();
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = a[i] + b[i] + c[i];
        }
    });
    EXPECT_EQ(total[4], 0.0 + 4 + 14 + 24);
    EXPECT_LE(store.heldBytes(), 2 * kSize * sizeof(double));
}

// The market has P1, C1 and S1 in HUB1 over two intervals and no battery; the sizes and messages
// expected below rest on that.
class ResultStoreTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installOneHubMarket();
    }
};

// Gives a reference into the catalogue, to be used only until that catalogue is rebuilt or
// cleared. An unknown label gives one shared empty series, so two unknown labels would yield equal
// pointers; a size check before the pointer comparison rules that out.
const SeriesValues& valuesOf(const std::vector<SeriesRecord>& catalogue, const std::string& label) {
    const SeriesRecord* series = findSeries(catalogue, label);
    static const SeriesValues none;
    return series != nullptr ? series->power : none;
}

TEST_F(ResultStoreTest, ARepeatedSeriesIsTheOriginalsStore) {
    // The Provider series are requested explicitly, before the HUB catalogue that repeats two of
    // them.
    showProviderEconomicsGraphs(true);
    ASSERT_TRUE(buildHubEconomicsSeries());
    struct Pair {
        const std::vector<SeriesRecord>* catalogue;
        std::string original;
        std::string repeated;
    };
    const Pair pairs[] = {
        {&g_consumerEconomicsSeries, "C1 | Total estimated expenditure [EUR/interval]",
         "CONSUMERS | HUB1 | C1 | Total estimated expenditure [EUR/interval]"},
        {&g_sinkerEconomicsSeries, "S1 | Compensation received [EUR/interval]",
         "SINKERS | HUB1 | S1 | Compensation received [EUR/interval]"},
        {&g_acquisitionValuationSeries, "HUB1 | Cumulative gross acquisition cost [EUR]",
         "HUB ECONOMICS | HUB1 | HUB1 | Cumulative gross acquisition cost [EUR]"},
        {&g_providerEconomicsSeries, "P1 | Total receipts per interval (excl. activation) [EUR]",
         "PROVIDERS | HUB1 / P1 | Total receipts [EUR/interval]"},
        {&g_providerEconomicsSeries, "P1 | Cumulative receipts (excl. activation) [EUR]",
         "PROVIDERS | HUB1 / P1 | Cumulative receipts [EUR]"},
    };
    for (const Pair& pair : pairs) {
        const SeriesValues& original = valuesOf(*pair.catalogue, pair.original);
        const SeriesValues& repeated = valuesOf(g_hubEconomicsSeries, pair.repeated);
        ASSERT_EQ(original.size(), 2u) << pair.original;
        // Equal pointers, not just equal values: the HUB series is the original under another
        // name.
        EXPECT_EQ(repeated.data(), original.data()) << pair.repeated;
    }
    // The Sinker compensation a Consumer carries is one series in both catalogues, and so is
    // a recorded row: the Consumer's attributed price is the settlement table's row.
    EXPECT_EQ(
        valuesOf(g_consumerEconomicsSeries, "C1 | Sinker remuneration share [EUR/interval]").data(),
        valuesOf(g_sinkerEconomicsSeries, "C1 | Allocated Sinker compensation [EUR/interval]")
            .data());
    EXPECT_EQ(
        valuesOf(g_consumerEconomicsSeries, "C1 | Attributed supply procurement tariff [EUR/kWh]")
            .data(),
        g_consumerSettlementPrice[1].data());
}

TEST_F(ResultStoreTest, CurvesShareTheRunsTimeGridAndShowTheirSeries) {
    const CurveList curves = buildSeriesCatalogue(2, true);
    ASSERT_EQ(curves.size(), 14u);
    for (const CurveRecord& curve : curves) {
        EXPECT_TRUE(curve.boundaries.sharesStorageWith(curves[0].boundaries)) << curve.name;
    }
    // A rate curve shows its series' values; a cumulative one starts at 0 before them.
    EXPECT_EQ(curves[2].values.data(), valuesOf(g_consumerEconomicsSeries, curves[2].name).data());
    EXPECT_TRUE(curves[2].times.sharesStorageWith(curves[0].times));
    EXPECT_EQ(curves[8].name, "C1 | Cumulative net advantage [EUR]");
    // A rate curve is drawn at the interval starts. A cumulative one has a value at each boundary,
    // one more than there are intervals, and so uses the boundary grid as its times.
    EXPECT_TRUE(curves[8].times.sharesStorageWith(curves[8].boundaries));
    EXPECT_EQ(curves[8].values[0], 0.0);
    // Shifted by one: the value at boundary 1 is the series' value for interval 0.
    EXPECT_EQ(curves[8].values[1], valuesOf(g_consumerEconomicsSeries, curves[8].name)[0]);

    const FlowTraceList traces = getFlowTraces();
    ASSERT_EQ(traces.size(), 3u);
    // The trace's power is the recorded row itself, not a copy of it.
    EXPECT_EQ(traces[0].power.data(), g_entityTraces[0].power.data());
    EXPECT_EQ(
        traces[1].unitPrice.data(),
        valuesOf(g_consumerEconomicsSeries, "C1 | Effective billed price proxy [EUR/kWh]").data());
}

TEST_F(ResultStoreTest, ALaterRequestGetsTheKeptResultAndItsMessages) {
    const CurveList first = buildSeriesCatalogue(3, true); // the network has no battery
    // An empty result has to bring its message again: two requests, two notices.
    const CurveList second = buildSeriesCatalogue(3, true);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(notices,
              (std::vector<std::string>{"No B_Storage resources in the completed simulation.",
                                        "No B_Storage resources in the completed simulation."}));
    const CurveList topology = buildSeriesCatalogue(6, true);
    // sameListAs asks for the same kept list, not for equal content. The flag separates two lists
    // for group 6 but makes no difference for group 8.
    EXPECT_TRUE(topology.sameListAs(buildSeriesCatalogue(6, true)));
    EXPECT_FALSE(topology.sameListAs(buildSeriesCatalogue(6, false)));
    EXPECT_TRUE(getFlowTraces().sameListAs(getFlowTraces()));
    EXPECT_TRUE(selectStabilitySeries(8).sameListAs(selectStabilitySeries(8)));
    EXPECT_TRUE(buildSeriesCatalogue(8, true).sameListAs(buildSeriesCatalogue(8, false)));
    // The Consumer series are built once: the flow traces show the catalogue's own.
    const SeriesValues total =
        valuesOf(g_consumerEconomicsSeries, "C1 | Total estimated expenditure [EUR/interval]");
    ASSERT_TRUE(buildConsumerEconomicsSeries());
    EXPECT_TRUE(total.sharesStorageWith(
        valuesOf(g_consumerEconomicsSeries, "C1 | Total estimated expenditure [EUR/interval]")));
}

TEST_F(ResultStoreTest, InvalidateResultsFreesEveryDerivedResult) {
    const CurveList curves = buildSeriesCatalogue(6, true);
    const FlowTraceList traces = getFlowTraces();
    ASSERT_FALSE(curves.empty());
    // A handle kept apart from the list; its size of 2 here makes the later emptiness meaningful.
    const SeriesValues kept = curves[0].values;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_GT(resultStore().seriesCount(), 0u);

    invalidateResults();
    EXPECT_EQ(resultStore().seriesCount(), 0u);
    EXPECT_EQ(resultStore().heldBytes(), 0u);
    EXPECT_TRUE(g_hubEconomicsSeries.empty());
    EXPECT_TRUE(g_consumerEconomicsSeries.empty());
    // What a holder kept reads as empty: its values are gone with the run.
    EXPECT_TRUE(kept.empty());
    // The lists still have their entries; only the values behind them are gone.
    EXPECT_TRUE(curves[0].times.empty());
    EXPECT_TRUE(traces[1].unitPrice.empty());
    EXPECT_TRUE(buildSeriesCatalogue(6, true).empty());
}

using ResultStoreRunTest = RunFixture;

TEST_F(ResultStoreRunTest, TheStartOfARunFreesTheLastRunsResultsBeforeItRecords) {
    installEmptyHubs(1);
    g_hubs[0].providers.push_back(resource("P1", 10.0));
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    g_duration = 2.0;
    g_timeStep = 1.0;
    // A first run with an empty callback supplies the results that the next run has to drop.
    ezuRun({});
    const CurveList curves = buildSeriesCatalogue(2, true);
    ASSERT_EQ(curves.size(), 14u);
    const SeriesValues kept = curves[3].values;
    ASSERT_EQ(kept.size(), 2u);

    // 99 means that the callback has not been called yet; if it never were, the comparisons with 0
    // would fail.
    std::size_t seriesAtStart = 99;
    std::size_t keptAtStart = 99;
    ezuRun([&] {
        // Only the first call is recorded, so later ones cannot overwrite what was seen at the
        // start.
        if (seriesAtStart == 99) {
            seriesAtStart = resultStore().seriesCount();
            keptAtStart = kept.size();
        }
        // Returning false lets the run go on to valid results.
        return false;
    });
    EXPECT_EQ(seriesAtStart, 0u);
    EXPECT_EQ(keptAtStart, 0u);
    EXPECT_TRUE(g_resultsValid);
    EXPECT_EQ(buildSeriesCatalogue(2, true).size(), 14u);
    // The new run has as many curves but gives another list than the one still held from the first
    // run.
    EXPECT_FALSE(buildSeriesCatalogue(2, true).sameListAs(curves));
}

} // namespace
