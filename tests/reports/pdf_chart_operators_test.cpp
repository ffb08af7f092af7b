/*
 * Compares the operators that drawPdfTimeSeriesChart and drawChartCurve append to a page with
 * exact text, so a changed coordinate, colour or drawing order fails here.
 * ChartOperatorsTest::chart() sets the global time step and returns a fresh page; tests that call
 * the drawing function directly set g_timeStep themselves. In the upper half the plot spans x 75
 * to 551 and y 464 to 690, and the expected coordinates follow from that. ChartColumnsTest skips
 * the page layout and draws into a tiny box, while one long-curve test compares rendered pictures.
 */
#include "reports/pdf_time_series_chart.h"

#include "engine/configuration_state.h"
#include "reports/pdf_document_writer.h"
#include "support/engine_fixture.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

EntityTrace trace(std::string name, std::vector<double> power, std::vector<double> soc = {}) {
    EntityTrace series;
    series.name = std::move(name);
    series.power = std::move(power);
    series.soc = std::move(soc);
    return series;
}

std::vector<double> startTimes(std::size_t count, double step) {
    std::vector<double> times;
    for (std::size_t i = 0; i < count; ++i) {
        times.push_back(static_cast<double>(i) * step);
    }
    return times;
}

// The part of a chart from its first marker to its last.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    // The text of `from` is part of the result, that of `to` is not. A missing marker gives an
    // empty string, which fails the caller's comparison instead of making substr throw.
    const std::size_t start = text.find(from);
    const std::size_t end = text.find(to, start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : text.substr(start, end - start);
}

class ChartOperatorsTest : public EngineFixture {
protected:
    PdfPage chart(const EntityTrace& series, int quantity, double duration, double step,
                  int lowerHalf = 0, std::string_view unitLabel = {},
                  const char* caption = "Time-dependent power") {
        // The chart reads the step from this global, not from an argument, so it has to be set
        // before drawing. The same step spaces the start times below, which keeps the two in
        // agreement.
        g_timeStep = step;
        PdfPage page;
        drawPdfTimeSeriesChart(page, caption, series, quantity,
                               startTimes(series.power.size(), step), duration, lowerHalf,
                               unitLabel);
        return page;
    }
};

// Two intervals of 12 h, values 2 and 5: axis 0..5.5, a 4-h time grid, stairs.
TEST_F(ChartOperatorsTest, PowerChartIsExactlyTheseOperators) {
    // A value v lies at y = 464 + 226 * v / 5.5, so 2 gives 546.182 and 5 gives 669.455. Hour
    // labels start 9 pt left of their grid line but are held between x 73 and 523, which is why 0h
    // and 24h break the pattern.
    EXPECT_EQ(chart(trace("P1 [kW]", {2, 5}), 0, 24, 12),
              "BT /F1 10.000 Tf 36.000 772.000 Td (Time-dependent power  |  P1 [kW]) Tj ET\n"
              "BT /F1 8.000 Tf 36.000 757.000 Td (Power [kW]) Tj ET\n"
              "0.76 0.79 0.82 RG 0.5 w\n"
              "75.000 464.000 m 551.000 464.000 l S\n"
              "BT /F1 7.000 Tf 23.000 461.000 Td (0.000) Tj ET\n"
              "75.000 520.500 m 551.000 520.500 l S\n"
              "BT /F1 7.000 Tf 23.000 517.500 Td (1.375) Tj ET\n"
              "75.000 577.000 m 551.000 577.000 l S\n"
              "BT /F1 7.000 Tf 23.000 574.000 Td (2.750) Tj ET\n"
              "75.000 633.500 m 551.000 633.500 l S\n"
              "BT /F1 7.000 Tf 23.000 630.500 Td (4.125) Tj ET\n"
              "75.000 690.000 m 551.000 690.000 l S\n"
              "BT /F1 7.000 Tf 23.000 687.000 Td (5.500) Tj ET\n"
              "q 0.79 0.82 0.85 RG 0.45 w [2 3] 0 d\n"
              "75.000 464.000 m 75.000 690.000 l S\n"
              "154.333 464.000 m 154.333 690.000 l S\n"
              "233.667 464.000 m 233.667 690.000 l S\n"
              "313.000 464.000 m 313.000 690.000 l S\n"
              "392.333 464.000 m 392.333 690.000 l S\n"
              "471.667 464.000 m 471.667 690.000 l S\n"
              "551.000 464.000 m 551.000 690.000 l S\n"
              "Q\n"
              "BT /F1 7.000 Tf 73.000 447.000 Td (0h) Tj ET\n"
              "BT /F1 7.000 Tf 145.333 447.000 Td (4h) Tj ET\n"
              "BT /F1 7.000 Tf 224.667 447.000 Td (8h) Tj ET\n"
              "BT /F1 7.000 Tf 304.000 447.000 Td (12h) Tj ET\n"
              "BT /F1 7.000 Tf 383.333 447.000 Td (16h) Tj ET\n"
              "BT /F1 7.000 Tf 462.667 447.000 Td (20h) Tj ET\n"
              "BT /F1 7.000 Tf 523.000 447.000 Td (24h) Tj ET\n"
              "0.20 0.23 0.27 RG 0.8 w\n"
              "75.000 464.000 m 75.000 690.000 l S\n"
              "0.08 0.35 0.70 RG 1.15 w\n"
              "75.000 546.182 m 313.000 546.182 l S\n"
              "313.000 546.182 m 313.000 669.455 l S\n"
              "313.000 669.455 m 551.000 669.455 l S\n"
              "S\n0 0 0 rg\n");
}

