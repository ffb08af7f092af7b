/*
 * Checks how drawPdfTable lays out one table row on the current text page of a PowerReportLayout.
 * The row's cells share the width equally, their texts are wrapped by wrapTableCell, and the cell
 * with the most lines can raise the row's height. Drawing appends to textPage and lowers textY, so
 * successive calls stack rows; a row that does not fit first moves the current page to pages.
 */
#include "reports/pdf_table_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A layout with a fresh first text page whose header is dropped, so that only what a test
// draws remains.
PowerReportLayout freshLayout() {
    PowerReportLayout layout;
    startPowerReportPage(layout);
    // Clearing the text leaves textY where the page start put it, at 770, and the row positions
    // expected below are counted from there.
    layout.textPage.clear();
    return layout;
}

TEST(PdfTableRowTest, HeaderRowThenBodyRow) {
    PowerReportLayout layout = freshLayout();
    // Three columns share 523 pt, 174.333 each. The row's lower edge is textY + 4 - height, here
    // 770 + 4 - 22 = 752, and the text starts 4 pt inside the cell, 8 pt below textY. Afterwards
    // textY is down by the height, 748, so the 20 pt body row below ends at 748 + 4 - 20 = 732.
    drawPdfTable(layout, {"Name", "kW", "h"}, true);
    EXPECT_EQ(layout.textPage, "0.90 0.93 0.96 rg 36.000 752.000 523.000 22.000 re f\n"
                               "0.74 0.78 0.82 RG 0.35 w\n"
                               "36.000 752.000 174.333 22.000 re S\n"
                               "0 0 0 rg\n"
                               "BT /F1 6.800 Tf 40.000 762.000 Td (Name) Tj ET\n"
                               "210.333 752.000 174.333 22.000 re S\n"
                               "0 0 0 rg\n"
                               "BT /F1 6.800 Tf 214.333 762.000 Td (kW) Tj ET\n"
                               "384.667 752.000 174.333 22.000 re S\n"
                               "0 0 0 rg\n"
                               "BT /F1 6.800 Tf 388.667 762.000 Td (h) Tj ET\n");
    EXPECT_DOUBLE_EQ(layout.textY, 748.0);
    layout.textPage.clear();
    // An empty cell still gets its frame and an empty text, so the grid stays whole.
    drawPdfTable(layout, {"a", ""}, false);
    EXPECT_EQ(layout.textPage, "0.74 0.78 0.82 RG 0.35 w\n"
                               "36.000 732.000 261.500 20.000 re S\n"
                               "0 0 0 rg\n"
                               "BT /F1 6.800 Tf 40.000 740.000 Td (a) Tj ET\n"
                               "297.500 732.000 261.500 20.000 re S\n"
                               "0 0 0 rg\n"
                               "BT /F1 6.800 Tf 301.500 740.000 Td () Tj ET\n");
    EXPECT_DOUBLE_EQ(layout.textY, 728.0);
    EXPECT_TRUE(layout.pages.empty());
}

TEST(PdfTableRowTest, FewerThanTwoCellsDrawNothing) {
    PowerReportLayout layout = freshLayout();
    drawPdfTable(layout, {"alone"}, true);
    drawPdfTable(layout, {}, false);
    EXPECT_EQ(layout.textPage, "");
    EXPECT_DOUBLE_EQ(layout.textY, 770.0);
}

TEST(PdfTableRowTest, LongCellWrapsAndSetsTheRowHeight) {
    PowerReportLayout layout = freshLayout();
    const std::string cell(200, 'x');
    drawPdfTable(layout, {cell, "b", "c"}, false);
    // 45 characters per line at 6.8 pt in a 174.333 pt column: 45, 45, 45, 45 and 20.
    const std::string expected = "0.74 0.78 0.82 RG 0.35 w\n"
                                 "36.000 717.000 174.333 57.000 re S\n"
                                 "0 0 0 rg\n"
                                 "BT /F1 6.800 Tf 40.000 762.000 Td (" +
                                 cell.substr(0, 45) +
                                 ") Tj ET\n"
                                 "BT /F1 6.800 Tf 40.000 752.200 Td (" +
                                 cell.substr(45, 45) +
                                 ") Tj ET\n"
                                 "BT /F1 6.800 Tf 40.000 742.400 Td (" +
                                 cell.substr(90, 45) +
                                 ") Tj ET\n"
                                 "BT /F1 6.800 Tf 40.000 732.600 Td (" +
                                 cell.substr(135, 45) +
                                 ") Tj ET\n"
                                 "BT /F1 6.800 Tf 40.000 722.800 Td (" +
                                 cell.substr(180) + ") Tj ET\n";
    // Five lines give a height of 5 * 9.8 + 8 = 57. The comparison covers the first cell; the
    // output for "b" and "c" follows it.
    EXPECT_EQ(layout.textPage.substr(0, expected.size()), expected);
    EXPECT_DOUBLE_EQ(layout.textY, 770.0 - 57.0);
}

