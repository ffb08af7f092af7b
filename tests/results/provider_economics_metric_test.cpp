/*
 * Checks providerEconomicsMetric, which gives the value of a numbered channel at one interval of a
 * graph window. Some channels are read off directly, while others are running sums that are kept
 * between calls. Hand-worked cases fix the meaning of the channels, with and without the
 * settlement flag, and a slow reference that sums from the start is compared at every index of a
 * longer series. The last tests show when kept sums are rebuilt, when the caller has to drop them
 * first, and that windows do not share them.
 */
#include "results/provider_economics_metric.h"

#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Three intervals starting at 0, 1 and 2 h in a 2.5 h window; the series has 2, -1 and 4 kW at
// a tariff of 0.5 EUR/kWh and one recorded revenue of 1.2 EUR in its second list.
class ProviderEconomicsMetricTest : public EngineFixture {
protected:
    // The last interval is cut by the window: it starts at 2 h and the window ends at 2.5 h, so
    // its 4 kW count for half an hour.
    void SetUp() override {
        EngineFixture::SetUp();
        window.intervalStarts = {0, 1, 2};
        window.timeSpan = 2.5;
        series = makeTrace("P1 | Power", 0, 8, {2, -1, 4}, 0.5, {1.2});
    }

    // Reads a channel at rising indices from 0. Counts above three ask for indices past the end on
    // purpose.
    Values channel(int c, std::size_t count) {
        Values values;
        for (std::size_t k = 0; k < count; ++k) {
            values.push_back(providerEconomicsMetric(window, series, k, c));
        }
        return values;
    }

    // gtest builds a new fixture object for each test, so flags and kept sums do not carry over to
    // the next one.
    GraphWindowState window;
    EntityTrace series;
};

void expectNear(const Values& actual, const Values& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " [" << i << "]";
    }
}

TEST_F(ProviderEconomicsMetricTest, PlainChannelsGiveNothingPastTheEnd) {
    expectNear(channel(0, 4), {2, -1, 4, 0}, "power");
    expectNear(channel(1, 4), {1, -0.5, 2, 0}, "financial rate");
    // The recorded revenues are in the trace's soc list, which this channel returns unchanged.
    expectNear(channel(4, 2), {1.2, 0}, "second list");
    // Lengths min(1 h, 2.5 h - t): 1, 1, 0.5; the power is not clamped here.
    expectNear(channel(2, 5), {2, 1, 3, 3, 3}, "cumulative energy");
    expectNear(channel(3, 5), {1, 0.5, 1.5, 1.5, 1.5}, "cumulative amount");
    expectNear(channel(7, 3), {1, 0.5, 1.5}, "a settlement channel without the flag");
}

// In these channels negative power counts as no energy, and a recorded revenue takes precedence
// over energy times tariff. The average price is cumulative revenue over cumulative energy, 2.2 /
// 4 = 0.55, not the mean of the single prices.
TEST_F(ProviderEconomicsMetricTest, SettlementChannelsPriceTheEnergySold) {
    window.externalSalesFamily = true;
    // Energy 2, 0, 2 kWh; revenue the recorded 1.2 EUR, then energy times tariff.
    expectNear(channel(6, 4), {1.2, 0, 1.0, 0}, "revenue");
    expectNear(channel(8, 4), {0.6, 0, 0.5, 0}, "price");
    expectNear(channel(9, 4), {2, 0, 2, 0}, "energy");
    expectNear(channel(7, 5), {1.2, 1.2, 2.2, 2.2, 2.2}, "cumulative revenue");
    expectNear(channel(10, 5), {2, 2, 4, 4, 4}, "cumulative energy");
    expectNear(channel(11, 4), {0.6, 0.6, 0.55, 0.55}, "average price");
    window.lineEconomicsFamily = true;
    // With the second flag the price is the tariff itself, even in the middle interval, where no
    // energy is sold.
    expectNear(channel(8, 3), {0.5, 0.5, 0.5}, "fixed tariff");
    expectNear(channel(0, 1), {2}, "power is no settlement channel");
}