// One duration with the grid it must give. A label joins its x and its text without the closing
// parenthesis, which the test adds.
struct TimeGridCase {
    double duration;
    std::vector<const char*> lineX;
    std::vector<const char*> labels; // "x text" per hour label
    const char* endLabel;            // empty when none
};

TEST_F(ChartOperatorsTest, TimeGridStepsLabelsAndEndLabel) {
    // The first three cases use steps of 5 h, the last one steps of 0.5 h. With 26 h the line at
    // 25 h is 18.3 pt from the right edge and no end label appears; with 27 h the distance is 35.3
    // pt and the extra label 27.000h follows.
    const std::vector<TimeGridCase> cases = {
        {25,
         {"75.000", "170.200", "265.400", "360.600", "455.800", "551.000"},
         {"73.000 (0h", "161.200 (5h", "256.400 (10h", "351.600 (15h", "446.800 (20h",
          "523.000 (25h"},
         ""},
        {26,
         {"75.000", "166.538", "258.077", "349.615", "441.154", "532.692"},
         {"73.000 (0h", "157.538 (5h", "249.077 (10h", "340.615 (15h", "432.154 (20h",
          "523.000 (25h"},
         ""},
        {27,
         {"75.000", "163.148", "251.296", "339.444", "427.593", "515.741"},
         {"73.000 (0h", "154.148 (5h", "242.296 (10h", "330.444 (15h", "418.593 (20h",
          "506.741 (25h"},
         "BT /F1 7.000 Tf 521.000 447.000 Td (27.000h) Tj ET\n"},
        {2.5,
         {"75.000", "170.200", "265.400", "360.600", "455.800", "551.000"},
         {"73.000 (0h", "161.200 (0.5h", "256.400 (1h", "351.600 (1.5h", "446.800 (2h",
          "523.000 (2.5h"},
         ""},
    };
    for (const TimeGridCase& c : cases) {
        SCOPED_TRACE(c.duration);
        const PdfPage page = chart(trace("P1", {1}), 0, c.duration, c.duration);
        std::string lines = "q 0.79 0.82 0.85 RG 0.45 w [2 3] 0 d\n";
        for (const char* x : c.lineX) {
            lines += std::string(x) + " 464.000 m " + x + " 690.000 l S\n";
        }
        lines += "Q\n";
        for (const char* label : c.labels) {
            lines += std::string("BT /F1 7.000 Tf ") + label;
            // Turns "73.000 (0h" into "73.000 447.000 Td (0h". Searching from the back finds the
            // label just added, not one from an earlier turn.
            lines.replace(lines.rfind(" ("), 2, " 447.000 Td (");
            lines += ") Tj ET\n";
        }
        lines += c.endLabel;
        EXPECT_EQ(between(page, "q 0.79", "0.20 0.23 0.27 RG"), lines);
    }
}

