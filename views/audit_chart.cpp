/*
 * Turns rows of an audit table into a time curve and paints it with grid, labels, tolerance lines
 * and sample circles. The path runs from table cells to samples, from samples to axis ranges, and
 * from both to painter coordinates. A sample without two finite numbers stays in the list as a
 * gap, which the ranges skip and the curve breaks at. The curve is then drawn either in full or
 * thinned to what whole pixels can show. Nothing is kept between calls, so each painting works out
 * its ranges afresh from the chart it is given.
 */
#include "views/audit_chart.h"

#include "results/curve_model.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

const QColor kGridColour(0xD5, 0xDC, 0xE3);      // "#D5DCE3"
const QColor kToleranceColour(0xB6, 0x4C, 0x19); // "#B64C19"
const QColor kCurveColour(0x00, 0x7C, 0x9E);     // "#007C9E"
constexpr double kCircleRadius = 2.0;
constexpr int kGridDivisions = 4;

// One non-finite coordinate is enough to make a gap, so an infinite value breaks the curve just as
// NaN does and never reaches the axis ranges or the mapping.
bool isGap(const QPointF& sample) {
    return !std::isfinite(sample.x()) || !std::isfinite(sample.y());
}

QPointF gapMarker() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

// Maps samples to painter coordinates linearly. Both directions divide by the span of the range,
// so xmin and xmax must differ, and ymin and ymax too; auditChartAxes widens a single time for
// this reason.
struct ChartMapping {
    QRectF plot;
    AuditChartAxes range;

    double x(double t) const {
        return plot.left() + plot.width() * (t - range.xmin) / (range.xmax - range.xmin);
    }
    // Painter y grows downwards, so values are measured up from the bottom edge. With a plot from
    // y 35 to 375 and a range of -10 to 10, the value 5 lands at 375 - 340 * 15 / 20 = 120.
    double y(double v) const {
        return plot.bottom() - plot.height() * (v - range.ymin) / (range.ymax - range.ymin);
    }
    QPointF map(const QPointF& s) const { return {x(s.x()), y(s.y())}; }
};

// Four divisions give five lines each way, the outermost on the plot's edges. The labels lie in
// the margins that paintAuditChart leaves around the plot, so this has to run before the clip is
// set.
void drawGridAndLabels(QPainter& painter, const QRectF& rect, const ChartMapping& m) {
    const QRectF& p = m.plot;
    for (int j = 0; j <= kGridDivisions; ++j) {
        const double t = axisTickValue(m.range.xmin, m.range.xmax, j, kGridDivisions);
        const double v = axisTickValue(m.range.ymin, m.range.ymax, j, kGridDivisions);
        const double x = m.x(t);
        const double y = m.y(v);
        painter.setPen(kGridColour);
        painter.drawLine(QPointF(x, p.top()), QPointF(x, p.bottom()));
        painter.drawLine(QPointF(p.left(), y), QPointF(p.right(), y));
        painter.setPen(Qt::black);
        // The box ends 80 from the left edge of the chart and the plot starts at 85, which leaves
        // 5 between a right-aligned number and the grid.
        painter.drawText(QRectF(rect.left(), y - 10.0, 80.0, 20.0),
                         Qt::AlignRight | Qt::AlignVCenter, numberText(v, 5));
        painter.drawText(QRectF(x - 30.0, p.bottom() + 3.0, 60.0, 20.0), Qt::AlignCenter,
                         numberText(t, 5));
    }
    painter.drawRect(p);
    painter.drawText(QRectF(p.left(), p.bottom() + 22.0, p.width(), 20.0), Qt::AlignCenter,
                     QStringLiteral("Time [h]"));
}

// The points of one unbroken piece that a picture of whole pixels needs: per pixel column its
// first point, its lowest and highest in the order they come, and its last.
void appendPixelPolyline(std::vector<QPointF>& out, std::span<const QPointF> piece) {
    // Runs of neighbouring points in the same pixel column are handled one at a time. Heights of
    // 5, 9, 2, 4 in one column are all kept, in that order; 5, 6, 9, 3, 2, 4 becomes 5, 9, 2, 4.
    // At most four points per run remain, yet the line still covers the column's full height and
    // joins its neighbours at the right places.
    std::size_t begin = 0;
    while (begin < piece.size()) {
        const double column = std::floor(piece[begin].x());
        std::size_t end = begin + 1;
        std::size_t low = begin;
        std::size_t high = begin;
        while (end < piece.size() && std::floor(piece[end].x()) == column) {
            if (piece[end].y() < piece[low].y()) {
                low = end;
            }
            if (piece[end].y() > piece[high].y()) {
                high = end;
            }
            ++end;
        }
        const std::size_t last = end - 1;
        // Index order is drawing order, so the extremes are sorted by position, not by height. The
        // checks below compare indices to keep a point that plays several parts from being added
        // twice; a level run gives just its first and last point.
        const std::size_t before = std::min(low, high);
        const std::size_t after = std::max(low, high);
        out.push_back(piece[begin]);
        if (before != begin && before != last) {
            out.push_back(piece[before]);
        }
        if (after != before && after != begin && after != last) {
            out.push_back(piece[after]);
        }
        if (last != begin) {
            out.push_back(piece[last]);
        }
        begin = end;
    }
}

