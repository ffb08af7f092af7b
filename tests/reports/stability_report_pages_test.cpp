/*
 * Checks the layout helpers of the stability report, which write PDF operators into a
 * StabilityReportPages and move its y downwards. The page in progress sits in page, and finished
 * pages are collected in pages. Starting a page must come first; after that, lines, headings and
 * tables start further pages by themselves when room runs out. The tests set y by hand to reach
 * the limits and compare positions, page numbers and texts. The small text helpers are checked at
 * the end.
 */
#include "reports/stability_report_pages.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"
#include "support/pdf_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StabilityReportPagesTest = EngineFixture;

// The number in the first cell shows whether a row was lost, repeated or moved when a table is
// split.
std::vector<std::vector<std::string>> numberedRows(int count) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({"row " + std::to_string(i), std::to_string(i)});
    }
    return rows;
}

// The texts of a page whose header (title and page line) is left out.
std::vector<std::string> bodyTexts(const PdfPage& page) {
    std::vector<std::string> texts;
    for (const ShownLine& line : shownLines(page)) {
        texts.push_back(line.text);
    }
    // The page must have been started properly: erasing two entries needs at least two texts.
    texts.erase(texts.begin(), texts.begin() + 2);
    return texts;
}

// The extension, blanks and dots stay, unlike in the name that eventLogScenarioName makes for a
// file.
TEST(StabilityScenarioNameTest, IsTheProjectFileNameWithItsExtension) {
    EXPECT_EQ(stabilityScenarioName(""), "Current configuration");
    EXPECT_EQ(stabilityScenarioName("/projects/grid v2.orx"), "grid v2.orx");
    EXPECT_EQ(stabilityScenarioName("C:\\plans\\north.orx"), "north.orx");
    EXPECT_EQ(stabilityScenarioName("plain"), "plain");
}

TEST_F(StabilityReportPagesTest, PageHeaderNamesTheReportPageAndScenario) {
    g_projectPath = "/projects/winter.orx";
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    EXPECT_EQ(pages.page, "0 0 0 rg\n"
                          "BT /F1 12.000 Tf 35.000 812.000 Td (ORVALENDRIX VELQUORAN v2.6.01 / "
                          "STATISTICAL STABILITY REPORT) Tj ET\n"
                          "BT /F1 8.000 Tf 35.000 794.000 Td (Stability_Report.pdf | Page 1 | "
                          "Scenario: winter.orx) Tj ET\n"
                          "0.70 0.76 0.83 RG 0.6 w 35 783 m 560 783 l S\n");
    EXPECT_EQ(pages.y, 765);
    // The first page is still in progress. It moves into the list only when the next one starts,
    // so the list is one shorter than the page number.
    EXPECT_TRUE(pages.pages.empty());
    startStabilityReportPage(pages);
    EXPECT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(pages.pageNumber, 2);
    EXPECT_NE(pages.page.find("(Stability_Report.pdf | Page 2 | Scenario: winter.orx)"),
              std::string::npos);
}

TEST_F(StabilityReportPagesTest, LinesAndHeadingsBreakThePageWhenItIsFull) {
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    // 65 is the lowest y at which a line is still written. The step down is the font size plus 7:
    // 65 - 15 = 50.
    pages.y = 65;
    EXPECT_EQ(writeStabilityReportLine(pages, "still here", 8), 50);
    EXPECT_EQ(pages.pageNumber, 1);

    pages.y = 64.9;
    // The break comes before the text, so the line stands at 765 on the new page, and y then drops
    // by 8.5 + 7 = 15.5.
    EXPECT_EQ(writeStabilityReportLine(pages, "next page", 8.5), 765 - 15.5);
    EXPECT_EQ(pages.pageNumber, 2);
    EXPECT_EQ(pages.pages.size(), 1u);
    EXPECT_NE(pages.page.find("BT /F1 8.500 Tf 40.000 765.000 Td (next page) Tj ET\n"),
              std::string::npos);

    pages.y = 105;
    // A heading leaves 5 points above itself and 17 below. It needs more room than a line: at 105
    // it still fits, but at 100 it moves, although a line could be written there.
    EXPECT_EQ(writeStabilityReportHeading(pages, "fits"), 105 - 5 - 17);
    EXPECT_NE(pages.page.find("BT /F1 10.000 Tf 40.000 100.000 Td (fits) Tj ET\n"),
              std::string::npos);
    pages.y = 100;
    writeStabilityReportHeading(pages, "moves");
    EXPECT_EQ(pages.pageNumber, 3);
    EXPECT_NE(pages.page.find("BT /F1 10.000 Tf 40.000 760.000 Td (moves) Tj ET\n"),
              std::string::npos);
}

