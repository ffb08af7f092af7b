/*
 * Draws single charts onto an empty page and compares the resulting PDF operators, or just the
 * texts among them, with values worked out by hand. The helper builds a trace with one value per
 * hour, so sample i starts at i hours and 1 kW held over a sample is 1 kWh. Tests that read texts
 * by position rely on the drawing order: title, axis name, five value labels from the bottom up,
 * then the hour labels. Curves are checked by coordinates in a box 476 pt wide and 226 pt high.
 */
#include "reports/pdf_time_series_chart.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"
#include "support/pdf_page_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

class PdfTimeSeriesChartTest : public EngineFixture {
protected:
    // A series of one value per hour over `values.size()` hours.
    PdfPage chart(const std::string& label, std::vector<double> values, int quantity,
                  double duration, bool lowerHalf = false, const std::string& unit = "") {
        EntityTrace series;
        series.name = label;
        series.hub = 0;
        (quantity == 4 ? series.soc : series.power) = std::move(values);
        std::vector<double> times;
        // `values` has been moved from by now, so the count comes from the series that took it
        // over.
        for (std::size_t i = 0; i < (quantity == 4 ? series.soc : series.power).size(); ++i) {
            times.push_back(static_cast<double>(i));
        }
        // The step must match the spacing of `times`; the cumulative test counts on 1 kW adding 1
        // kWh per sample.
        g_timeStep = 1.0;
        PdfPage page;
        drawPdfTimeSeriesChart(page, "T", series, quantity, times, duration, lowerHalf, unit);
        return page;
    }

    static std::vector<std::string> texts(const PdfPage& page) {
        std::vector<std::string> all;
        for (const ShownLine& line : shownLines(page)) {
            all.push_back(line.text);
        }
        return all;
    }
};

// The axis ends at 1.1 times the largest value, here 2.2, so 1 kW lies at 464 + 226 / 2.2 =
// 566.727. Each value holds for its whole hour, with the step at x 313, halfway from 75 to 551.
// The complete output is compared, so order counts too: the grid comes before the curve, and the
// fill colour returns to black at the end.
TEST_F(PdfTimeSeriesChartTest, RateIsDrawnAsStairsInTheUpperBox) {
    EXPECT_EQ(chart("P1", {1.0, 2.0}, 0, 2.0),
              "BT /F1 10.000 Tf 36.000 772.000 Td (T  |  P1) Tj ET\n"
              "BT /F1 8.000 Tf 36.000 757.000 Td (Power [kW]) Tj ET\n"
              "0.76 0.79 0.82 RG 0.5 w\n"
              "75.000 464.000 m 551.000 464.000 l S\n"
              "BT /F1 7.000 Tf 23.000 461.000 Td (0.000) Tj ET\n"
              "75.000 520.500 m 551.000 520.500 l S\n"
              "BT /F1 7.000 Tf 23.000 517.500 Td (0.550) Tj ET\n"
              "75.000 577.000 m 551.000 577.000 l S\n"
              "BT /F1 7.000 Tf 23.000 574.000 Td (1.100) Tj ET\n"
              "75.000 633.500 m 551.000 633.500 l S\n"
              "BT /F1 7.000 Tf 23.000 630.500 Td (1.650) Tj ET\n"
              "75.000 690.000 m 551.000 690.000 l S\n"
              "BT /F1 7.000 Tf 23.000 687.000 Td (2.200) Tj ET\n"
              "q 0.79 0.82 0.85 RG 0.45 w [2 3] 0 d\n"
              "75.000 464.000 m 75.000 690.000 l S\n"
              "170.200 464.000 m 170.200 690.000 l S\n"
              "265.400 464.000 m 265.400 690.000 l S\n"
              "360.600 464.000 m 360.600 690.000 l S\n"
              "455.800 464.000 m 455.800 690.000 l S\n"
              "551.000 464.000 m 551.000 690.000 l S\n"
              "Q\n"
              "BT /F1 7.000 Tf 73.000 447.000 Td (0h) Tj ET\n"
              "BT /F1 7.000 Tf 161.200 447.000 Td (0.4h) Tj ET\n"
              "BT /F1 7.000 Tf 256.400 447.000 Td (0.8h) Tj ET\n"
              "BT /F1 7.000 Tf 351.600 447.000 Td (1.2h) Tj ET\n"
              "BT /F1 7.000 Tf 446.800 447.000 Td (1.6h) Tj ET\n"
              "BT /F1 7.000 Tf 523.000 447.000 Td (2h) Tj ET\n"
              "0.20 0.23 0.27 RG 0.8 w\n"
              "75.000 464.000 m 75.000 690.000 l S\n"
              "0.08 0.35 0.70 RG 1.15 w\n"
              "75.000 566.727 m 313.000 566.727 l S\n"
              "313.000 566.727 m 313.000 669.455 l S\n"
              "313.000 669.455 m 551.000 669.455 l S\n"
              "S\n0 0 0 rg\n");
}

