/*
 * Draws the GSF history twice on one page: a general time-series chart above, and below it a chart
 * with its own axis and the two band edges as dashed lines. Everything is appended to the page
 * string as PDF operators, so colour, line width and dash pattern stay in force until a later
 * operator changes them, and the drawing order matters.
 */
#include "reports/stability_gsf_chart_page.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "reports/pdf_series_plot.h"
#include "reports/pdf_time_series_chart.h"
#include "results/curve_model.h"
#include "results/stability_statistics.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The lower chart's plot area in page points: x from 75 to 551, y from 85 to 352.
constexpr double kLeft = 75.0;
constexpr double kWidth = 476.0;
constexpr double kBottom = 85.0;
constexpr double kHeight = 267.0;

struct ValueRange {
    double lo = 0.0;
    double hi = 1.0;
};

// The range starts at 0 to 1, which contains both band edges, before the values are taken in.
ValueRange gsfValueRange(std::span<const double> values) {
    ValueRange range;
    widenToFiniteValues(range.lo, range.hi, values);
    niceAxisRange(range.lo, range.hi);
    return range;
}

// Linear, with y growing upwards as in PDF: on a range of 0 to 1 the value 0.75 lands at 85 + 267
// * 0.75 = 285.25.
double chartY(const ValueRange& range, double v) {
    return kBottom + kHeight * (v - range.lo) / (range.hi - range.lo);
}

// A segment in page points; one with a coordinate that is not finite is left out.
void appendSegment(PdfPage& page, double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return;
    }
    page += pdfNumber(x1) + ' ' + pdfNumber(y1) + " m " + pdfNumber(x2) + ' ' + pdfNumber(y2) +
            " l S\n";
}

void drawBoundaryChart(PdfPage& page, const SeriesRecord& gsf,
                       const std::vector<double>& intervalStarts) {
    pdfShowText(page, 36, 390, 10, "GSF(t) with exact operational boundaries");
    const std::span<const double> values = gsf.power.span();
    const ValueRange range = gsfValueRange(values);

    page += "0.72 0.76 0.82 RG 0.5 w\n";
    // Five grid lines at quarters of the height, each labelled with its axis value.
    for (int k = 0; k <= 4; ++k) {
        const double y = kBottom + kHeight * k * 0.25;
        appendSegment(page, kLeft, y, kLeft + kWidth, y);
        pdfShowText(page, 39, y - 2, 7, formatFixed(axisTickValue(range.lo, range.hi, k, 4), 2));
    }

    page += "0.84 0.46 0.16 RG 1 w [4 3] 0 d\n";
    const std::pair<double, const char*> boundaries[] = {
        {kCriticalBandEdge, "Stable boundary 0.75"}, {kUnstableBandEdge, "Unstable boundary 2/3"}};
    for (const auto& [edge, label] : boundaries) {
        const double y = chartY(range, edge);
        appendSegment(page, kLeft, y, kLeft + kWidth, y);
        pdfShowText(page, 478, y + 5, 7, label);
    }

    // The empty dash array ends the dashes of the boundary lines; without it the curve would be
    // dashed too.
    page += "[] 0 d 0.10 0.35 0.69 RG 1.3 w\n";
    std::vector<double> edges;
    // When no boundaries can be built the curve is left out, while grid, edges and labels remain.
    if (buildSampleBoundaries(intervalStarts, values, g_timeStep, g_duration, edges)) {
        const double duration = g_duration;
        // Time is scaled to the full horizon: 6 h of 24 h falls at x = 75 + 476 * 0.25 = 194.
        plotPdfSeries(edges, values, false, [&](double t0, double v0, double t1, double v1) {
            appendSegment(page, kLeft + kWidth * t0 / duration, chartY(range, v0),
                          kLeft + kWidth * t1 / duration, chartY(range, v1));
        });
    }
    page += "S 0 0 0 rg\n";

    pdfShowText(page, 75, 65, 8, "0 h");
    pdfShowText(page, 495, 65, 8, formatFixed(g_duration, 2) + " h");
}

} // namespace

PdfPage stabilityGsfChartPage(const SeriesRecord& gsf, const std::vector<double>& intervalStarts) {
    PdfPage page = "0 0 0 rg\n";
    pdfShowText(page, 36, 810, 12, "ORVALENDRIX VELQUORAN / GSF TIME SERIES");
    pdfShowText(page, 36, 791, 8,
                "General Stability Factor | Observed horizon " + formatFixed(g_duration, 3) + " h");
    drawPdfTimeSeriesChart(page, "GSF(t) / general operational stability", gsf, 0, intervalStarts,
                           g_duration, false, "GSF [dimensionless]");
    drawBoundaryChart(page, gsf, intervalStarts);
    pdfShowText(page, 36, 35, 7,
                "Model-defined diagnostics only; not a physical stability certificate.");
    return page;
}