TEST_F(StabilityReportPagesTest, TableOfThreeRowsIsRuledBelowItsShadedHeader) {
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    const std::size_t headerEnd = pages.page.size();
    pages.y = 400;
    // The top edge lies 3 points above y, at 403, and the header and each row take 19 points. The
    // third cell of the first row has no column and is dropped; the short last row leaves its
    // second column empty.
    drawStabilityPdfTable(pages, {"Factor", "Value"}, {41, 195},
                          {{"a", "1", "dropped"}, {"b", "2"}, {"c"}}, 7);
    EXPECT_EQ(pages.page.substr(headerEnd), "0.90 0.94 0.97 rg 38.000 384.000 522.000 19.000 re f\n"
                                            "0.68 0.73 0.80 RG 0.45 w\n"
                                            "38.000 403.000 m 560.000 403.000 l S\n"
                                            "38.000 384.000 m 560.000 384.000 l S\n"
                                            "38.000 365.000 m 560.000 365.000 l S\n"
                                            "38.000 346.000 m 560.000 346.000 l S\n"
                                            "38.000 327.000 m 560.000 327.000 l S\n"
                                            "0.08 0.13 0.20 rg\n"
                                            "BT /F1 7.000 Tf 41.000 390.000 Td (Factor) Tj ET\n"
                                            "BT /F1 7.000 Tf 195.000 390.000 Td (Value) Tj ET\n"
                                            "BT /F1 7.000 Tf 41.000 371.000 Td (a) Tj ET\n"
                                            "BT /F1 7.000 Tf 195.000 371.000 Td (1) Tj ET\n"
                                            "BT /F1 7.000 Tf 41.000 352.000 Td (b) Tj ET\n"
                                            "BT /F1 7.000 Tf 195.000 352.000 Td (2) Tj ET\n"
                                            "BT /F1 7.000 Tf 41.000 333.000 Td (c) Tj ET\n"
                                            "0 0 0 rg\n");
    // Four strips of 19 points below 403 end at 327, and 12 points of space follow.
    EXPECT_EQ(pages.y, 315);
    EXPECT_EQ(pages.pageNumber, 1);

    // 76 points of table and 65 left free do not fit above y 130.
    pages.y = 130;
    drawStabilityPdfTable(pages, {"Factor"}, {41}, numberedRows(3), 7);
    EXPECT_EQ(pages.pageNumber, 2);
    EXPECT_NE(pages.page.find("38.000 768.000 m 560.000 768.000 l S\n"), std::string::npos);
    // The new page starts at y 765, so the table's top edge is at 768.
    EXPECT_EQ(pages.y, 768 - 76 - 12);
}

TEST_F(StabilityReportPagesTest, TableThatFitsAFreshPageKeepsItsOnePiece) {
    EXPECT_EQ(stabilityTableRowsPerPage(), 35);
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    drawStabilityPdfTable(pages, {"Factor", "n"}, {41, 195}, numberedRows(35), 7);
    EXPECT_EQ(pages.pageNumber, 1);
    // The 36 strips are the header and 35 rows, so y ends at 768 - 684 - 12 = 72.
    EXPECT_EQ(pages.y, 768 - 36 * 19 - 12);

    // Not at y 400: it moves to a new page, still in one piece.
    pages.y = 400;
    drawStabilityPdfTable(pages, {"Factor", "n"}, {41, 195}, numberedRows(35), 7);
    EXPECT_EQ(pages.pageNumber, 2);
    // Two header cells and two cells for each of the 35 rows: no row stayed behind on the first
    // page.
    EXPECT_EQ(bodyTexts(pages.page).size(), 2u + 35u * 2u);
}