// The channel rule read literally: every running sum recomputed from the first interval.
double metricFromTheStart(const GraphWindowState& w, const EntityTrace& s, std::size_t k, int c) {
    const Values& t = w.intervalStarts;
    const Values& v = s.power;
    const Values& r = s.soc;
    const double span = w.timeSpan;
    const std::size_t n = t.size();
    // Runs to the next start, or to the window's end for the last interval, and never below 0 when
    // an interval starts after that end.
    auto length = [&](std::size_t i) {
        if (i >= n) {
            return 0.0;
        }
        const double next = i + 1 < n ? t[i + 1] : span;
        return std::max(0.0, std::min(next - t[i], span - t[i]));
    };
    auto energy = [&](std::size_t i) {
        return (i < v.size() ? std::max(v[i], 0.0) : 0.0) * length(i);
    };
    // Only the presence of an entry matters, so a recorded revenue of 0 is used as it is.
    auto revenue = [&](std::size_t i) { return i < r.size() ? r[i] : energy(i) * s.tariff; };
    if (w.externalSalesFamily && c >= 6 && c <= 11) {
        if (c == 6) {
            return revenue(k);
        }
        if (c == 8) {
            return w.lineEconomicsFamily ? s.tariff
                   : energy(k) > 1e-12   ? revenue(k) / energy(k)
                                         : 0.0;
        }
        if (c == 9) {
            return energy(k);
        }
        double e = 0.0;
        double a = 0.0;
        // Stops at the shorter of the series and the interval list, so later indices repeat the
        // last sum.
        for (std::size_t i = 0; i <= k && i < v.size() && i < n; ++i) {
            e += energy(i);
            a += revenue(i);
        }
        return c == 7 ? a : c == 10 ? e : e > 1e-12 ? a / e : 0.0;
    }
    if (c == 4) {
        return k < r.size() ? r[k] : 0.0;
    }
    if (c == 0 || c == 1) {
        return k < v.size() ? v[k] * (c == 1 ? s.tariff : 1.0) : 0.0;
    }
    // The plain sums take the distance between the first two starts for every interval, unlike
    // length above, and cut it at the window's end. A single interval gets the whole window.
    const double step = n > 1 ? t[1] - t[0] : span;
    double sum = 0.0;
    for (std::size_t i = 0; i <= k && i < v.size() && i < n; ++i) {
        sum += std::max(0.0, std::min(step, span - t[i])) * v[i] * (c == 2 ? 1.0 : s.tariff);
    }
    return sum;
}

// Runs all flag combinations and goes past the end of the intervals. Channels 5 and 12, which have
// no rule of their own, are included as well. The looser tolerance allows for rounding over
// hundreds of terms.
TEST_F(ProviderEconomicsMetricTest, RunningSumsMatchASumFromTheStartAtEveryIndex) {
    const std::size_t n = 300;
    window.intervalStarts.clear();
    series.power.clear();
    series.soc.clear();
    for (std::size_t i = 0; i < n; ++i) {
        window.intervalStarts.push_back(0.25 * static_cast<double>(i));
        // Spreads the power between -5 and 17 kW, so clamped and unclamped sums differ.
        series.power.push_back(static_cast<double>((i * 7919) % 23) - 5.0);
        if (i % 3 == 0) {
            // Fills 100 entries in a row, so intervals 0 to 99 have a recorded revenue and the
            // later ones fall back to energy times tariff.
            series.soc.push_back(0.01 * static_cast<double>(i));
        }
    }
    series.power.resize(n - 20); // the sums stop with the series
    window.timeSpan = 0.25 * n - 0.1;
    for (bool settlement : {false, true}) {
        for (bool fixedTariff : {false, true}) {
            window.externalSalesFamily = settlement;
            window.lineEconomicsFamily = fixedTariff;
            for (int c = 0; c <= 12; ++c) {
                for (std::size_t k = 0; k < n + 3; ++k) {
                    ASSERT_NEAR(providerEconomicsMetric(window, series, k, c),
                                metricFromTheStart(window, series, k, c), 1e-9)
                        << "channel " << c << " k " << k << " settlement " << settlement;
                }
            }
        }
    }
}

TEST_F(ProviderEconomicsMetricTest, ChangedSeriesAreSummedAfresh) {
    EXPECT_NEAR(providerEconomicsMetric(window, series, 2, 2), 3.0, 1e-12);
    series.power.push_back(1.0); // another length: the sums are rebuilt by themselves
    window.intervalStarts.push_back(2.25);
    window.timeSpan = 3.0;
    // The third interval counts a full hour although the next starts 0.25 h later, because the
    // step comes from the first two starts; the fourth is cut to 3 - 2.25 = 0.75 h.
    EXPECT_NEAR(providerEconomicsMetric(window, series, 3, 2), 2 - 1 + 4 + 0.75, 1e-12);
    series.power[0] = 10.0; // changed in place: the caller forgets the sums first
    forgetProviderEconomicsMetricSums(window);
    EXPECT_NEAR(providerEconomicsMetric(window, series, 3, 2), 10 - 1 + 4 + 0.75, 1e-12);
    // Another series of the same length in the same window, with no call to forget in between: the
    // sums of the first must not be reused.
    const EntityTrace other = makeTrace("P2", 0, 8, {1, 1, 1, 1}, 0.5);
    EXPECT_NEAR(providerEconomicsMetric(window, other, 3, 2), 3.75, 1e-12);
}

// The copy is made after the sums exist and is then asked about a series with the same name and
// length but another first value. It must neither answer with the old 3.0 nor disturb the sums of
// the original window.
TEST_F(ProviderEconomicsMetricTest, EachWindowKeepsItsOwnSums) {
    EXPECT_NEAR(providerEconomicsMetric(window, series, 2, 2), 3.0, 1e-12);
    GraphWindowState copy = window;
    EntityTrace changed = series;
    changed.power[0] = 10.0;
    EXPECT_NEAR(providerEconomicsMetric(copy, changed, 2, 2), 10 - 1 + 4 * 0.5, 1e-12);
    EXPECT_NEAR(providerEconomicsMetric(window, series, 2, 2), 3.0, 1e-12);
}

} // namespace