TEST_F(ChartOperatorsTest, AllZeroValuesGiveTheAxisMinusOneTenthToOneTenth) {
    // Zeros alone would leave an axis without height. Between -0.1 and 0.1 zero lies halfway, at
    // 464 + 113 = 577, and the first of three intervals ends at 75 + 476 / 3 = 233.667.
    const PdfPage page = chart(trace("S1", {0, 0, 0}), 0, 3, 1);
    for (const char* tick : {"461.000 Td (-0.100)", "517.500 Td (-0.050)", "574.000 Td (0.000)",
                             "630.500 Td (0.050)", "687.000 Td (0.100)"}) {
        EXPECT_NE(page.find(tick), std::string::npos) << tick;
    }
    EXPECT_NE(page.find("75.000 577.000 m 233.667 577.000 l S\n"), std::string::npos);
}

TEST_F(ChartOperatorsTest, StateOfChargeStartsAtTheBatteryAndPadsTo110InTheLowerHalf) {
    ResourceRecord battery;
    // The series finds its battery by this id. The curve's first value comes from initialSoc as a
    // percentage: 60 is drawn as 60 %, not as 60 out of a capacity of 200.
    battery.id = "B1";
    battery.capacity = 200;
    battery.initialSoc = 60;
    g_hubs.at(0).bStorage = {battery};
    const PdfPage page =
        chart(trace("B1", {1, 1}, {50, 70}), 4, 24, 12, 1, {}, "Battery state of charge");
    // The lower half is the upper layout moved down by 366 pt: the title goes from 772 to 406, the
    // bottom of the plot from 464 to 98.
    EXPECT_TRUE(page.starts_with(
        "BT /F1 10.000 Tf 36.000 406.000 Td (Battery state of charge  |  B1) Tj ET\n"
        "BT /F1 8.000 Tf 36.000 391.000 Td (State of Charge [%]) Tj ET\n"
        "0.76 0.79 0.82 RG 0.5 w\n75.000 98.000 m 551.000 98.000 l S\n"));
    for (const char* tick : {"23.000 95.000 Td (0.000)", "23.000 151.500 Td (27.500)",
                             "23.000 321.000 Td (110.000)"}) {
        EXPECT_NE(page.find(tick), std::string::npos) << tick;
    }
    // Two intervals give three points: the initial 60 at time 0, then 50 and 70 at the ends of
    // their intervals. On the axis from 0 to 110, 60 lies at 98 + 226 * 60 / 110 = 221.273. A
    // marker is a 2.4 pt square whose corner is 1.2 pt left of and below its point.
    EXPECT_TRUE(page.ends_with("0.08 0.35 0.70 RG 1.15 w\n"
                               "75.000 221.273 m\n313.000 200.727 l\n551.000 241.818 l\nS\n"
                               "73.800 220.073 2.4 2.4 re f\n"
                               "311.800 199.527 2.4 2.4 re f\n"
                               "549.800 240.618 2.4 2.4 re f\n"
                               "S\n0 0 0 rg\n"))
        << page;
}

TEST_F(ChartOperatorsTest, StateOfChargeOfAnUnknownBatteryStartsUndefined) {
    // B9 matches no battery, so the point at time 0 is undefined: the curve opens with a move to
    // 12 h and has two markers, not three.
    const PdfPage page = chart(trace("B9", {1, 1}, {50, 70}), 4, 24, 12);
    EXPECT_TRUE(page.ends_with("0.08 0.35 0.70 RG 1.15 w\n"
                               "313.000 566.727 m\n551.000 607.818 l\nS\n"
                               "311.800 565.527 2.4 2.4 re f\n"
                               "549.800 606.618 2.4 2.4 re f\n"
                               "S\n0 0 0 rg\n"))
        << page;
}

TEST_F(ChartOperatorsTest, CumulativeEnergyRelabelsKilowattsAndDrawsALineWithMarkers) {
    // Running energy 0, 24, 84 kWh at the boundaries 0, 12, 24 h; axis 0..94.
    const PdfPage page = chart(trace("P1 [kW]", {2, 5}), 2, 24, 12, 0, {}, "Cumulative energy");
    EXPECT_TRUE(page.starts_with(
        "BT /F1 10.000 Tf 36.000 772.000 Td (Cumulative energy  |  P1 [kWh]) Tj ET\n"
        "BT /F1 8.000 Tf 36.000 757.000 Td (Cumulative energy [kWh]) Tj ET\n"));
    EXPECT_NE(page.find("Td (94.000)"), std::string::npos);
    EXPECT_TRUE(page.ends_with("75.000 464.000 m\n313.000 521.702 l\n551.000 665.957 l\nS\n"
                               "73.800 462.800 2.4 2.4 re f\n"
                               "311.800 520.502 2.4 2.4 re f\n"
                               "549.800 664.757 2.4 2.4 re f\n"
                               "S\n0 0 0 rg\n"))
        << page;

    // A bracketed [kW] becomes [kWh] for the cumulative quantity 2, even when it is the whole
    // name. Quantity 0 keeps it, and a bare kW stays as it is.
    EXPECT_NE(chart(trace("[kW]", {1}), 2, 1, 1).find("  |  [kWh]) Tj"), std::string::npos);
    EXPECT_NE(chart(trace("P1 [kW]", {1}), 0, 1, 1).find("  |  P1 [kW]) Tj"), std::string::npos);
    EXPECT_NE(chart(trace("P1 kW", {1}), 2, 1, 1).find("  |  P1 kW) Tj"), std::string::npos);
}

