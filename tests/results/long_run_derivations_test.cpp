// Results derived from a run long enough to be cut into stretches of intervals that threads
// work on side by side: each must read as one pass in interval order gives it.

#include "bench/synthetic_results.h"
#include "engine/recorded_results.h"
#include "results/acquisition_valuation.h"
#include "results/economics_inputs.h"
#include "results/result_access.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/stability_factors.h"
#include "results/transmission_charges.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

// Gives every test the same synthetic run, filled anew before it starts. The acquisition test
// walks HUBs 0 to 2, so the run needs at least three HUBs.
class LongRunTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fillSyntheticRun({3, 2, 20000, 0.25});
    }
};

// Copies the series into a plain vector, which can be indexed and compared as a whole, length
// included.
std::vector<double> valuesOf(const SeriesValues& series) {
    const std::span<const double> span = series.span();
    return {span.begin(), span.end()};
}

// The HUB's record whose label ends in `title`.
const SeriesRecord* recordNamed(const std::vector<SeriesRecord>& records, int hub,
                                const std::string& title) {
    // The label has more text in front of the title, hence the match on its end, and the HUB
    // number tells apart records with the same title. The first match wins. The pointer refers
    // into the given vector and is good only until that is rebuilt.
    for (const SeriesRecord& record : records) {
        if (record.hub == hub && record.name.ends_with(title)) {
            return &record;
        }
    }
    return nullptr;
}

// Compares by index, so a stretch written to the wrong place fails even if all values are present.
// The checks are fatal to stop at the first bad interval, whose number k is printed, instead of
// reporting thousands.
TEST_F(LongRunTest, SnapshotsCopyEveryIntervalInOrder) {
    const std::vector<IntervalSnapshot> snapshots = getIntervalSnapshots();
    ASSERT_EQ(snapshots.size(), g_intervals.size());
    for (std::size_t k = 0; k < snapshots.size(); ++k) {
        const IntervalRecord& interval = g_intervals[k];
        const IntervalSnapshot& s = snapshots[k];
        ASSERT_EQ(s.start, interval.start) << k;
        ASSERT_EQ(s.lineSentForward, interval.sentAB) << k;
        ASSERT_EQ(s.lineSentReverse, interval.sentBA) << k;
        ASSERT_EQ(s.hubGeneration, interval.providerPower) << k;
        ASSERT_EQ(s.hubDemand, interval.demand) << k;
        ASSERT_EQ(s.hubUnserved, interval.unserved) << k;
        ASSERT_EQ(s.hubStoredEnergy, interval.storedEnergy) << k;
        ASSERT_EQ(s.lineCapacityForward, interval.limitAB) << k;
        ASSERT_EQ(s.lineCapacityReverse, interval.limitBA) << k;
    }
}

// The kept charges and the ledger form, which books entry after entry over the whole run,
// agree to the last bit.
TEST_F(LongRunTest, TransmissionChargesMatchTheLedgerBookedEntryByEntry) {
    const TransmissionChargeLedger ledger = allocateTransmissionCharges();
    const std::shared_ptr<const TransmissionCharges> charges = keptTransmissionCharges();
    // Requires more than two ledger entries per line, so that two empty results cannot pass by
    // agreeing with each other.
    ASSERT_GT(ledger.name.size(), 2 * g_lines.size());
    // Exact equality is meant here: floating-point addition depends on its order, so sums formed
    // in another order could differ in the last bits.
    EXPECT_EQ(charges->totalCharge, ledger.totalCharge);
    EXPECT_EQ(charges->totalChargeSum, ledger.totalChargeSum);
    EXPECT_EQ(charges->allocated, ledger.allocated);
    EXPECT_EQ(charges->consumerAllocation, ledger.consumerAllocation);
}

