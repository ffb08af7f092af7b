#pragma once

// The curve of a PDF time-series chart: stairs for interval curves, a line with point markers
// for boundary curves.

#include "reports/pdf_series_plot.h"
#include "results/curve_model.h"

#include <cstddef>

// Curves of up to this many intervals are drawn sample by sample: two per 0.25 pt of the
// 476-pt plot. Longer ones are drawn per 0.25-pt column, which looks the same and keeps a
// chart's size bounded whatever the interval count.
constexpr std::size_t kLiteralChartIntervals = 3808;
constexpr double kChartColumnWidth = 0.25; // pt

enum class ChartCurveDetail {
    Automatic, // literal up to kLiteralChartIntervals intervals, per column beyond
    Literal,   // every sample
    PerColumn, // per column, the first, lowest, highest and last sample (interval) of a line
               // (staircase) in time order, and one box over the column's markers
};

// The detail that Automatic means for a curve of `intervalCount` intervals.
ChartCurveDetail chartCurveDetail(std::size_t intervalCount);

// Appends the curve in the current stroke colour; markers fill in the current fill colour.
void drawChartCurve(const PdfPlotBox& box, const CurveRecord& curve, ChartCurveDetail detail);
