/*
 * Checks how report text is cut into cells, recognized as headings or table rows, and laid out on
 * PDF pages. The first tests call the splitting and heading functions directly. The later ones run
 * whole texts through the layout and compare the page with one drawn by explicit calls, so each
 * expected drawing states how a line must be classified. Several cases depend on line order,
 * because an aligned or fixed-width table stays open from its header until a line that does not
 * fit.
 */
#include "reports/report_line_classifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the cells into a vector of strings, so that results can be compared with plain string
// lists.
std::vector<std::string> asStrings(const ReportCells& cells) {
    return {cells.begin(), cells.end()};
}

struct SplitCase {
    std::string line;
    std::vector<std::string> cells;
};

TEST(ReportLineClassifierTest, SplitsRowsAndColumns) {
    EXPECT_EQ(trimBlanks(" \t a b \t"), "a b");
    EXPECT_EQ(trimBlanks(" \t "), "");
    // Empty cells are kept: a bar at either edge gives an empty first or last cell, and two
    // adjoining bars give one between them.
    const SplitCase bars[] = {
        {"a | b | c", {"a", "b", "c"}},
        {"| a | b |", {"", "a", "b", ""}},
        {"a||b", {"a", "", "b"}},
    };
    for (const SplitCase& c : bars) {
        EXPECT_EQ(asStrings(splitTableCells(c.line)), c.cells) << c.line;
    }
    // Two or more blanks separate columns, while a single blank or a tab stays inside a cell.
    // Blanks at the ends add no cells, and a blank line has none at all.
    const SplitCase aligned[] = {
        {"Provider               HUB     kWh", {"Provider", "HUB", "kWh"}},
        {"  two words  and\tthree   ", {"two words", "and\tthree"}},
        {"single blanks only here", {"single blanks only here"}},
        {"   ", {}},
    };
    for (const SplitCase& c : aligned) {
        EXPECT_EQ(asStrings(splitAlignedColumns(c.line)), c.cells) << c.line;
    }
    // The nine widths add up to 112 characters; what follows them is dropped.
    const std::string full = std::string(25, 'a') + "bbbbbb" + "ccccccc" + std::string(13, 'd') +
                             std::string(15, 'e') + std::string(12, 'f') + std::string(12, 'g') +
                             std::string(11, 'h') + std::string(11, 'i') + "ignored";
    const ReportCells cells = splitFixedWidthColumns(full);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0], std::string(25, 'a'));
    EXPECT_EQ(cells[3], std::string(13, 'd'));
    EXPECT_EQ(cells[8], std::string(11, 'i'));
    // The 2 stands at offset 4 + 23 = 27, inside the second column (25 to 30). Cells are trimmed,
    // and a short line still gives nine cells, the rest empty.
    EXPECT_EQ(asStrings(splitFixedWidthColumns("  B1" + std::string(23, ' ') + "2")),
              (std::vector<std::string>{"B1", "2", "", "", "", "", "", "", ""}));
}

struct HeadingCase {
    std::string line;
    bool heading;
};

TEST(ReportLineClassifierTest, HeadingsAreShortUpperCaseLinesWithoutDigits) {
    // The length limits are tested on both sides: 5 characters are too few and 6 enough, 104 still
    // pass and 105 do not. Upper-case lines with a colon or an equals sign are refused here as
    // well.
    const HeadingCase cases[] = {
        {"NOTES", false},
        {"NOTES!", true},
        {"NETWORK AGGREGATES", true},
        {std::string(104, 'A'), true},
        {std::string(105, 'A'), false},
        {"RESULT: PASS", false},
        {"A = B AND C", false},
        {"HUB1 SURPLUS", false},
        {"INTERVALS (chronological)", false},
        {"HUB1         240.000", false},
    };
    for (const HeadingCase& c : cases) {
        EXPECT_EQ(isPowerReportHeading(c.line), c.heading) << c.line;
    }
}

// A fresh page without its header.
PowerReportLayout blankPage() {
    PowerReportLayout layout;
    startPowerReportPage(layout);
    // Only the text is dropped; the writing position stays where the page start left it, so both
    // pages under comparison begin at the same height.
    layout.textPage.clear();
    return layout;
}

