/*
 * Checks how plotPdfSeries turns a series into line segments and how emitPdfSegment maps them
 * through a PdfPlotBox to PDF path operators. plotPdfSeries validates the edges and forms stairs
 * or bars; the segments go either through the box into its page or to a callable that gets them
 * unmapped.
 */
#include "reports/pdf_series_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kNaN = std::nan("");

// 10 h over 75..551 (47.6 pt/h); values 0..10 over 100..200 (10 pt per unit).
class PdfSeriesPlotTest : public ::testing::Test {
protected:
    PdfPage page;
    // The box writes into page, so page has to be declared, and thereby initialised, before it.
    PdfPlotBox box{page, 75, 551, 10, 100, 200, 0, 10};
};

TEST_F(PdfSeriesPlotTest, SegmentIsMappedThroughTheBox) {
    emitPdfSegment(box, 0, 0, 10, 10);
    // 2.5 h lie at 75 + 2.5 * 47.6 = 194 and 5 h at 313. The value -1 lands at 90, below the box:
    // values are not clamped, unlike times.
    emitPdfSegment(box, 2.5, -1, 5, 2);
    EXPECT_EQ(page, "75.000 100.000 m 551.000 200.000 l S\n"
                    "194.000 90.000 m 313.000 120.000 l S\n");
}

TEST_F(PdfSeriesPlotTest, TimesOutsideTheSpanAreClampedToTheBoxEdges) {
    emitPdfSegment(box, -3, 1, 12, 1);
    // A time that is NaN goes to the left edge and a huge one to the right edge, so a bad time
    // does not drop the segment as a bad value does.
    emitPdfSegment(box, kNaN, 1, 1e308, 1);
    EXPECT_EQ(page, "75.000 110.000 m 551.000 110.000 l S\n"
                    "75.000 110.000 m 551.000 110.000 l S\n");
}

TEST_F(PdfSeriesPlotTest, ZeroTimeSpanMapsEveryTimeToTheLeftEdge) {
    box.timeSpan = 0;
    emitPdfSegment(box, 4, 1, 8, 2);
    EXPECT_EQ(page, "75.000 110.000 m 75.000 120.000 l S\n");
}

TEST_F(PdfSeriesPlotTest, SegmentWithACoordinateThatIsNotFiniteIsSkipped) {
    emitPdfSegment(box, 0, kNaN, 1, 1);
    emitPdfSegment(box, 0, 1, 1, INFINITY);
    box.valueMax = box.valueMin; // an empty value range divides by zero
    emitPdfSegment(box, 0, 1, 1, 2);
    EXPECT_EQ(page, "");
    EXPECT_EQ(page.find("N/A"), std::string::npos);
}

TEST_F(PdfSeriesPlotTest, InvalidEdgesDrawNothing) {
    // Three values need four edges, finite and strictly increasing; one bad edge rejects the whole
    // series and not just its interval.
    const std::vector<double> three = {1, 2, 3};
    const std::vector<std::vector<double>> badEdges = {
        {0, 1, 2},       // one edge short
        {0, 1, 2, 3, 4}, // one edge too many
        {0, 1, 1, 2},    // a repeated time
        {0, 2, 1, 3},    // going back
        {0, kNaN, 2, 3}, // not finite
        {0, 1, 2, INFINITY},
    };
    for (const std::vector<double>& edges : badEdges) {
        plotPdfSeries(edges, three, false, box);
        plotPdfSeries(edges, three, true, box);
    }
    // One edge fits zero values by count, but there is no interval to draw.
    plotPdfSeries(std::vector<double>{0}, std::vector<double>{}, false, box);
    EXPECT_EQ(page, "");
}

TEST_F(PdfSeriesPlotTest, StaircaseJoinsNeighboursAndLeavesGaps) {
    const std::vector<double> edges = {0, 2.5, 5, 7.5, 10};
    plotPdfSeries(edges, std::vector<double>{2, kNaN, 5, 1}, false, box);
    EXPECT_EQ(page, "75.000 120.000 m 194.000 120.000 l S\n" // level at 2
                                                             // nothing for the NaN interval, no
                                                             // joint into the level at 5
                    "313.000 150.000 m 432.000 150.000 l S\n"
                    "432.000 150.000 m 432.000 110.000 l S\n" // joint from 5 down to 1
                    "432.000 110.000 m 551.000 110.000 l S\n");
}

TEST_F(PdfSeriesPlotTest, BarsStandOnZero) {
    // A bar is drawn as three strokes: from zero to the value, across the interval, and back to
    // zero. Zero lies at y = 100, so the bar for -1 hangs down to 90; the NaN interval leaves a
    // gap.
    const std::vector<double> edges = {0, 2.5, 5, 7.5};
    plotPdfSeries(edges, std::vector<double>{2, kNaN, -1}, true, box);
    EXPECT_EQ(page, "75.000 100.000 m 75.000 120.000 l S\n"
                    "75.000 120.000 m 194.000 120.000 l S\n"
                    "194.000 120.000 m 194.000 100.000 l S\n"
                    "313.000 100.000 m 313.000 90.000 l S\n"
                    "313.000 90.000 m 432.000 90.000 l S\n"
                    "432.000 90.000 m 432.000 100.000 l S\n");
}

TEST_F(PdfSeriesPlotTest, OwnEmitterReceivesTheSegmentsInTimeAndValue) {
    std::vector<std::vector<double>> segments;
    // The middle segment {1, 4, 1, 6} is the joint at time 1, where the level rises from 4 to 6.
    plotPdfSeries(std::vector<double>{0, 1, 3}, std::vector<double>{4, 6}, false,
                  [&segments](double t0, double u0, double t1, double u1) {
                      segments.push_back({t0, u0, t1, u1});
                  });
    const std::vector<std::vector<double>> expected = {{0, 4, 1, 4}, {1, 4, 1, 6}, {1, 6, 3, 6}};
    EXPECT_EQ(segments, expected);
}

} // namespace
