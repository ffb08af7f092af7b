#include "engine/profiles.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// The cursor's mean is the search's mean, bit for bit, for profiles that start at 0 or later and
// end at the period or before it, as the run's times advance, wrap and jump back.
TEST(ProfilesTest, CursorMeansEqualTheSearchedMeans) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int trial = 0; trial < 300; ++trial) {
        const double period = 0.5 + 30.0 * uniform();
        std::vector<ProfilePoint> samples;
        double time = trial % 3 == 0 ? 0.3 * period * uniform() : 0.0;
        const int count = 2 + trial % 17;
        for (int k = 0; k < count && time <= period; ++k) {
            samples.push_back({time, 50.0 * uniform() - 10.0});
            time += period / count * (0.2 + 1.6 * uniform());
        }
        if (trial % 4 != 0 && samples.back().time < period) {
            samples.push_back({period, samples.front().value});
        }
        const ResourceRecord record = withProfile(samples, period);
        ASSERT_TRUE(profileTimesIncrease(record));
        ProfileCursor cursor;
        const double step = trial % 5 == 0 ? period * 1.7 : period / (1.0 + 40.0 * uniform());
        for (int i = 0; i < 200; ++i) {
            const double t = i == 120 ? 3.0 * uniform() : i * step + (i > 120 ? 0.1 : 0.0);
            const double dt = i % 7 == 0 ? step * 0.001 : step;
            EXPECT_EQ(profileMean(record, t, dt, true, cursor), profileMean(record, t, dt))
                << "trial " << trial << " t " << t;
        }
    }
}

} // namespace