// Lays the text out and compares it with what the primitives draw when called directly.
void expectLayout(const std::string& text, const std::function<void(PowerReportLayout&)>& draw) {
    PowerReportLayout laidOut = blankPage();
    layoutPowerReportText(laidOut, text);
    PowerReportLayout expected = blankPage();
    draw(expected);
    EXPECT_EQ(laidOut.textPage, expected.textPage) << text;
    // The position is compared too, because a gap at the end of a text moves it without adding
    // anything to the page.
    EXPECT_DOUBLE_EQ(laidOut.textY, expected.textY) << text;
    EXPECT_EQ(laidOut.pages, expected.pages) << text;
}

TEST(ReportLineClassifierTest, RuledRowsHeadingsBodyAndSpacing) {
    // Three cells are enough for a ruled row, while the two in "one | bar only" leave it a body
    // line. The carriage returns must not reach the page, and the last line counts although no
    // line end follows it.
    const std::string text = "TITLE LINE\r\n"
                             "Name | Energy | Share\r\n"
                             "  P1 | 12.500 | 3 %\r\n"
                             "| edge | cells |\r\n"
                             "\r\n"
                             "one | bar only\r\n"
                             "last line without line end";
    expectLayout(text, [](PowerReportLayout& layout) {
        writePowerReportLine(layout, "TITLE LINE", true);
        // The flag is true for the ruled rows without a digit and false for the P1 row.
        drawPdfTable(layout, {"Name", "Energy", "Share"}, true);
        drawPdfTable(layout, {"P1", "12.500", "3 %"}, false);
        drawPdfTable(layout, {"", "edge", "cells", ""}, true);
        // An empty line draws nothing and moves the position down by 7.
        layout.textY -= 7.0;
        writePowerReportLine(layout, "one | bar only", false);
        writePowerReportLine(layout, "last line without line end", false);
    });
}

// The Provider table as the Provider report writes it: a 22-character name fills its column
// and leaves one blank before the HUB number, so its row splits into one column less.
TEST(ReportLineClassifierTest, AlignedProviderTableEndsAtARowWithFewerColumns) {
    const std::string header = "Provider               HUB            kWh     Avg kW    Peak kW "
                               "  Active h      HUB %      Net %";
    const std::string row = "P_A                    1            8.000      2.000      4.000 "
                            "     2.000      53.33      38.10";
    const std::string longRow = "HUB1_PROVIDER_NORTHERN 1            7.000      1.750      "
                                "5.000      3.000      46.67      33.33";
    // The ordinary row comes twice, before and after the long one, to show that the table does not
    // open again by itself.
    const std::string text = header + "\r\n" + row + "\r\n" + longRow + "\r\n" + row + "\r\n";
    expectLayout(text, [&](PowerReportLayout& layout) {
        drawPdfTable(layout,
                     {"Provider", "HUB", "kWh", "Avg kW", "Peak kW", "Active h", "HUB %", "Net %"},
                     true);
        drawPdfTable(layout, {"P_A", "1", "8.000", "2.000", "4.000", "2.000", "53.33", "38.10"},
                     false);
        // Upper case, but a number in it: a body line in full, not a cut heading.
        writePowerReportLine(layout, longRow, false);
        // This row has all eight columns, but the long row above split into seven and closed the
        // table.
        writePowerReportLine(layout, row, false);
    });
}

TEST(ReportLineClassifierTest, ConsumerTableAndSignaturesWithTooFewColumns) {
    const std::string header = "Consumer                HUB        Req kWh     Avg kW";
    const std::string row = "C1                      2            6.000      1.500";
    // The 23-character name leaves one blank before the HUB number, so the line splits into three
    // columns where the header has four.
    const std::string longRow = "HUB2_CONSUMER_WEST_WING 2            6.000      1.500";
    expectLayout(header + "\r\n" + row + "\r\n" + longRow + "\r\n", [&](PowerReportLayout& layout) {
        drawPdfTable(layout, {"Consumer", "HUB", "Req kWh", "Avg kW"}, true);
        drawPdfTable(layout, {"C1", "2", "6.000", "1.500"}, false);
        writePowerReportLine(layout, longRow, false);
    });
    // The signature alone does not open a table when the line splits into fewer than three
    // columns; nor does an empty line leave one open.
    expectLayout("Provider Avg kW Peak kW\r\na  b  c\r\n" + header + "\r\n\r\n" + row + "\r\n",
                 [&](PowerReportLayout& layout) {
                     // Single blanks keep this line in one column. The next line does split into
                     // three, so it would be drawn as a row if a table had been opened here.
                     writePowerReportLine(layout, "Provider Avg kW Peak kW", false);
                     writePowerReportLine(layout, "a  b  c", false);
                     drawPdfTable(layout, {"Consumer", "HUB", "Req kWh", "Avg kW"}, true);
                     layout.textY -= 7.0;
                     // The same row is a table row directly below its header; after the empty line
                     // it is body text.
                     writePowerReportLine(layout, row, false);
                 });
}

