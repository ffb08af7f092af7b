// The audits' rows given on demand read as the whole lists that the audits build: every row in
// any order, every scope's table, figures and counts.

#include "bench/synthetic_results.h"
#include "results/economic_audit_rows.h"
#include "results/economic_balance_audit.h"
#include "results/energy_audit_rows.h"
#include "results/energy_balance_audit.h"
#include "results/result_store.h"
#include "views/energy_balance_auditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Each test starts from the same synthetic run. Its 300 is the interval count: the tests below
// touch interval 120 and power sample 299, the last one. Derived results are cleared on both
// sides, so every test computes its audits from its own run.
class AuditRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearDerivedResults();
        fillSyntheticRun({3, 2, 300, 0.5});
    }
    void TearDown() override { clearDerivedResults(); }
};

TEST_F(AuditRowsTest, EconomicRowsOnDemandAreTheListsRowsInAnyOrder) {
    const std::shared_ptr<const EconomicAuditRows> rows = recordedEconomicAudit();
    const std::vector<EconomicAuditRow> all = buildEconomicBalanceAudit();
    ASSERT_EQ(rows->size(), all.size());
    // The literal 300 * 13 = 3900 rows keeps two empty audits from passing as equal.
    ASSERT_EQ(all.size(), 300u * (6 + 7));
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed repeats an order that failed. Shuffled reads show that row r doesn't depend
    // on row r - 1 having been asked for first.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t r : order) {
        const EconomicAuditRow row = rows->row(r);
        ASSERT_EQ(row.time, all[r].time) << r;
        ASSERT_EQ(row.account, all[r].account) << r;
        ASSERT_EQ(row.recorded, all[r].recorded) << r;
        ASSERT_EQ(row.expected, all[r].expected) << r;
        ASSERT_EQ(row.difference, all[r].difference) << r;
        ASSERT_EQ(row.assessed, all[r].assessed) << r;
    }
    const std::shared_ptr<const EconomicAuditRows> listed = economicAuditRowsOf(all);
    EXPECT_EQ(rows->maximumCheckedResidual(), listed->maximumCheckedResidual());
    // Without a nonzero residual the comparison above could hold trivially, with zero on both
    // sides.
    EXPECT_GT(rows->maximumCheckedResidual(), 0.0);
    for (double tolerance : {0.0, 1e-9, 1e-3, 1.0, 1e6}) {
        EXPECT_EQ(rows->violations(tolerance), listed->violations(tolerance)) << tolerance;
    }
    const EconomicAuditAccounts accounts = rows->accounts();
    const EconomicAuditAccounts expected = listed->accounts();
    // This one must stop the test, because the loop below uses one index for both account lists.
    ASSERT_EQ(accounts.names, expected.names);
    for (std::size_t a = 0; a < accounts.names.size(); ++a) {
        EXPECT_EQ(accounts.rowsOf(a), expected.rowsOf(a)) << accounts.names[a];
    }
}

TEST_F(AuditRowsTest, EnergyRowsOnDemandReadAsTheWholeList) {
    const std::shared_ptr<const EnergyAuditRows> rows = recordedEnergyAudit();
    const std::shared_ptr<const EnergyAuditRows> listed =
        energyAuditRowsOf(buildEnergyBalanceAudit());
    ASSERT_FALSE(rows->empty());
    // Scope -1 is the entire network and 0 to 2 are the run's three HUBs.
    for (int scope : {-1, 0, 1, 2}) {
        ASSERT_EQ(rows->tableSize(scope), listed->tableSize(scope)) << scope;
        // Reads from the last row to the first. The test comes before the decrement, so an empty
        // table runs no step and the unsigned k is never used after wrapping.
        for (std::size_t k = rows->tableSize(scope); k-- > 0;) {
            const EnergyAuditTableRow row = rows->tableRow(scope, k);
            const EnergyAuditTableRow expected = listed->tableRow(scope, k);
            ASSERT_EQ(row.time, expected.time);
            ASSERT_EQ(row.energies, expected.energies) << scope << " " << k;
        }
        const EnergyAuditFigures figures = rows->figures(scope);
        const EnergyAuditFigures expected = listed->figures(scope);
        EXPECT_EQ(figures.cumulativeResidual, expected.cumulativeResidual);
        EXPECT_EQ(figures.maximumResidual, expected.maximumResidual);
        EXPECT_EQ(figures.peakHubResidual, expected.peakHubResidual);
        EXPECT_EQ(figures.peakBatteryResidual, expected.peakBatteryResidual);
        for (double tolerance : {0.0, 1e-6, 0.5, 50.0}) {
            const EnergyAuditViolations counts = rows->violations(scope, tolerance);
            const EnergyAuditViolations want = listed->violations(scope, tolerance);
            EXPECT_EQ(counts.intervalsAboveTolerance, want.intervalsAboveTolerance);
            EXPECT_EQ(counts.hubIntervals, want.hubIntervals);
            EXPECT_EQ(counts.batteryIntervals, want.batteryIntervals);
        }
    }
}

TEST_F(AuditRowsTest, AnIncompleteRecordEmptiesBothAudits) {
    // One missing demand value in one interval is enough: both audits must come back empty, not
    // just one row shorter.
    g_intervals[120].demand.pop_back();
    EXPECT_TRUE(recordedEnergyAudit()->empty());
    EXPECT_TRUE(recordedEconomicAudit()->empty());
    // Restores the shortened interval, so that the NaN set next is the only defect in the record.
    fillSyntheticRun({3, 2, 300, 0.5});
    g_entityTraces[1].power[299] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(recordedEnergyAudit()->empty());
    EXPECT_TRUE(recordedEconomicAudit()->empty());
}

} // namespace