// The mapped points split into unbroken pieces.
std::vector<std::vector<QPointF>> mappedPieces(const std::vector<QPointF>& samples,
                                               const ChartMapping& m) {
    // The last piece is the one being filled. A new one is opened only after a piece that has
    // points, so leading or repeated gaps add no empty pieces: gap, a, b, gap, gap, c gives {a, b}
    // and {c}. A trailing gap leaves one empty piece, removed at the end; samples that are all
    // gaps give no pieces.
    std::vector<std::vector<QPointF>> pieces(1);
    for (const QPointF& s : samples) {
        if (isGap(s)) {
            if (!pieces.back().empty()) {
                pieces.emplace_back();
            }
            continue;
        }
        pieces.back().push_back(m.map(s));
    }
    if (pieces.back().empty()) {
        pieces.pop_back();
    }
    return pieces;
}

// A long line stroked as one piece makes one huge polygon whose every scan line crosses
// thousands of edges; pieces of a few dozen points, each starting where the last ended, look
// the same and fill in linear time.
void drawPolylineInPieces(QPainter& painter, const std::vector<QPointF>& points,
                          const std::function<void()>& pause = {}) {
    constexpr std::size_t kPiece = 32;
    constexpr std::size_t kPiecesBetweenPauses = 256;
    std::size_t drawn = 0;
    for (std::size_t begin = 0; begin + 1 < points.size(); begin += kPiece) {
        // One point more than the step, so that neighbouring pieces share a point and no segment
        // is lost. 70 points are drawn as 0 to 32, 32 to 64 and 64 to 69. A single point draws no
        // line here and shows only as its circle.
        const std::size_t count = std::min(kPiece + 1, points.size() - begin);
        painter.drawPolyline(points.data() + begin, static_cast<int>(count));
        if (pause && ++drawn % kPiecesBetweenPauses == 0) {
            pause();
        }
    }
}