TEST_F(StabilityReportPagesTest, LongTableContinuesWithItsHeaderOnEveryPage) {
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    writeStabilityReportLine(pages, "before", 8);
    // 83 rows exceed the 35 of a page, so the table must be split. It still does not begin in the
    // space below the line but on a fresh page.
    drawStabilityPdfTable(pages, {"Factor", "n"}, {41, 195}, numberedRows(83), 7);
    // The last page is not in the list until another one starts, so it is added by hand.
    pages.pages.push_back(pages.page);

    // The line's page, then 35 + 35 + 13 rows.
    ASSERT_EQ(pages.pages.size(), 4u);
    EXPECT_EQ(bodyTexts(pages.pages[0]), std::vector<std::string>{"before"});
    int next = 0;
    for (const std::size_t rowsOnPage : {35u, 35u, 13u}) {
        // At the start of each round next is 0, 35 or 70, which selects pages 1, 2 and 3; page 0
        // holds only the line.
        const std::vector<std::string> texts = bodyTexts(pages.pages[1 + next / 35]);
        ASSERT_EQ(texts.size(), 2 + rowsOnPage * 2);
        EXPECT_EQ(texts[0], "Factor");
        EXPECT_EQ(texts[1], "n");
        for (std::size_t r = 0; r < rowsOnPage; ++r, ++next) {
            EXPECT_EQ(texts[2 + 2 * r], "row " + std::to_string(next));
        }
    }
    // The last piece has 13 rows and its repeated header, 14 strips in all.
    EXPECT_EQ(pages.y, 768 - 14 * 19 - 12);
    // Every piece starts below the page header.
    EXPECT_NE(pages.pages[2].find("0.90 0.94 0.97 rg 38.000 749.000 522.000 19.000 re f\n"),
              std::string::npos);

    // On a page with nothing below its header the table starts right there.
    StabilityReportPages fresh;
    startStabilityReportPage(fresh);
    // One row too many for a page. The first 35 rows must use the page just started instead of
    // leaving it blank, so the second page holds only the header and one row.
    drawStabilityPdfTable(fresh, {"Factor", "n"}, {41, 195}, numberedRows(36), 7);
    EXPECT_EQ(fresh.pageNumber, 2);
    EXPECT_EQ(bodyTexts(fresh.page).size(), 2u + 2u);
}

TEST(StabilityPercentTextTest, TwoDecimalsOrNotAvailable) {
    EXPECT_EQ(stabilityPercentText(0, 5), "N/A");
    EXPECT_EQ(stabilityPercentText(-1, 5), "N/A");
    // The first argument is the base and the second the part: 2 / 8 = 25 %. A base of zero or less
    // has no percentage.
    EXPECT_EQ(stabilityPercentText(8, 2), "25.00%");
    EXPECT_EQ(stabilityPercentText(3, 1), "33.33%");
    EXPECT_EQ(stabilityPercentText(2, std::numeric_limits<double>::quiet_NaN()), "N/A");
}

TEST(StripDimensionlessSuffixTest, CutsAtTheFirstMarker) {
    EXPECT_EQ(stripDimensionlessSuffix("GSF(t) [dimensionless]"), "GSF(t)");
    // Everything from the first marker on is cut, not just a marker at the end.
    EXPECT_EQ(stripDimensionlessSuffix("TLSF HUB1 to HUB2 [dimensionless] x [dimensionless]"),
              "TLSF HUB1 to HUB2");
    EXPECT_EQ(stripDimensionlessSuffix("Total Sinker absorbed power [kW]"),
              "Total Sinker absorbed power [kW]");
    // The blank before the bracket belongs to the marker; without it the text stays as it is.
    EXPECT_EQ(stripDimensionlessSuffix("GSF(t)[dimensionless]"), "GSF(t)[dimensionless]");
}

} // namespace