// Pads each field with blanks to its column width. There can be at most nine fields, none longer
// than its column, since the unsigned subtraction would otherwise wrap to a huge count.
std::string fixedWidthLine(const std::vector<std::string>& fields) {
    const std::size_t widths[] = {25, 6, 7, 13, 15, 12, 12, 11, 11};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += fields[i] + std::string(widths[i] - fields[i].size(), ' ');
    }
    return line;
}

TEST(ReportLineClassifierTest, FixedWidthBatteryTable) {
    const std::vector<std::string> header = {"Battery", "HUB",    "Mode",  "Charge kWh", "Dis kWh",
                                             "Chg kW",  "Dis kW", "Chg h", "Dis h"};
    const std::vector<std::string> row = {"B1",    "1",     "2",     "5.000", "4.000",
                                          "3.000", "4.000", "2.000", "1.000"};
    // Same as a valid row except that the HUB cell reads HUB1 instead of a plain number, which is
    // enough to make it a body line.
    const std::vector<std::string> lettered = {"B2",    "HUB1",  "2",     "5.000", "4.000",
                                               "3.000", "4.000", "2.000", "1.000"};
    const std::string soc = "   SOC configured: initial 50.00 %";
    // The header appears twice because the second half needs an open table again: there the
    // lettered line closes it, and the valid row that follows stays body text.
    const std::string text = fixedWidthLine(header) + "\r\n" + fixedWidthLine(row) + "\r\n" + soc +
                             "\r\n" + fixedWidthLine(header) + "\r\n" + fixedWidthLine(lettered) +
                             "\r\n" + fixedWidthLine(row) + "\r\n";
    expectLayout(text, [&](PowerReportLayout& layout) {
        const ReportCells headerCells(header.begin(), header.end());
        drawPdfTable(layout, headerCells, true);
        drawPdfTable(layout, ReportCells(row.begin(), row.end()), false);
        writePowerReportLine(layout, soc, false);
        drawPdfTable(layout, headerCells, true);
        writePowerReportLine(layout, fixedWidthLine(lettered), false);
        writePowerReportLine(layout, fixedWidthLine(row), false);
    });
}

TEST(ReportLineClassifierTest, HubPerformanceRowsAreBodyLinesInFull) {
    // The lower-case h in the last two names keeps this line from being a heading, and its many
    // aligned columns do not open a table.
    const std::string header =
        "HUB       GEN      SERVED    UNSERVED   BATT_DIS   EXT_BUY    IMPORT "
        "   EXPORT   SURPLUS_h  DEFICIT_h";
    const std::string row = "HUB12      240.000    200.000      0.000     31.429      0.000     "
                            "0.000    71.429  12345.000  99999.000";
    // 104 characters is also the longest heading accepted, so the row tests a body line of that
    // full length.
    ASSERT_EQ(row.size(), 104u);
    expectLayout(header + "\r\n" + row + "\r\n", [&](PowerReportLayout& layout) {
        writePowerReportLine(layout, header, false);
        writePowerReportLine(layout, row, false);
    });
    // The comparison above would not notice a cut made inside the line writer, since both pages go
    // through it. Here the page itself must hold all 104 characters in a single text operation.
    PowerReportLayout layout = blankPage();
    layoutPowerReportText(layout, row);
    EXPECT_NE(layout.textPage.find("BT /F1 7.300 Tf 36.000 770.000 Td (" + row + ") Tj ET\n"),
              std::string::npos);
}

} // namespace