// One sample circle drawn once, to be stamped at whole pixels.
QImage circleStamp(const QPen& pen, int& offset) {
    // Room for the radius and the pen on each side of the centre, plus one spare pixel. For radius
    // 2 and pen width 2 the offset is 5 and the stamp 11 by 11, with its centre at (5, 5). The
    // caller subtracts the offset to put that centre on the sample.
    offset = static_cast<int>(std::ceil(kCircleRadius + pen.widthF())) + 1;
    QImage stamp(2 * offset + 1, 2 * offset + 1, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setPen(pen);
    painter.drawEllipse(QPointF(offset, offset), kCircleRadius, kCircleRadius);
    return stamp;
}

// Full detail strokes every segment first and then every circle, so the circles lie on top of the
// whole line. Pixel detail keeps the same order but thins both, and does not call `pause`.
void drawCurve(QPainter& painter, const std::vector<QPointF>& samples, const ChartMapping& m,
               AuditChartDetail detail, const std::function<void()>& pause) {
    const QPen pen(kCurveColour, 2.0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const std::vector<std::vector<QPointF>> pieces = mappedPieces(samples, m);
    if (detail == AuditChartDetail::Full) {
        constexpr std::size_t kCirclesBetweenPauses = 2048;
        for (const std::vector<QPointF>& piece : pieces) {
            drawPolylineInPieces(painter, piece, pause);
        }
        std::size_t drawn = 0;
        for (const std::vector<QPointF>& piece : pieces) {
            for (const QPointF& point : piece) {
                painter.drawEllipse(point, kCircleRadius, kCircleRadius);
                if (pause && ++drawn % kCirclesBetweenPauses == 0) {
                    pause();
                }
            }
        }
        return;
    }
    std::vector<QPointF> line;
    for (const std::vector<QPointF>& piece : pieces) {
        line.clear();
        appendPixelPolyline(line, piece);
        drawPolylineInPieces(painter, line);
    }
    // Circles at whole pixels, each pixel stamped once.
    int offset = 0;
    const QImage stamp = circleStamp(pen, offset);
    const QRectF& p = m.plot;
    const auto rows = static_cast<std::size_t>(std::ceil(p.height())) + 1;
    // For each pixel row, the column stamped last. The starting value is one that no sample's
    // column takes, so the first circle in a row is drawn. One remembered column per row is enough
    // for samples in time order, as their columns do not go back.
    std::vector<long long> columnOfRow(rows, std::numeric_limits<long long>::min());
    for (const std::vector<QPointF>& piece : pieces) {
        for (const QPointF& point : piece) {
            const auto x = std::llround(point.x());
            const auto y = std::llround(point.y());
            // Rows count from the top of the plot; the clamp keeps the index inside the vector
            // when rounding puts a point just past an edge.
            const auto row = static_cast<std::size_t>(std::clamp<long long>(
                y - std::llround(p.top()), 0, static_cast<long long>(rows) - 1));
            if (columnOfRow[row] == x) {
                continue;
            }
            columnOfRow[row] = x;
            painter.drawImage(QPoint(static_cast<int>(x) - offset, static_cast<int>(y) - offset),
                              stamp);
        }
    }
}

} // namespace

AuditChartAxes auditChartAxes(const AuditChart& chart) {
    AuditChartAxes r;
    // The ranges start inside out, so the first finite sample sets all four limits.
    r.xmin = r.ymin = std::numeric_limits<double>::infinity();
    r.xmax = r.ymax = -std::numeric_limits<double>::infinity();
    for (const QPointF& s : chart.samples) {
        if (isGap(s)) {
            continue;
        }
        r.drawable = true;
        r.xmin = std::min(r.xmin, s.x());
        r.xmax = std::max(r.xmax, s.x());
        r.ymin = std::min(r.ymin, s.y());
        r.ymax = std::max(r.ymax, s.y());
    }
    if (!r.drawable) {
        // A fresh value rather than r, whose limits are still infinite here.
        return {};
    }
    // Both tolerance lines must fit even if the samples stay well inside them: values from 1 to 2
    // with a tolerance of 5 give -5 to 5 before rounding. Zero counts as a tolerance; only a
    // negative number means none.
    if (chart.toleranceLine >= 0.0) {
        r.ymin = std::min(r.ymin, -chart.toleranceLine);
        r.ymax = std::max(r.ymax, chart.toleranceLine);
    }
    if (r.xmax == r.xmin) {
        r.xmin -= 0.5;
        r.xmax += 0.5;
    }
    niceAxisRange(r.ymin, r.ymax);
    if (!(r.ymax > r.ymin)) {
        // Values so large that no pad can be added: keep the axis drawable.
        r.ymin -= 0.5;
        r.ymax += 0.5;
    }
    return r;
}

AuditChart auditChartOf(const QAbstractItemModel& table, const std::vector<int>& rows,
                        int valueColumn, const QString& groupText, double toleranceLine) {
    AuditChart chart;
    chart.title = table.headerData(valueColumn, Qt::Horizontal).toString();
    if (!groupText.isEmpty()) {
        chart.title += QStringLiteral(" \u2014 ") + groupText;
    }
    chart.toleranceLine = toleranceLine;
    chart.samples.reserve(rows.size());
    for (int row : rows) {
        const double x = cellNumber(table, row, 0);
        const double y = cellNumber(table, row, valueColumn);
        // A row without usable numbers still adds a sample. Dropping it would join its neighbours
        // by a line across the missing value.
        chart.samples.push_back(std::isfinite(x) && std::isfinite(y) ? QPointF(x, y) : gapMarker());
    }
    return chart;
}

void paintAuditChart(QPainter& painter, const QRectF& rect, const AuditChart& chart,
                     AuditChartDetail detail, const std::function<void()>& pause) {
    painter.save();
    painter.fillRect(rect, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.drawText(rect.adjusted(8.0, 0.0, -8.0, 0.0), Qt::AlignTop | Qt::AlignHCenter,
                     chart.title);
    // The margins hold the title above, the value labels on the left, and the time labels and axis
    // title below. A rect of 900 by 420 leaves a plot of 790 by 340; one too small for the margins
    // gets just its background and title.
    const QRectF plot = rect.adjusted(85.0, 35.0, -25.0, -45.0);
    if (plot.width() <= 0.0 || plot.height() <= 0.0) {
        painter.restore();
        return;
    }
    const AuditChartAxes axes = auditChartAxes(chart);
    if (!axes.drawable) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("No finite samples"));
        painter.restore();
        return;
    }
    const ChartMapping mapping{plot, axes};
    drawGridAndLabels(painter, rect, mapping);
    // Set after the labels, which would otherwise be cut off. The 2 extra units let a line along
    // the plot's edge keep its full width.
    painter.setClipRect(plot.adjusted(-2.0, -2.0, 2.0, 2.0));
    if (chart.toleranceLine >= 0.0) {
        painter.setPen(QPen(kToleranceColour, 1.0, Qt::DashLine));
        for (double v : {-chart.toleranceLine, chart.toleranceLine}) {
            painter.drawLine(QPointF(plot.left(), mapping.y(v)),
                             QPointF(plot.right(), mapping.y(v)));
        }
    }
    drawCurve(painter, chart.samples, mapping, detail, pause);
    painter.restore();
}
