/*
 * Turns a series of interval values into line segments and maps them to page points. plotPdfSeries
 * checks the edges once, then hands each segment in time and value coordinates to an emitter; the
 * overload taking a box supplies emitPdfSegment as that emitter, which maps both ends and appends
 * the stroke operators.
 */
#include "reports/pdf_series_plot.h"

#include <algorithm>
#include <cmath>

bool pdfSeriesEdgesArePlottable(std::span<const double> edges, std::size_t valueCount) {
    if (valueCount == 0 || edges.size() != valueCount + 1) {
        return false;
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Finiteness is tested for each edge, the order from the second on; equal edges fail too,
        // so no interval has zero width.
        if (!std::isfinite(edges[i]) || (i > 0 && !(edges[i] > edges[i - 1]))) {
            return false;
        }
    }
    return true;
}

double pdfPlotX(const PdfPlotBox& box, double t) {
    double fraction = box.timeSpan > 0.0 ? t / box.timeSpan : 0.0;
    // Infinity divided by infinity gives NaN, which std::clamp would pass through; it is drawn at
    // the left edge instead.
    if (std::isnan(fraction)) {
        fraction = 0.0;
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    // With xLeft 50, xRight 550 and timeSpan 10, t = 2.5 gives 0.25 and x = 175; t = 12 stops at
    // 550.
    return box.xLeft + fraction * (box.xRight - box.xLeft);
}

// If valueMin equals valueMax, the division by zero gives an infinity or NaN, and emitPdfSegment
// then drops the segment.
double pdfPlotY(const PdfPlotBox& box, double v) {
    return box.yBottom +
           (v - box.valueMin) * (box.yTop - box.yBottom) / (box.valueMax - box.valueMin);
}

// Does not test its coordinates: a caller must pass finite ones, as emitPdfSegment does.
void appendPdfSegment(PdfPage& page, double x0, double y0, double x1, double y1) {
    appendPdfNumber(page, x0);
    page += ' ';
    appendPdfNumber(page, y0);
    page += " m ";
    appendPdfNumber(page, x1);
    page += ' ';
    appendPdfNumber(page, y1);
    page += " l S\n";
}

void emitPdfSegment(const PdfPlotBox& box, double t0, double u0, double t1, double u1) {
    const double x0 = pdfPlotX(box, t0);
    const double y0 = pdfPlotY(box, u0);
    const double x1 = pdfPlotX(box, t1);
    const double y1 = pdfPlotY(box, u1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return;
    }
    appendPdfSegment(box.page, x0, y0, x1, y1);
}

void plotPdfSeries(std::span<const double> edges, std::span<const double> values, bool bars,
                   const PdfPlotBox& box) {
    plotPdfSeries(edges, values, bars, [&box](double t0, double u0, double t1, double u1) {
        emitPdfSegment(box, t0, u0, t1, u1);
    });
}

void plotPdfSeries(std::span<const double> edges, std::span<const double> values, bool bars,
                   const PdfSegmentEmitter& emit) {
    if (!pdfSeriesEdgesArePlottable(edges, values.size())) {
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!std::isfinite(v)) {
            continue;
        }
        if (bars) {
            // Left side, top and right side; the base along 0 is not drawn.
            emit(edges[i], 0.0, edges[i], v);
            emit(edges[i], v, edges[i + 1], v);
            emit(edges[i + 1], v, edges[i + 1], 0.0);
            continue;
        }
        // The riser joins two neighbouring finite values. Edges 0, 1, 2 with values 3, 5 give
        // (0,3)-(1,3), then the riser (1,3)-(1,5), then (1,5)-(2,5).
        if (i > 0 && std::isfinite(values[i - 1])) {
            emit(edges[i], values[i - 1], edges[i], v);
        }
        emit(edges[i], v, edges[i + 1], v);
    }
}
