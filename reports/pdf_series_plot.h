#pragma once

// Plotting a time series into a chart box as stroked line segments.

#include "reports/pdf_content.h"

#include <functional>
#include <span>

// Maps (time h, value) to page points: time 0 to xLeft and timeSpan to xRight (clamped), and
// valueMin/valueMax to yBottom/yTop (not clamped).
struct PdfPlotBox {
    PdfPage& page;
    double xLeft = 0.0;
    double xRight = 0.0;
    double timeSpan = 0.0; // h
    double yBottom = 0.0;
    double yTop = 0.0;
    double valueMin = 0.0;
    double valueMax = 0.0;
};

// The page coordinates of a time (h) and a value.
double pdfPlotX(const PdfPlotBox& box, double t);
double pdfPlotY(const PdfPlotBox& box, double v);

// Appends "x0 y0 m x1 y1 l S\n", a stroked segment between two points of the page.
void appendPdfSegment(PdfPage& page, double x0, double y0, double x1, double y1);

// Appends "x0 y0 m x1 y1 l S\n" for the segment (t0, u0)-(t1, u1). A segment with a mapped
// coordinate that is not finite is skipped: viewers reject the whole page otherwise.
void emitPdfSegment(const PdfPlotBox& box, double t0, double u0, double t1, double u1);

// Whether edges.size() == valueCount + 1 > 1 and the edges are finite and strictly increasing.
bool pdfSeriesEdgesArePlottable(std::span<const double> edges, std::size_t valueCount);

// Receives one segment in (time, value) coordinates.
using PdfSegmentEmitter = std::function<void(double t0, double u0, double t1, double u1)>;

// One value per interval over edges.size() == values.size() + 1 strictly increasing finite
// edges: a staircase, or bar outlines standing on 0 when `bars` is set. Non-finite values
// leave gaps; invalid edges draw nothing.
void plotPdfSeries(std::span<const double> edges, std::span<const double> values, bool bars,
                   const PdfPlotBox& box);

// The same plot through another segment emitter (charts with their own time mapping).
void plotPdfSeries(std::span<const double> edges, std::span<const double> values, bool bars,
                   const PdfSegmentEmitter& emit);