TEST_F(ChartOperatorsTest, WithoutSamplesOrWithABadTimeGridOnlyTheHeadingAndANote) {
    const std::string heading = "BT /F1 10.000 Tf 36.000 772.000 Td (Time-dependent power  |  "
                                "P1) Tj ET\nBT /F1 8.000 Tf 36.000 757.000 Td (Power [kW]) Tj ET\n";
    EXPECT_EQ(chart(trace("P1", {}), 0, 24, 1),
              heading + "BT /F1 9.000 Tf 75.000 664.000 Td (No recorded samples) Tj ET\n");

    g_timeStep = 1;
    PdfPage page;
    // Both intervals start at 0, so time does not advance and the history is refused although the
    // step is valid.
    drawPdfTimeSeriesChart(page, "Time-dependent power", trace("P1", {1, 2}), 0, {0, 0}, 24, 0, {});
    EXPECT_EQ(page,
              heading + "BT /F1 9.000 Tf 75.000 664.000 Td (Invalid temporal history) Tj ET\n");
    page.clear();
    g_timeStep = 0; // a step that is not positive
    drawPdfTimeSeriesChart(page, "Time-dependent power", trace("P1", {1}), 0, {0}, 24, 0, {});
    EXPECT_EQ(page,
              heading + "BT /F1 9.000 Tf 75.000 664.000 Td (Invalid temporal history) Tj ET\n");
}

TEST_F(ChartOperatorsTest, SampleCountIsTheShorterListAndNaNLeavesGaps) {
    g_timeStep = 1;
    PdfPage page;
    // Four values meet three start times. The 9 also stays out of the scale: 5 still lies at
    // 669.455, its place on an axis that ends at 5.5. The NaN leaves the hour from 1 to 2 empty,
    // and no riser crosses it.
    drawPdfTimeSeriesChart(page, "Time-dependent power", trace("P1", {2, kNaN, 5, 9}), 0, {0, 1, 2},
                           3, 0, {});
    // Values 2, gap, 5 over 0..3 h; the 9 has no interval time and is not drawn.
    EXPECT_TRUE(page.ends_with("0.08 0.35 0.70 RG 1.15 w\n"
                               "75.000 546.182 m 233.667 546.182 l S\n"
                               "392.333 669.455 m 551.000 669.455 l S\n"
                               "S\n0 0 0 rg\n"))
        << page;
}

TEST_F(ChartOperatorsTest, SixDecimalTicksForTransmissionTariffsAndNoTimeGridWithoutDuration) {
    // With three decimals a tariff of 0.0004 would read as 0.000. The parentheses of the unit
    // label must arrive escaped, as in other page text.
    const PdfPage tariffs = chart(trace("L1", {0.0004}), 0, 1, 1, 0, "EUR/(kWh*km)");
    EXPECT_NE(tariffs.find("Td (EUR/\\(kWh*km\\)) Tj"), std::string::npos);
    EXPECT_NE(tariffs.find("Td (0.000450) Tj"), std::string::npos) << tariffs;

    g_timeStep = 1;
    PdfPage page;
    drawPdfTimeSeriesChart(page, "Cumulative energy", trace("P1", {1}), 2, {0}, 0, 0, {});
    EXPECT_EQ(page.find("[2 3] 0 d"), std::string::npos);
    EXPECT_NE(page.find("Invalid temporal history"), std::string::npos)
        << "no interval fits before a duration of 0";
}

