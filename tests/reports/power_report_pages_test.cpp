/*
 * Checks how report lines are placed on text pages, from the page header down to the bottom limit
 * at y 42. `textY` is the state that ties the calls together: starting a page sets it to 770, each
 * written line lowers it, and a line that would pass the limit first files the page and starts the
 * next. Finished pages go to `pages`, or to the sink if one is set, while the page in progress
 * stays in `textPage`.
 */
#include "reports/power_report_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The header line's version tag, written in two pieces as the page primitive writes it.
const std::string kVersionTag = std::string(" / report sp") + "ec v1.20   |   Page ";

// From y 50 a need of 8 pt ends exactly at 42 and still fits; 8.5 pt would end at 41.5 and opens
// page 2. The header is written again with the new number.
TEST(PowerReportPagesTest, PageHeaderAndNumbering) {
    PowerReportLayout layout;
    layout.kind = PowerReportKind::Topology;
    startPowerReportPage(layout);
    EXPECT_EQ(layout.textPage,
              "0 0 0 rg\n"
              "BT /F1 13.000 Tf 36.000 809.000 Td (ORVALENDRIX VELQUORAN  /  POWER REPORT) Tj ET\n"
              "BT /F1 9.000 Tf 36.000 790.000 Td (Report: Topology_power.pdf   |   App v2.6.01" +
                  kVersionTag + "1) Tj ET\n");
    EXPECT_DOUBLE_EQ(layout.textY, 770.0);
    layout.textY = 50.0;
    ensurePowerReportSpace(layout, 8.0);
    EXPECT_TRUE(layout.pages.empty());
    ensurePowerReportSpace(layout, 8.5);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.textPageNumber, 2);
    EXPECT_NE(layout.textPage.find("App v2.6.01" + kVersionTag + "2) Tj ET\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(layout.textY, 770.0);
}

// y 40 is already below the limit, so the body line forces a break. One page arrives at the sink,
// not two: the page that holds "body" is still in progress.
TEST(PowerReportPagesTest, FinishedPagesGoToTheSinkWhenOneIsSet) {
    PowerReportLayout layout;
    std::vector<PdfPage> received;
    layout.pageSink = [&](PdfPage&& page) { received.push_back(std::move(page)); };
    startPowerReportPage(layout);
    layout.textY = 40.0;
    writePowerReportLine(layout, "body", false);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(layout.pages.empty());
}

// A fresh page without its header, so that only the lines written remain.
PowerReportLayout blankPage() {
    PowerReportLayout layout;
    startPowerReportPage(layout);
    // Clears the text but leaves `textY` at 770, so positions are those of a normal page.
    layout.textPage.clear();
    return layout;
}

// A heading drops 7 pt before its baseline and 17 pt after it, 24 in all; a body line is set at
// `textY` itself and takes 12. Hence 763, then 746, then 734. Leading blanks are kept.
TEST(PowerReportPagesTest, HeadingAndBodyLines) {
    PowerReportLayout layout = blankPage();
    writePowerReportLine(layout, "NETWORK SUMMARY", true);
    writePowerReportLine(layout, "  indented body", false);
    EXPECT_EQ(layout.textPage, "BT /F1 9.000 Tf 36.000 763.000 Td (NETWORK SUMMARY) Tj ET\n"
                               "BT /F1 7.300 Tf 36.000 746.000 Td (  indented body) Tj ET\n");
    EXPECT_DOUBLE_EQ(layout.textY, 734.0);

    // Headings are cut at 102 characters, with no second line, unlike body text.
    layout = blankPage();
    const std::string heading(110, 'H');
    writePowerReportLine(layout, heading, true);
    EXPECT_EQ(layout.textPage,
              "BT /F1 9.000 Tf 36.000 763.000 Td (" + heading.substr(0, 102) + ") Tj ET\n");
}

struct BreakCase {
    double y;
    bool heading;
    bool breaks;
};

// A body line needs 12 pt above the limit of 42, so 54 is the last y that holds it. A heading
// breaks just below 65, which is 23 pt above the limit, although it moves `textY` by 24.
TEST(PowerReportPagesTest, LinesBreakThePageBelowTheMargin) {
    const BreakCase cases[] = {
        {54.0, false, false}, {53.9, false, true}, {65.0, true, false}, {64.9, true, true}};
    for (const BreakCase& c : cases) {
        PowerReportLayout layout = blankPage();
        layout.textY = c.y;
        writePowerReportLine(layout, "LINE TEXT", c.heading);
        EXPECT_EQ(layout.pages.size(), c.breaks ? 1u : 0u) << c.y;
        const double baseline = (c.breaks ? 770.0 : c.y) - (c.heading ? 7.0 : 0.0);
        // A search, not an equality: after a break the page also holds its header.
        EXPECT_NE(layout.textPage.find(" Tf 36.000 " + pdfNumber(baseline) + " Td (LINE TEXT)"),
                  std::string::npos)
            << c.y << "\n"
            << layout.textPage;
    }
}

struct WrapCase {
    std::string line;
    std::vector<std::string> pieces;
};

// A piece holds up to 137 characters and ends at the last blank that fits; blanks at the break are
// dropped. A word without blanks is cut hard, so 300 letters give 137, 137 and 26. The indent is
// no place to break, so the indented line is cut inside its word. Trailing blanks alone produce no
// further piece.
TEST(PowerReportPagesTest, LongBodyLinesContinueOnFurtherLines) {
    const std::string notice =
        "NOTICE: Nonzero residual may include unused generation, local conversion losses or "
        "dispatch-model accounting differences; it is NOT silently forced to zero.";
    const std::string exchange =
        "Line 12 HUB12 -> HUB13 sent 1234567.000 kWh; reverse sent 2345678.000 kWh; received "
        "3456789.000 kWh; loss 4567890.000 kWh; peak 60.000 kW; active 25000.000 h";
    const std::string word(300, 'w');
    const std::string indented = "  " + std::string(200, 'x');
    const WrapCase cases[] = {
        {notice, {notice.substr(0, 131), "silently forced to zero."}},
        {exchange, {exchange.substr(0, 134), "kW; active 25000.000 h"}},
        {word, {word.substr(0, 137), word.substr(0, 137), word.substr(0, 26)}},
        {indented, {indented.substr(0, 137), std::string(65, 'x')}},
        {std::string(137, 'a'), {std::string(137, 'a')}},
        {std::string(137, 'a') + "   b", {std::string(137, 'a'), "b"}},
        {std::string(137, 'a') + "   ", {std::string(137, 'a')}},
    };
    for (const WrapCase& c : cases) {
        PowerReportLayout layout = blankPage();
        writePowerReportLine(layout, c.line, false);
        std::string expected;
        double y = 770.0;
        for (const std::string& piece : c.pieces) {
            pdfShowText(expected, 36.0, y, 7.3, piece);
            y -= 12.0;
        }
        EXPECT_EQ(layout.textPage, expected) << c.line;
        EXPECT_DOUBLE_EQ(layout.textY, y);
    }
}

// The first piece fits at y 60 and leaves 48; the second would end at 36, so it opens a new page
// and starts at 770.
TEST(PowerReportPagesTest, EachContinuationTestsThePageBreak) {
    PowerReportLayout layout = blankPage();
    layout.textY = 60.0;
    writePowerReportLine(layout, std::string(140, 'c'), false);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_NE(layout.pages[0].find("Td (" + std::string(137, 'c') + ") Tj ET"), std::string::npos);
    EXPECT_NE(layout.textPage.find("BT /F1 7.300 Tf 36.000 770.000 Td (ccc) Tj ET\n"),
              std::string::npos);
}

} // namespace
