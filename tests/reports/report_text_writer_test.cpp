/*
 * Pins the exact text of the report writer and its number helpers: mixed arguments joined into
 * lines ending in CR LF, fixed decimals, N/A for values that are not finite, and padded columns.
 */
#include "reports/report_text_writer.h"

#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ReportTextWriterTest, LinesNumbersAndCounts) {
    ReportTextWriter out;
    out.line("Horizon ", num(2.0), " h | intervals ", std::size_t{4}, " | mode ", -1);
    out.line();
    out.line("share ", num(12.345, 2), " | count ", num(3.0, 0));
    EXPECT_EQ(out.take(),
              "Horizon 2.000 h | intervals 4 | mode -1\r\n\r\nshare 12.35 | count 3\r\n");
    // take() also empties the writer, so the size is read after it.
    EXPECT_EQ(out.size(), 0u);
}

TEST(ReportTextWriterTest, ValuesThatAreNotFiniteReadNA) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    ReportTextWriter out;
    out.line(num(nan), " ", num(-inf, 2), " ", num(inf, 0));
    EXPECT_EQ(out.take(), "N/A N/A N/A\r\n");
    EXPECT_EQ(formatFixedOrNA(nan, 3), "N/A");
    EXPECT_EQ(formatFixedOrNA(-0.5, 1), "-0.5");
    EXPECT_EQ(shareText(1.0, 3.0, 1e-8, 2, " %"), "33.33 %");
    // The total equals the limit of 1e-8 here, and the limit itself already counts as too small to
    // divide by.
    EXPECT_EQ(shareText(1.0, 1e-8, 1e-8, 2, " %"), "N/A");
    EXPECT_EQ(shareText(1.0, nan, 1e-8, 2, " %"), "N/A");
    EXPECT_EQ(shareText(nan, 2.0, 1e-8, 3, ""), "N/A");
}

TEST(ReportTextWriterTest, AlignedFieldsWidenForLongerText) {
    ReportTextWriter out;
    out.leftAligned("HUB1", 8);
    out.rightAligned("1.000", 10);
    // Twelve characters exceed the width of 10, so the text is kept whole and follows 1.000 with
    // no blank between.
    out.rightAligned("10000000.000", 10);
    out.leftAligned("N/A", 2);
    EXPECT_EQ(out.take(), "HUB1         1.00010000000.000N/A");
}

} // namespace
