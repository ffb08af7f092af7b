/*
 * Checks the small functions that turn a time, a direction or an interval index into a factor or a
 * start time, with the derating windows and the time base set directly in the globals.
 */
#include "engine/derating.h"
#include "engine/interval_time.h"
#include "engine/line_availability.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"

namespace {

using TimeBaseFunctionsTest = EngineFixture;

TEST_F(TimeBaseFunctionsTest, LineEfficiencyFollowsTheDirection) {
    LineRecord line;
    line.efficiencyAB = 0.9;
    line.efficiencyBA = 0.8;
    EXPECT_EQ(lineEfficiency(line, 1), 0.9);
    // Only a positive direction selects the A to B efficiency; zero counts as B to A.
    EXPECT_EQ(lineEfficiency(line, 0), 0.8);
    EXPECT_EQ(lineEfficiency(line, -1), 0.8);
}

TEST_F(TimeBaseFunctionsTest, LinesKeepTheirCapacityAtAllTimes) {
    for (double t : {0.0, 12.5, 1e6}) {
        EXPECT_EQ(lineCapacityAt(0, t, 50.0), 50.0);
        EXPECT_EQ(lineCapacityAt(3, t, 0.0), 0.0);
    }
}

TEST_F(TimeBaseFunctionsTest, OverlappingDeratingWindowsMultiply) {
    // A window holds an index, a start, an end and the fraction lost. At 2.0 both windows of index
    // 0 apply: (1 - 0.2) x (1 - 0.5) = 0.4.
    g_deratingWindows = {{0, 1.0, 3.0, 0.2}, {0, 2.0, 5.0, 0.5}, {1, 0.0, 10.0, 0.9}};
    EXPECT_DOUBLE_EQ(deratingFactor(0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(deratingFactor(0, 1.0), 0.8);
    EXPECT_DOUBLE_EQ(deratingFactor(0, 2.0), 0.4);
    EXPECT_DOUBLE_EQ(deratingFactor(0, 3.0), 0.5); // a window ends before its end time
    EXPECT_DOUBLE_EQ(deratingFactor(1, 3.0), 1.0 - 0.9);
}

TEST_F(TimeBaseFunctionsTest, IntervalStartsStopAtTheDuration) {
    g_duration = 10.0;
    g_timeStep = 3.0;
    const int n = 4;
    EXPECT_EQ(intervalStartTime(0, n), 0.0);
    EXPECT_EQ(intervalStartTime(3, n), 9.0);
    EXPECT_EQ(intervalStartTime(4, n), 10.0); // the last interval is 1 h long
    EXPECT_EQ(intervalStartTime(7, n), 10.0);
    // With a count of 3, index 3 is already past the end, so it yields 10 and not 3 x 3 = 9.
    EXPECT_EQ(intervalStartTime(3, 3), 10.0); // at or beyond the count: the duration
}

} // namespace