struct WrapCase {
    std::string cell;
    std::size_t width;
    std::vector<std::string> lines;
};

TEST(PdfTableRowTest, WrapsAtBlanksPastHalfTheWidth) {
    const WrapCase cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"aaaaaa bbbbbbbbbb", 10, {"aaaaaa", "bbbbbbbbbb"}},
        // A blank at the width itself ends a full line; the blanks after it are dropped.
        {"abcdefghij   klm", 10, {"abcdefghij", "klm"}},
        // A blank in the first half does not break: the word is cut at the width.
        {"ab cdefghijklmnop", 10, {"ab cdefghi", "jklmnop"}},
        {"word   ", 4, {"word"}},
    };
    // The vector is reused for all cases, so wrapTableCell has to drop the lines of the previous
    // call. The views own no text and are copied into strings for the comparison. An empty cell
    // yields one empty line, not zero lines.
    std::vector<std::string_view> lines;
    for (const WrapCase& c : cases) {
        wrapTableCell(c.cell, c.width, lines);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.cell;
    }
}

struct FontCase {
    std::size_t cells;
    std::string size;
    std::size_t perLine;
};

TEST(PdfTableRowTest, FontSizeAndLineLengthFollowTheColumnCount) {
    const FontCase cases[] = {{2, "6.800", 70}, {6, "6.800", 21}, {7, "6.200", 19},
                              {8, "6.200", 17}, {9, "5.650", 16}, {12, "5.650", 11}};
    for (const FontCase& c : cases) {
        PowerReportLayout layout = freshLayout();
        ReportCells cells(c.cells, "");
        // One character more than a line holds: the first line must take exactly perLine
        // characters and leave a single "y" for the second. A limit that is off by one in either
        // direction fails one of the two searches.
        const std::string text(c.perLine + 1, 'y');
        cells[0] = text;
        drawPdfTable(layout, cells, false);
        EXPECT_NE(layout.textPage.find("BT /F1 " + c.size + " Tf 40.000 762.000 Td (" +
                                       text.substr(0, c.perLine) + ") Tj ET\n"),
                  std::string::npos)
            << c.cells << "\n"
            << layout.textPage;
        EXPECT_NE(layout.textPage.find(" Td (y) Tj ET\n"), std::string::npos) << c.cells;
    }
}

TEST(PdfTableRowTest, RowThatDoesNotFitStartsANewPage) {
    PowerReportLayout layout = freshLayout();
    // 65 - (20 + 3) = 42 still fits.
    layout.textY = 65.0;
    drawPdfTable(layout, {"a", "1"}, false);
    EXPECT_TRUE(layout.pages.empty());
    EXPECT_DOUBLE_EQ(layout.textY, 45.0);
    layout.textPage = "previous page\n";
    // 64 - (20 + 3) = 41 is too low, one point below the case that fits. The page text set above
    // makes the finished page recognisable in pages, and the row then starts under the new page's
    // header at 770 + 4 - 20 = 754.
    layout.textY = 64.0;
    drawPdfTable(layout, {"a", "1"}, false);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0], "previous page\n");
    EXPECT_EQ(layout.textPageNumber, 2);
    EXPECT_NE(layout.textPage.find("Page 2) Tj ET\n0.74 0.78 0.82 RG 0.35 w\n36.000 754.000 "),
              std::string::npos)
        << layout.textPage;
    EXPECT_DOUBLE_EQ(layout.textY, 750.0);
}

TEST(PdfTableRowTest, RowTallerThanAPageRunsBelowTheMargin) {
    PowerReportLayout layout = freshLayout();
    layout.textY = 100.0;
    // 80 lines of 45 characters: 80 * 9.8 + 8 = 792 pt.
    drawPdfTable(layout, {std::string(45 * 80, 'z'), "b", "c"}, false);
    EXPECT_EQ(layout.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(layout.textY, 770.0 - 792.0);
}

} // namespace
