/*
 * Checks the chart page of the stability factor as raw PDF drawing operators. The page helper
 * wraps the values in a trace and builds the page; lowerChart then cuts out the second chart, and
 * texts lists what it shows. The tests derive the coordinates from the fixed 2 h horizon and cover
 * the normal axis, a widened axis, unusable times and undefined values.
 */
#include "reports/stability_gsf_chart_page.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"
#include "support/pdf_page_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

class StabilityGsfChartPageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Two hours span x 75 to 551, so a half-hour interval is 476 / 4 = 119 points wide and the
        // steps fall on 194, 313 and 432.
        g_duration = 2.0;
        g_timeStep = 0.5;
    }

    static PdfPage page(std::vector<double> values, std::vector<double> starts = {0, 0.5, 1, 1.5}) {
        EntityTrace gsf;
        gsf.name = "GSF(t) [dimensionless]";
        gsf.power = std::move(values);
        return stabilityGsfChartPage(gsf, starts);
    }

    // The part of the page after the upper chart.
    static std::string lowerChart(const PdfPage& page) {
        // Parentheses are escaped in PDF strings, so the title is searched in that form. The cut
        // goes back to the BT that opens the title's text, which keeps the title complete for
        // shownLines.
        const std::size_t title = page.find("(GSF\\(t\\) with exact operational boundaries)");
        return page.substr(page.rfind("BT /F1 ", title));
    }

    static std::vector<std::string> texts(const std::string& content) {
        std::vector<std::string> all;
        for (const ShownLine& line : shownLines(content)) {
            all.push_back(line.text);
        }
        return all;
    }
};

TEST_F(StabilityGsfChartPageTest, FactorWithinZeroToOneGetsTheStandardAxisAndBoundaries) {
    const PdfPage content = page({0.9, 0.7, 0.6, 0.8});
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(
        content.rfind("0 0 0 rg\nBT /F1 12.000 Tf 36.000 810.000 Td (ORVALENDRIX VELQUORAN / "
                      "GSF TIME SERIES) Tj ET\n"
                      "BT /F1 8.000 Tf 36.000 791.000 Td (General Stability Factor | Observed "
                      "horizon 2.000 h) Tj ET\n"
                      "BT /F1 10.000 Tf 36.000 772.000 Td (GSF\\(t\\) / general operational "
                      "stability  |  GSF\\(t\\) [dimensionless]) Tj ET\n"
                      "BT /F1 8.000 Tf 36.000 757.000 Td (GSF [dimensionless]) Tj ET\n",
                      0),
        0u);
    const std::string lower = lowerChart(content);
    EXPECT_EQ(texts(lower),
              (std::vector<std::string>{"GSF(t) with exact operational boundaries", "0.00", "0.28",
                                        "0.55", "0.83", "1.10", "Stable boundary 0.75",
                                        "Unstable boundary 2/3", "0 h", "2.00 h",
                                        "Model-defined diagnostics only; not a physical stability "
                                        "certificate."}));
    // The axis runs from 0 to 1.1 over 267 points above y 85, so a value v lies at 85 + 267 x v /
    // 1.1. That puts 0.75 at 267.045, 2/3 at 246.818 and 0.9 at 303.455. The curve is a staircase:
    // a level line for each interval and an upright one where the value changes. Dashes are
    // switched off before it, or it would be drawn like the boundaries.
    const std::string expected =
        "0.84 0.46 0.16 RG 1 w [4 3] 0 d\n"
        "75.000 267.045 m 551.000 267.045 l S\n"
        "BT /F1 7.000 Tf 478.000 272.045 Td (Stable boundary 0.75) Tj ET\n"
        "75.000 246.818 m 551.000 246.818 l S\n"
        "BT /F1 7.000 Tf 478.000 251.818 Td (Unstable boundary 2/3) Tj ET\n"
        "[] 0 d 0.10 0.35 0.69 RG 1.3 w\n"
        // 0.9 on [0, 0.5), 0.7, 0.6 and 0.8 on the following half hours.
        "75.000 303.455 m 194.000 303.455 l S\n"
        "194.000 303.455 m 194.000 254.909 l S\n"
        "194.000 254.909 m 313.000 254.909 l S\n"
        "313.000 254.909 m 313.000 230.636 l S\n"
        "313.000 230.636 m 432.000 230.636 l S\n"
        "432.000 230.636 m 432.000 279.182 l S\n"
        "432.000 279.182 m 551.000 279.182 l S\n"
        "S 0 0 0 rg\n";
    EXPECT_NE(lower.find(expected), std::string::npos) << lower;
    EXPECT_NE(lower.find("0.72 0.76 0.82 RG 0.5 w\n75.000 85.000 m 551.000 85.000 l S\n"
                         "BT /F1 7.000 Tf 39.000 83.000 Td (0.00) Tj ET\n"),
              std::string::npos);
}

TEST_F(StabilityGsfChartPageTest, ValuesOutsideZeroToOneWidenTheAxis) {
    const std::string lower = lowerChart(page({1.5, 0.5, 1.0, 1.0}));
    // 0 .. 1.5 padded by 0.2: the boundaries sit lower.
    EXPECT_EQ(texts(lower)[5], "1.70");
    // On an axis up to 1.7 the boundary 0.75 lies at 85 + 267 x 0.75 / 1.7 = 202.794.
    EXPECT_NE(lower.find("75.000 202.794 m 551.000 202.794 l S\n"), std::string::npos) << lower;
    const std::string negative = lowerChart(page({-0.5, 0.5, 1.0, 1.0}));
    // The same padding applies below: -0.5 - 0.2 = -0.7.
    EXPECT_EQ(texts(negative)[1], "-0.70");
}

TEST_F(StabilityGsfChartPageTest, UnusableTimesLeaveBoundariesButNoCurve) {
    // The starts step back from 1 to 0.5, so no interval can be placed in time. The boundaries
    // need only the value axis and are still drawn.
    const PdfPage content = page({0.9, 0.9, 0.9, 0.9}, {0, 1, 0.5, 1.5});
    EXPECT_NE(content.find("(Invalid temporal history)"), std::string::npos);
    const std::string lower = lowerChart(content);
    EXPECT_NE(lower.find("(Unstable boundary 2/3) Tj ET\n[] 0 d 0.10 0.35 0.69 RG 1.3 w\n"
                         "S 0 0 0 rg\n"),
              std::string::npos)
        << lower;
}

TEST_F(StabilityGsfChartPageTest, UndefinedValuesLeaveGaps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string lower = lowerChart(page({0.9, nan, 0.9, 0.9}));
    // The undefined interval from x 194 to 313 has neither a level line nor an upright one at its
    // ends, so the curve is not joined across it. Between equal neighbours the upright line
    // remains, with no length, at x 432.
    EXPECT_NE(lower.find("[] 0 d 0.10 0.35 0.69 RG 1.3 w\n"
                         "75.000 303.455 m 194.000 303.455 l S\n"
                         "313.000 303.455 m 432.000 303.455 l S\n"
                         "432.000 303.455 m 432.000 303.455 l S\n"
                         "432.000 303.455 m 551.000 303.455 l S\n"
                         "S 0 0 0 rg\n"),
              std::string::npos)
        << lower;
}

} // namespace