// A day-shaped curve with noise, as recorded power looks, over `count` one-minute intervals.
EntityTrace noisyTrace(std::size_t count, double step) {
    EntityTrace series = trace("P1 [kW]", {});
    // A xorshift generator with a fixed start gives the same noise on each run. The start must not
    // be 0, because shifts and exclusive-ors of 0 stay 0.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double noise = static_cast<double>(state >> 11) * 0x1.0p-53;
        const double hour = std::fmod(static_cast<double>(i) * step, 24.0);
        // Half a sine wave: 0 until 6 h, 1 at 12 h and 0 again from 18 h. With noise from 0 to
        // just under 1, power runs from -3 to just under 45 and so takes both signs.
        const double sun = std::max(0.0, std::sin(3.14159265358979 * (hour - 6.0) / 12.0));
        series.power.push_back(40.0 * sun + 8.0 * noise - 3.0);
        series.soc.push_back(50.0 + 35.0 * std::sin(static_cast<double>(i) / 300.0) + 3.0 * noise);
    }
    return series;
}

TEST(ChartCurveDetailTest, LiteralUpToTwoIntervalsPerQuarterPoint) {
    // The plot is 476 pt wide, which makes 1904 columns of a quarter point. Two intervals in each
    // give the limit of 3808, which is itself still drawn literally.
    EXPECT_EQ(chartCurveDetail(3808), ChartCurveDetail::Literal);
    EXPECT_EQ(chartCurveDetail(3809), ChartCurveDetail::PerColumn);
}

// A plot two columns wide (0.5 pt) over 12 h: six intervals or samples per column.
class ChartColumnsTest : public ::testing::Test {
protected:
    // Declared before box, because members are initialised in that order and the box draws into
    // this page.
    PdfPage page;
    // An hour is 0.5 / 12 = 0.0417 pt wide and one unit of value is 10 pt high, so the value 9 at
    // 4 h lies at x 100.167, y 90.
    PdfPlotBox box{page, 100, 100.5, 12, 0, 100, 0, 10};

    // With the value at `undefined` (if any) not finite.
    static CurveRecord curve(TemporalType type, int undefined = -1) {
        CurveRecord curve;
        curve.temporalType = type;
        // Column 0 holds the first six values: 2 is first, 1 lowest, 9 highest and 4 last, so 8
        // and 3 are dropped. In column 1 the first 5 is also the lowest and the final 7 also the
        // highest, so two remain.
        std::vector<double> values = {2, 8, 1, 3, 9, 4, 5, 5, 5, 5, 5, 7};
        if (undefined >= 0) {
            values[static_cast<std::size_t>(undefined)] = kNaN;
        }
        curve.values = std::move(values);
        std::vector<double> boundaries;
        for (int i = 0; i <= 12; ++i) {
            boundaries.push_back(i);
        }
        curve.times = std::vector<double>(boundaries.begin(), boundaries.end() - 1);
        curve.boundaries = std::move(boundaries);
        return curve;
    }
};

// Each column keeps its first, lowest, highest and last interval; each kept riser stands
// midway across the intervals that lead to it.
TEST_F(ChartColumnsTest, StairsKeepFourIntervalsPerColumn) {
    drawChartCurve(box, curve(TemporalTypes::IntervalRate), ChartCurveDetail::PerColumn);
    // The 2 ends at 1 h and the 1 starts at 2 h, so their riser stands at 1.5 h, x 100.062.
    // Likewise the kept 5 ends at 7 h and the 7 starts at 11 h, which puts that riser at 9 h, x
    // 100.375.
    EXPECT_EQ(page, "100.000 20.000 m 100.062 20.000 l S\n"
                    "100.062 20.000 m 100.062 10.000 l S\n"
                    "100.062 10.000 m 100.146 10.000 l S\n"
                    "100.146 10.000 m 100.146 90.000 l S\n"
                    "100.146 90.000 m 100.208 90.000 l S\n"
                    "100.208 90.000 m 100.208 40.000 l S\n"
                    "100.208 40.000 m 100.250 40.000 l S\n"
                    "100.250 40.000 m 100.250 50.000 l S\n"
                    "100.250 50.000 m 100.375 50.000 l S\n"
                    "100.375 50.000 m 100.375 70.000 l S\n"
                    "100.375 70.000 m 100.500 70.000 l S\n");
}

