#include "engine/profiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ResourceRecord withProfile(std::vector<ProfilePoint> profile, double period, double power = 7.0) {
    ResourceRecord record;
    record.power = power;
    record.profile = std::move(profile);
    record.profilePeriod = period;
    return record;
}

// {(0, 0), (2, 10)} repeated every 2 h: a ramp that drops back to 0 at each period boundary.
const ResourceRecord kRamp = withProfile({{0.0, 0.0}, {2.0, 10.0}}, 2.0);

TEST(ProfilesTest, WithoutACurveTheResourceRunsAtItsPower) {
    const ResourceRecord cases[] = {
        withProfile({}, 2.0),
        withProfile({{0.0, 1.0}, {2.0, 3.0}}, 0.0),
        withProfile({{0.0, 1.0}, {2.0, 3.0}}, -1.0),
    };
    for (const ResourceRecord& record : cases) {
        for (double t : {-3.0, 0.0, 1.25, 50.0}) {
            EXPECT_EQ(profileValueAt(record, t), 7.0);
            EXPECT_EQ(profileMean(record, t, 0.5), 7.0);
            EXPECT_EQ(profileMean(record, t, 0.0), 7.0);
        }
    }
}

TEST(ProfilesTest, OneSampleHoldsEverywhere) {
    const ResourceRecord record = withProfile({{0.0, 4.0}}, 3.0);
    for (double t : {-1.0, 0.0, 2.9, 30.0}) {
        EXPECT_EQ(profileValueAt(record, t), 4.0);
        EXPECT_EQ(profileMean(record, t, 5.5), 4.0);
    }
}

TEST(ProfilesTest, ValueInterpolatesAndWrapsWithThePeriod) {
    EXPECT_DOUBLE_EQ(profileValueAt(kRamp, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(profileValueAt(kRamp, 2.0), 0.0);  // phase 0
    EXPECT_DOUBLE_EQ(profileValueAt(kRamp, -0.5), 7.5); // phase 1.5
    EXPECT_DOUBLE_EQ(profileValueAt(kRamp, 7.0), 5.0);
}

TEST(ProfilesTest, MeanOverAPeriodWrapAndWholePeriods) {
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 0.0, 2.0), 5.0);
    // Head [1, 2], one whole period, tail [0, 1].
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 1.0, 4.0), 5.0);
    // Head [1.5, 2] (mean 8.75) and tail [0, 0.5] (mean 1.25) of the next period.
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 1.5, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 1.5, 0.5), 8.75);
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 4.0, 20.0), 5.0);
}

TEST(ProfilesTest, MeanOfOneIntervalIsTheExactAreaOverItsLength) {
    const ResourceRecord triangle = withProfile({{0.0, 0.0}, {1.0, 10.0}, {2.0, 0.0}}, 2.0);
    EXPECT_DOUBLE_EQ(integrateProfile(triangle, 0.5, 1.5), 7.5);
    EXPECT_DOUBLE_EQ(profileMean(triangle, 0.5, 1.0), 7.5);
    EXPECT_DOUBLE_EQ(profileMean(triangle, 2.25, 0.5), 5.0); // phase 0.25 to 0.75
    EXPECT_DOUBLE_EQ(integrateProfile(triangle, 0.0, 2.0), 10.0);
}

TEST(ProfilesTest, IntegralIsZeroWithoutLength) {
    EXPECT_EQ(integrateProfile(kRamp, 1.0, 1.0), 0.0);
    EXPECT_EQ(integrateProfile(kRamp, 1.5, 0.5), 0.0);
}

TEST(ProfilesTest, MeanWithoutLengthIsTheValue) {
    EXPECT_DOUBLE_EQ(profileMean(kRamp, 1.0, 0.0), 5.0);
    EXPECT_DOUBLE_EQ(profileMean(kRamp, -0.5, -2.0), 7.5);
}

// Profiles that the rule check would refuse still get a defined value.
TEST(ProfilesTest, ProfileNotCoveringItsPeriodUsesTheWrapSegment) {
    const ResourceRecord offset = withProfile({{1.0, 10.0}, {3.0, 30.0}}, 4.0);
    EXPECT_DOUBLE_EQ(profileValueAt(offset, 0.5), 15.0); // from (3, 30) to (5, 10)
    EXPECT_DOUBLE_EQ(profileValueAt(offset, 3.5), 25.0);
    EXPECT_DOUBLE_EQ(profileValueAt(offset, 2.0), 20.0);
    // A wrap segment of no length gives the last sample's value instead of a division by 0.
    const ResourceRecord noWrap = withProfile({{1.0, 4.0}, {3.0, 8.0}}, 2.0);
    EXPECT_EQ(profileValueAt(noWrap, 0.5), 8.0);
}

TEST(ProfilesTest, SamplesOutOfOrderFollowTheFirstPairHoldingThePhase) {
    const ResourceRecord unordered =
        withProfile({{0.0, 0.0}, {1.0, 10.0}, {0.5, 0.0}, {2.0, 0.0}}, 2.0);
    EXPECT_DOUBLE_EQ(profileValueAt(unordered, 0.75), 7.5);
    EXPECT_DOUBLE_EQ(profileValueAt(unordered, 1.5), 0.0);
    // Pieces [0, 1] and [1, 2]: the sample at 0.5 lies behind the running start.
    EXPECT_DOUBLE_EQ(integrateProfile(unordered, 0.0, 2.0), 5.0);
    EXPECT_DOUBLE_EQ(profileMean(unordered, 0.0, 2.0), 2.5);
}

} // namespace
