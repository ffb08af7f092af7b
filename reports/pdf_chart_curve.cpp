#include "reports/pdf_chart_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

bool isStairCurve(TemporalType type) {
    return type == TemporalTypes::IntervalRate || type == TemporalTypes::IntervalTotal ||
           type == TemporalTypes::DiscreteInterval;
}

// The 0.25-pt columns of a plot; the last one is worked out once per curve, not per sample.
class PlotColumns {
public:
    explicit PlotColumns(const PdfPlotBox& box)
        : left_(box.xLeft),
          last_(std::max(std::ceil((box.xRight - box.xLeft) / kChartColumnWidth) - 1.0, 0.0)) {}

    // The column that holds x.
    long of(double x) const {
        const double column = std::floor((x - left_) / kChartColumnWidth);
        return static_cast<long>(std::clamp(column, 0.0, last_));
    }

private:
    double left_;
    double last_;
};

// A sample that a line can pass through: defined, and mapped to a point on the page.
bool mappedPoint(const PdfPlotBox& box, double t, double v, Point& point) {
    if (!std::isfinite(t) || !std::isfinite(v)) {
        return false;
    }
    point = {pdfPlotX(box, t), pdfPlotY(box, v)};
    return std::isfinite(point.x) && std::isfinite(point.y);
}

void appendPoint(PdfPage& page, const Point& point, const char* op) {
    appendPdfNumber(page, point.x);
    page += ' ';
    appendPdfNumber(page, point.y);
    page += op;
}

// A polyline that a non-finite sample breaks: "x y m" opens a run, "x y l" continues it.
class LineRuns {
public:
    explicit LineRuns(PdfPage& page) : page_(page) {}

    void to(const Point& point) {
        appendPoint(page_, point, open_ ? " l\n" : " m\n");
        open_ = true;
    }
    void breakRun() {
        if (open_) {
            page_ += "S\n";
            open_ = false;
        }
    }

private:
    PdfPage& page_;
    bool open_ = false;
};

void drawLiteralLine(const PdfPlotBox& box, const CurveRecord& curve) {
    const std::size_t n = std::min(curve.times.size(), curve.values.size());
    LineRuns line(box.page);
    std::vector<Point> markers;
    markers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Point point;
        if (!mappedPoint(box, curve.times[i], curve.values[i], point)) {
            line.breakRun();
            continue;
        }
        line.to(point);
        markers.push_back(point);
    }
    line.breakRun();
    for (const Point& marker : markers) {
        appendPoint(box.page, {marker.x - 1.2, marker.y - 1.2}, " 2.4 2.4 re f\n");
    }
}

// The samples that stand for a stretch of samples: its first, lowest, highest and last.
class Extremes {
public:
    bool empty() const { return count_ == 0; }

    void add(std::size_t index, double value) {
        if (count_++ == 0) {
            first_ = lowest_ = highest_ = {index, value};
        } else if (value < lowest_.value) {
            lowest_ = {index, value};
        } else if (value > highest_.value) {
            highest_ = {index, value};
        }
        last_ = {index, value};
    }

    // The distinct kept indices in sample order.
    template <typename Visit> void visit(Visit visit) const {
        if (count_ == 0) {
            return;
        }
        std::array<std::size_t, 4> kept = {first_.index, lowest_.index, highest_.index,
                                           last_.index};
        std::sort(kept.begin(), kept.end());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (k == 0 || kept[k] != kept[k - 1]) {
                visit(kept[k]);
            }
        }
    }

    std::size_t firstIndex() const { return first_.index; }
    std::size_t lastIndex() const { return last_.index; }
    double lowest() const { return lowest_.value; }
    double highest() const { return highest_.value; }

    void clear() { count_ = 0; }

private:
    struct Sample {
        std::size_t index = 0;
        double value = 0.0;
    };
    Sample first_, lowest_, highest_, last_;
    std::size_t count_ = 0;
};