TEST_F(ChartColumnsTest, LinesKeepFourSamplesPerColumnAndOneMarkerBoxEach) {
    drawChartCurve(box, curve(TemporalTypes::CumulativeBoundary), ChartCurveDetail::PerColumn);
    // A box covers its column's kept points plus 1.2 pt on each side: x from 100.000 to 100.208
    // and y from 10 to 90 give the corner 98.800, 8.800, the width 2.608 and the height 82.400.
    EXPECT_EQ(page, "100.000 20.000 m\n100.083 10.000 l\n100.167 90.000 l\n"
                    "100.208 40.000 l\n100.250 50.000 l\n100.458 70.000 l\nS\n"
                    "98.800 8.800 2.608 82.400 re f\n"
                    "99.050 48.800 2.608 22.400 re f\n");
}

TEST_F(ChartColumnsTest, UndefinedValuesStillBreakTheCurve) {
    // Column 0 splits into 2, 8, 1 and 9, 4.
    const CurveRecord stairs = curve(TemporalTypes::IntervalRate, 3);
    // The gap at 3 h ends a run, and the four kept intervals are chosen per run. The 8, dropped in
    // the unbroken curve, is now the highest of 2, 8, 1 and stays.
    drawChartCurve(box, stairs, ChartCurveDetail::PerColumn);
    EXPECT_TRUE(page.starts_with("100.000 20.000 m 100.042 20.000 l S\n"
                                 "100.042 20.000 m 100.042 80.000 l S\n"
                                 "100.042 80.000 m 100.083 80.000 l S\n"
                                 "100.083 80.000 m 100.083 10.000 l S\n"
                                 "100.083 10.000 m 100.125 10.000 l S\n"
                                 "100.167 90.000 m 100.208 90.000 l S\n"))
        << page;

    page.clear();
    const CurveRecord line = curve(TemporalTypes::StateBoundary, 3);
    drawChartCurve(box, line, ChartCurveDetail::PerColumn);
    EXPECT_TRUE(page.starts_with("100.000 20.000 m\n100.042 80.000 l\n100.083 10.000 l\nS\n"
                                 "100.167 90.000 m\n100.208 40.000 l\n"))
        << page;
}

// Literal and per-column drawing of a long curve render to the same picture at 150 dpi.
TEST_F(ChartOperatorsTest, LongCurvesPerColumnLookLikeTheLiteralCurve) {
    TempFolder folder;
    const std::size_t count = 20000;
    const double step = 1.0 / 60.0;
    const EntityTrace series = noisyTrace(count, step);
    const std::vector<double> times = startTimes(count, step);
    const double duration = static_cast<double>(count) * step;
    g_timeStep = step;
    for (const int quantity : {0, 2, 4}) {
        SCOPED_TRACE(quantity);
        PdfPage literal = "0 0 0 rg\n";
        PdfPage columns = literal;
        drawPdfTimeSeriesChart(literal, "Chart", series, quantity, times, duration, 0, {},
                               ChartCurveDetail::Literal);
        // No detail is passed here: 20000 intervals exceed 3808, so the chart chooses the
        // per-column form itself, as the size check confirms.
        drawPdfTimeSeriesChart(columns, "Chart", series, quantity, times, duration, 0, {});
        EXPECT_LT(columns.size() * 2, literal.size());
        ASSERT_TRUE(writePdfDocument({literal}, folder.file("literal.pdf")));
        ASSERT_TRUE(writePdfDocument({columns}, folder.file("columns.pdf")));
        const RenderedPage a = renderPdfPage(folder.file("literal.pdf"), 2, 150);
        const RenderedPage b = renderPdfPage(folder.file("columns.pdf"), 2, 150);
        ASSERT_FALSE(a.rgb.empty());
        EXPECT_LE(differingPixelShare(a, b), 0.001);
    }
}

TEST_F(ChartOperatorsTest, ChartStaysSmallWhateverTheIntervalCount) {
    const std::size_t count = 100000;
    const EntityTrace series = noisyTrace(count, 0.25);
    const std::vector<double> times = startTimes(count, 0.25);
    g_timeStep = 0.25;
    for (const int quantity : {0, 2, 4}) {
        PdfPage page;
        drawPdfTimeSeriesChart(page, "Chart", series, quantity, times, 25000, 0, {});
        // Four intervals in each of 1904 columns, with a tread and a riser of about 38 bytes each,
        // come to roughly 579,000 bytes, below the limit of 614,400. The literal form would grow
        // with the count instead.
        EXPECT_LT(page.size(), 600u * 1024) << quantity;
    }
}

} // namespace