// At 26 h the last grid label, 25h, is 1 h short of the end and no end label follows; at 27 h the
// gap is 2 h and the end gets a label of its own, with three decimals.
TEST_F(PdfTimeSeriesChartTest, TimeGridStepsAndTheEndLabel) {
    struct Case {
        double duration;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {24, {"0h", "4h", "8h", "12h", "16h", "20h", "24h"}},
        {25, {"0h", "5h", "10h", "15h", "20h", "25h"}},
        {26, {"0h", "5h", "10h", "15h", "20h", "25h"}},
        {27, {"0h", "5h", "10h", "15h", "20h", "25h", "27.000h"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> all = texts(chart(
            "P1", std::vector<double>(static_cast<std::size_t>(c.duration), 1.0), 0, c.duration));
        // Hour labels are drawn last, so they are counted from the back; an unexpected end label
        // would shift this window and fail the comparison.
        const std::vector<std::string> hours(all.end() - static_cast<long>(c.labels.size()),
                                             all.end());
        EXPECT_EQ(hours, c.labels) << c.duration;
    }
    EXPECT_NE(chart("P1", std::vector<double>(27, 1.0), 0, 27)
                  .find("BT /F1 7.000 Tf 521.000 447.000 Td (27.000h) Tj ET\n"),
              std::string::npos);
}

TEST_F(PdfTimeSeriesChartTest, ValueAxisRanges) {
    const std::vector<std::string> zero = texts(chart("P1", {0.0, 0.0}, 0, 2));
    EXPECT_EQ(std::vector<std::string>(zero.begin() + 2, zero.begin() + 7),
              (std::vector<std::string>{"-0.100", "-0.050", "0.000", "0.050", "0.100"}));

    g_hubs[0].bStorage[0].initialSoc = 40;
    const std::vector<std::string> soc = texts(chart("HUB1_Bat1", {50.0, 60.0}, 4, 2));
    EXPECT_EQ(soc[1], "State of Charge [%]");
    EXPECT_EQ(std::vector<std::string>(soc.begin() + 2, soc.begin() + 7),
              (std::vector<std::string>{"0.000", "27.500", "55.000", "82.500", "110.000"}));

    const std::vector<std::string> tariff =
        texts(chart("L1", {0.001}, 0, 1, false, "EUR/(kWh*km)"));
    EXPECT_EQ(tariff[1], "EUR/(kWh*km)");
    EXPECT_EQ(tariff[2], "0.000000");
}

// On the 0 to 110 axis the initial 40 % lies at 98 + 226 * 40 / 110 = 180.182. Each recorded state
// belongs to the end of its hour, so 50 % stands at 1 h (x 313). Markers are 2.4 pt squares
// centred on the point, hence the offset of 1.2.
TEST_F(PdfTimeSeriesChartTest, StateAndCumulativeCurvesAreLinesWithMarkers) {
    g_hubs[0].bStorage[0].initialSoc = 40;
    const PdfPage soc = chart("HUB1_Bat1", {50.0, 60.0}, 4, 2, true);
    // Lower box: y 98 to 324; the curve starts at the battery's initial state at 0 h.
    EXPECT_NE(soc.find("75.000 180.182 m\n313.000 200.727 l\n551.000 221.273 l\nS\n"
                       "73.800 178.982 2.4 2.4 re f\n"),
              std::string::npos)
        << soc;

    // The sum starts from zero at 0 h: 0, 1 and 2 kWh make three points from two samples.
    const PdfPage energy = chart("Line [kW]", {1.0, 1.0}, 2, 2);
    EXPECT_EQ(texts(energy)[0], "T  |  Line [kWh]");
    EXPECT_EQ(texts(energy)[1], "Cumulative energy [kWh]");
    EXPECT_NE(energy.find("75.000 464.000 m\n313.000 566.727 l\n551.000 669.455 l\nS\n"),
              std::string::npos)
        << energy;
    EXPECT_EQ(texts(chart("Line [kW]", {1.0}, 0, 1))[0], "T  |  Line [kW]");
    // Without its opening bracket the unit is not recognised, and the name stays as it is.
    EXPECT_EQ(texts(chart("kW]", {1.0}, 2, 1))[0], "T  |  kW]");
}

// The message takes the place of the axes, so three texts are all that is shown. In the second
// case the third sample starts at 2 h, exactly the duration, which is already too late.
TEST_F(PdfTimeSeriesChartTest, CurvesThatCannotBeMadeSayWhy) {
    EXPECT_EQ(texts(chart("P1", {}, 0, 2)),
              (std::vector<std::string>{"T  |  P1", "Power [kW]", "No recorded samples"}));
    // Interval starts beyond the duration.
    EXPECT_EQ(texts(chart("P1", {1.0, 2.0, 3.0}, 0, 2)),
              (std::vector<std::string>{"T  |  P1", "Power [kW]", "Invalid temporal history"}));
    EXPECT_NE(chart("P1", {}, 0, 2, true).find("75.000 298.000 Td (No recorded samples)"),
              std::string::npos);
}

} // namespace