// Repeats the split one interval at a time with allocateProportionally and adds the totals from
// the first interval to the last. Subtotals per stretch, added up afterwards, could round
// differently and fail the exact comparison.
TEST_F(LongRunTest, SinkerTotalsAddTheIntervalsInOrder) {
    const SinkerCompensationAllocation allocation =
        allocateSinkerCompensation(readConsumerServedEnergy());
    const ConsumerServedEnergy reads = readConsumerServedEnergy();
    double pool = 0.0;
    double allocated = 0.0;
    double unallocated = 0.0;
    for (std::size_t j = 0; j < allocation.pool.size(); ++j) {
        // The served energy is stored per Consumer and then per interval, so one interval's
        // weights are gathered across the Consumers. Their order is kept, which lets shares[k] be
        // compared with consumerShares[k].
        Values weights;
        for (const Values& served : reads.served) {
            weights.push_back(served[j]);
        }
        const ProportionalAllocation split = allocateProportionally(allocation.pool[j], weights);
        ASSERT_EQ(allocation.allocated[j], split.allocated) << j;
        ASSERT_EQ(allocation.totalWeight[j], split.totalWeight) << j;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            ASSERT_EQ(allocation.consumerShares[k][j], split.shares[k]) << j;
        }
        pool += allocation.pool[j];
        allocated += allocation.allocated[j];
        unallocated += allocation.unallocated[j];
    }
    EXPECT_EQ(allocation.totalPool, pool);
    EXPECT_EQ(allocation.totalAllocated, allocated);
    EXPECT_EQ(allocation.totalUnallocated, unallocated);
}

// Checks the two series in which an interval depends on the one before it. Where a stretch begins,
// that neighbour belongs to another stretch, so the loop covers the whole run rather than samples.
TEST_F(LongRunTest, AcquisitionSeriesRunThroughTheWholeRun) {
    ASSERT_TRUE(computeAcquisitionValuation());
    for (int hub = 0; hub < 3; ++hub) {
        const SeriesRecord* highest =
            recordNamed(g_acquisitionValuationSeries, hub,
                        "Highest active supply tariff - NOT true marginal cost [EUR/kWh]");
        const SeriesRecord* change =
            recordNamed(g_acquisitionValuationSeries, hub,
                        "Change in highest active tariff [EUR/kWh per interval]");
        const SeriesRecord* cumulative = recordNamed(g_acquisitionValuationSeries, hub,
                                                     "Cumulative gross acquisition cost [EUR]");
        // All three pointers are dereferenced next, so a missing record has to end the test here.
        ASSERT_TRUE(highest && change && cumulative);
        const Values h = valuesOf(highest->power);
        const Values c = valuesOf(change->power);
        const Values sum = valuesOf(cumulative->power);
        ASSERT_EQ(h.size(), g_intervals.size());
        // The first interval has no predecessor, and its change is defined as 0.
        EXPECT_EQ(c[0], 0.0);
        for (std::size_t j = 1; j < h.size(); ++j) {
            ASSERT_EQ(c[j], h[j] - h[j - 1]) << j;
            ASSERT_GE(sum[j], sum[j - 1]) << j;
        }
        // A series of zeros would also never fall, so the final sum must be positive.
        EXPECT_GT(sum.back(), 0.0);
    }
}

// Rebuilds the Sinker total trace by trace in the order of g_entityTraces and expects the computed
// series to equal it exactly, in values and in length.
TEST_F(LongRunTest, StabilityTotalsAddTheTracesOfEveryInterval) {
    computeStabilityFactors();
    Values sinker(g_intervals.size(), 0.0);
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind == EntityKinds::Sinker) {
            // A trace shorter than the run adds nothing after its end, and negative power counts
            // as 0.
            for (std::size_t k = 0; k < sinker.size() && k < trace.power.size(); ++k) {
                sinker[k] += std::max(0.0, trace.power[k]);
            }
        }
    }
    const SeriesRecord* total = nullptr;
    for (const SeriesRecord& series : g_stabilitySeries) {
        if (series.name == "Total Sinker absorbed power [kW]") {
            total = &series;
        }
    }
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(valuesOf(total->power), sinker);
    // Makes sure the run has Sinker power at all; otherwise two rows of zeros would match.
    EXPECT_GT(*std::max_element(sinker.begin(), sinker.end()), 0.0);
}

} // namespace