// Per column and run, the line through the column's first, lowest, highest and last sample;
// per column, one filled box over the markers of all its samples (they overlap: neighbouring
// samples of a 0.25-pt column lie far closer than a 2.4-pt marker).
void drawColumnLine(const PdfPlotBox& box, const CurveRecord& curve) {
    const std::size_t n = std::min(curve.times.size(), curve.values.size());
    std::vector<Point> points(n);
    LineRuns line(box.page);
    std::string markers;
    Extremes runPart; // the current run's samples in the current column, by y
    Extremes marked;  // every defined sample of the current column, by y
    long column = -1;
    const PlotColumns columns(box);
    const auto flushRunPart = [&] {
        runPart.visit([&](std::size_t i) { line.to(points[i]); });
        runPart.clear();
    };
    const auto flushMarkers = [&] {
        if (!marked.empty()) {
            const double x0 = points[marked.firstIndex()].x - 1.2;
            const double x1 = points[marked.lastIndex()].x + 1.2;
            const double y0 = marked.lowest() - 1.2;
            const double y1 = marked.highest() + 1.2;
            appendPoint(markers, {x0, y0}, " ");
            appendPoint(markers, {x1 - x0, y1 - y0}, " re f\n");
        }
        marked.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!mappedPoint(box, curve.times[i], curve.values[i], points[i])) {
            flushRunPart();
            line.breakRun();
            continue;
        }
        const long here = columns.of(points[i].x);
        if (here != column) {
            flushRunPart();
            flushMarkers();
            column = here;
        }
        runPart.add(i, points[i].y);
        marked.add(i, points[i].y);
    }
    flushRunPart();
    line.breakRun();
    flushMarkers();
    box.page += markers;
}

// Per column of the intervals' start edges and run of defined values, the column's first,
// lowest, highest and last interval in time order as a staircase of their own: each one's
// riser from the value before it and its level. A column of up to four intervals is drawn as
// they are.
void drawColumnStairs(const PdfPlotBox& box, const CurveRecord& curve) {
    const std::span<const double> edges = curve.boundaries.span();
    const std::span<const double> values = curve.values.span();
    if (!pdfSeriesEdgesArePlottable(edges, values.size())) {
        return;
    }
    Extremes kept;
    const PlotColumns columns(box);
    std::size_t i = 0;
    while (i < values.size()) {
        if (!std::isfinite(values[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        const long column = columns.of(pdfPlotX(box, edges[first]));
        kept.clear();
        kept.add(i, values[i]);
        while (i + 1 < values.size() && std::isfinite(values[i + 1]) &&
               columns.of(pdfPlotX(box, edges[i + 1])) == column) {
            ++i;
            kept.add(i, values[i]);
        }
        ++i;
        // The kept values as a staircase whose risers stand midway across the intervals that
        // lead from one kept value to the next, where the literal risers cross those heights.
        double before = first > 0 ? values[first - 1] : std::numeric_limits<double>::quiet_NaN();
        std::size_t previous = first;
        double at = edges[first];
        std::size_t count = 0;
        kept.visit([&](std::size_t j) {
            if (count++ > 0) {
                const double riser = (edges[previous + 1] + edges[j]) / 2.0;
                emitPdfSegment(box, at, before, riser, before);
                at = riser;
            }
            if (std::isfinite(before)) {
                emitPdfSegment(box, at, before, at, values[j]);
            }
            before = values[j];
            previous = j;
        });
        emitPdfSegment(box, at, before, edges[previous + 1], before);
    }
}

} // namespace

ChartCurveDetail chartCurveDetail(std::size_t intervalCount) {
    return intervalCount <= kLiteralChartIntervals ? ChartCurveDetail::Literal
                                                   : ChartCurveDetail::PerColumn;
}

void drawChartCurve(const PdfPlotBox& box, const CurveRecord& curve, ChartCurveDetail detail) {
    if (detail == ChartCurveDetail::Automatic) {
        detail = chartCurveDetail(curve.boundaries.empty() ? 0 : curve.boundaries.size() - 1);
    }
    if (isStairCurve(curve.temporalType)) {
        const bool bars = curve.temporalType == TemporalTypes::IntervalTotal;
        // Bar outlines stay literal: no chart quantity makes interval totals.
        if (detail == ChartCurveDetail::Literal || bars) {
            plotPdfSeries(curve.boundaries, curve.values, bars, box);
        } else {
            drawColumnStairs(box, curve);
        }
        return;
    }
    if (detail == ChartCurveDetail::Literal) {
        drawLiteralLine(box, curve);
    } else {
        drawColumnLine(box, curve);
    }
}
