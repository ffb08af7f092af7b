#include "reports/pdf_chart_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The 0.25-pt column of the plot that holds x.
long columnOf(const PdfPlotBox& box, double x) {
    const double columns = std::ceil((box.xRight - box.xLeft) / kChartColumnWidth);
    const double column = std::floor((x - box.xLeft) / kChartColumnWidth);
    return static_cast<long>(std::clamp(column, 0.0, std::max(columns - 1.0, 0.0)));
}

// A sample that a line can pass through: defined, and mapped to a point on the page.
bool mappedPoint(const PdfPlotBox& box, double t, double v, Point& point) {
    if (!std::isfinite(t) || !std::isfinite(v)) {
        return false;
    }
    point = {pdfPlotX(box, t), pdfPlotY(box, v)};
    return std::isfinite(point.x) && std::isfinite(point.y);
}

void appendPoint(PdfPage& page, const Point& point, const char* op) {
    page += pdfNumber(point.x);
    page += ' ';
    page += pdfNumber(point.y);
    page += op;
}

void appendMarkers(PdfPage& page, const std::vector<Point>& markers) {
    for (const Point& marker : markers) {
        appendPoint(page, {marker.x - 1.2, marker.y - 1.2}, " 2.4 2.4 re f\n");
    }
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
    appendMarkers(box.page, markers);
}

// The samples of one column that stand for all of it: first, lowest, highest and last.
class ColumnExtremes {
public:
    bool empty() const { return count_ == 0; }

    void add(std::size_t index, const Point& point) {
        if (count_++ == 0) {
            first_ = lowest_ = highest_ = {index, point};
        }
        if (point.y < lowest_.point.y) {
            lowest_ = {index, point};
        }
        if (point.y > highest_.point.y) {
            highest_ = {index, point};
        }
        last_ = {index, point};
    }

    // The distinct representatives in sample order.
    template <typename Visit> void visit(Visit visit) const {
        std::array<Sample, 4> samples = {first_, lowest_, highest_, last_};
        std::sort(samples.begin(), samples.end(),
                  [](const Sample& a, const Sample& b) { return a.index < b.index; });
        for (std::size_t k = 0; k < samples.size(); ++k) {
            if (k == 0 || samples[k].index != samples[k - 1].index) {
                visit(samples[k].point);
            }
        }
    }

    void clear() { count_ = 0; }

private:
    struct Sample {
        std::size_t index = 0;
        Point point;
    };
    Sample first_, lowest_, highest_, last_;
    std::size_t count_ = 0;
};

// Lines per column and run; markers per column, over every defined sample of the column.
void drawColumnLine(const PdfPlotBox& box, const CurveRecord& curve) {
    const std::size_t n = std::min(curve.times.size(), curve.values.size());
    LineRuns line(box.page);
    std::vector<Point> markers;
    ColumnExtremes runPart;     // the current run's samples in the current column
    ColumnExtremes columnMarks; // every defined sample of the current column
    long column = -1;
    const auto flushRunPart = [&] {
        runPart.visit([&](const Point& point) { line.to(point); });
        runPart.clear();
    };
    const auto flushColumnMarks = [&] {
        columnMarks.visit([&](const Point& point) { markers.push_back(point); });
        columnMarks.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        Point point;
        if (!mappedPoint(box, curve.times[i], curve.values[i], point)) {
            flushRunPart();
            line.breakRun();
            continue;
        }
        const long here = columnOf(box, point.x);
        if (here != column) {
            flushRunPart();
            flushColumnMarks();
            column = here;
        }
        runPart.add(i, point);
        columnMarks.add(i, point);
    }
    flushRunPart();
    line.breakRun();
    flushColumnMarks();
    appendMarkers(box.page, markers);
}

// Per column of the intervals' start edges and run of defined values: the riser from the value
// before, one riser from the lowest to the highest value and the level of the last value.
void drawColumnStairs(const PdfPlotBox& box, const CurveRecord& curve) {
    const std::vector<double>& edges = curve.boundaries;
    const std::vector<double>& values = curve.values;
    if (!pdfSeriesEdgesArePlottable(edges, values.size())) {
        return;
    }
    std::size_t i = 0;
    while (i < values.size()) {
        if (!std::isfinite(values[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        const long column = columnOf(box, pdfPlotX(box, edges[first]));
        double lowest = values[first];
        double highest = values[first];
        while (i + 1 < values.size() && std::isfinite(values[i + 1]) &&
               columnOf(box, pdfPlotX(box, edges[i + 1])) == column) {
            ++i;
            lowest = std::min(lowest, values[i]);
            highest = std::max(highest, values[i]);
        }
        const std::size_t last = i++;
        if (first > 0 && std::isfinite(values[first - 1])) {
            emitPdfSegment(box, edges[first], values[first - 1], edges[first], values[first]);
        }
        if (lowest < highest) {
            emitPdfSegment(box, edges[first], lowest, edges[first], highest);
        }
        emitPdfSegment(box, edges[last], values[last], edges[last + 1], values[last]);
    }
}

} // namespace

ChartCurveDetail chartCurveDetail(std::size_t intervalCount) {
    return intervalCount <= kLiteralChartIntervals ? ChartCurveDetail::Literal
                                                   : ChartCurveDetail::PerColumn;
}

void drawChartCurve(const PdfPlotBox& box, const CurveRecord& curve, ChartCurveDetail detail) {
    const bool bars = curve.temporalType == TemporalTypes::IntervalTotal;
    if (isStairCurve(curve.temporalType)) {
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
