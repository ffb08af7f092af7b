/*
 * Draws a sampled curve as a graphics item, choosing at paint time between its exact lines and a
 * summary per device pixel column. The constructor works out the extent, the number of elements
 * and whether the times are in order, and painting relies on these. appendElements turns samples
 * into segments for a sink, which is either a path or the painter. When the elements are dense
 * enough, buildColumns reduces them to the range of values in each pixel column, and paintColumns
 * draws from that, without the samples, until the scale changes.
 */
#include "views/common/curve_item.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionGraphicsItem>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool isIntervalDrawing(CurveDrawing drawing) {
    return drawing != CurveDrawing::Polyline;
}

// Collects the drawing into a path.
class PathSink {
public:
    explicit PathSink(QPainterPath& path) : path_(path) {}
    bool started() const { return path_.elementCount() > 0; }
    QPointF current() const { return path_.currentPosition(); }
    void moveTo(const QPointF& p) { path_.moveTo(p); }
    void lineTo(const QPointF& p) { path_.lineTo(p); }

private:
    QPainterPath& path_;
};

// Paints the drawing as polylines of at most kChunk points: Qt rasterises one long wide
// polyline in time that grows far faster than its length (a 200000-point step line takes
// seconds, the same in chunks a few milliseconds). A dashed pattern runs on across chunks.
class PolylineSink {
public:
    static constexpr int kChunk = 1000;

    explicit PolylineSink(QPainter* painter) : painter_(painter), pen_(painter->pen()) {}
    // The last run is drawn when the sink is destroyed, so the painter must outlive it.
    ~PolylineSink() { flush(); }

    bool started() const { return !run_.isEmpty(); }
    QPointF current() const { return run_.constLast(); }
    void moveTo(const QPointF& p) {
        flush();
        dashOffset_ = 0.0;
        run_.clear();
        run_ << p;
    }
    void lineTo(const QPointF& p) {
        if (run_.isEmpty()) {
            run_ << QPointF(0, 0);
        }
        run_ << p;
        if (run_.size() >= kChunk) {
            flush(); // keeps the last point, where the next chunk starts
        }
    }

private:
    void flush() {
        // One point may be left over from a full chunk and was already drawn as its end.
        if (run_.size() < 2) {
            return;
        }
        if (pen_.style() != Qt::SolidLine) {
            QPen pen = pen_;
            pen.setDashOffset(dashOffset_);
            painter_->setPen(pen);
            double length = 0.0;
            for (qsizetype i = 1; i < run_.size(); ++i) {
                length += QLineF(run_[i - 1], run_[i]).length();
            }
            // Dash offsets count in pen widths: a chunk 250 long under a pen 2 wide moves the
            // pattern on by 125. Without this each chunk would start a dash of its own.
            dashOffset_ += length / std::max(pen_.widthF(), 1.0);
        }
        painter_->drawPolyline(run_);
        run_.remove(0, run_.size() - 1);
    }

    QPainter* painter_;
    QPen pen_;
    QPolygonF run_;
    double dashOffset_ = 0.0;
};

// Continues the current subpath when it ends at `from`, otherwise starts a new one there.
template <typename Sink>
void appendPolylinePoint(Sink& sink, const QPointF& from, const QPointF& to) {
    // Exact comparison is enough, because adjoining ends are mapped from the same boundary and
    // value.
    if (!sink.started() || sink.current() != from) {
        sink.moveTo(from);
    }
    sink.lineTo(to);
}

// Each segment begins with moveTo, so the dash pattern restarts on it and nothing joins it to its
// neighbours.
template <typename Sink>
void appendSeparateSegment(Sink& sink, const QPointF& from, const QPointF& to) {
    sink.moveTo(from);
    sink.lineTo(to);
}

// The first index below n for which the monotone predicate holds, or n.
template <typename Predicate> std::size_t firstIndexWhere(std::size_t n, Predicate holds) {
    // The predicate fails below lo and holds from hi on; the loop ends when the two meet.
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// Whether a device pixel column lies on a dash of the pen's pattern, the pattern laid along x
// (a line folding up and down every pixel has no readable dashes along its length).
class DashPhase {
public:
    // The unit is one pen width in device pixels, kept above zero because columns are divided by
    // it. A solid pen leaves the period at 0, which means always on.
    DashPhase(const QPen& pen, double unit) : unit_(std::max(unit, 1e-9)) {
        if (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen) {
            pattern_ = pen.dashPattern();
            for (qreal length : pattern_) {
                period_ += length;
            }
        }
    }
    bool on(long long column) const {
        if (!(period_ > 0.0)) {
            return true;
        }
        // Pattern 4, 2 with unit 2 has period 6: column 9 lies at 4.5, past the dash of 4 and so
        // in the gap. Negative columns wrap, with -1 at 5.5.
        double position = std::fmod(static_cast<double>(column) / unit_, period_);
        position += position < 0.0 ? period_ : 0.0;
        for (qsizetype i = 0; i < pattern_.size(); ++i) {
            if (position < pattern_[i]) {
                return i % 2 == 0;
            }
            position -= pattern_[i];
        }
        return true;
    }

private:
    double unit_;
    QVector<qreal> pattern_;
    double period_ = 0.0;
};

// Samples per device pixel column from which a curve is painted by columns.
constexpr double kColumnDensity = 2.0;

} // namespace

CurveDrawing drawingForTemporalType(TemporalType type) {
    switch (type) {
    case TemporalTypes::IntervalRate:
    case TemporalTypes::DiscreteInterval:
        return CurveDrawing::Steps;
    case TemporalTypes::IntervalTotal:
        return CurveDrawing::Bars;
    default:
        return CurveDrawing::Polyline;
    }
}

bool hasIntervalBoundaries(const CurveSamples& samples) {
    if (samples.values.empty() || samples.boundaries.size() != samples.values.size() + 1) {
        return false;
    }
    for (std::size_t i = 0; i < samples.boundaries.size(); ++i) {
        // elementEnd reads boundary i + 1, and the searches by position need rising boundaries;
        // equal ones are refused too.
        if (!std::isfinite(samples.boundaries[i]) ||
            (i > 0 && !(samples.boundaries[i] > samples.boundaries[i - 1]))) {
            return false;
        }
    }
    return true;
}

EzuCurveItem::EzuCurveItem(CurveSamples samples, const PlotMapping& mapping, CurveDrawing drawing)
    : samples_(std::move(samples)), mapping_(mapping), drawing_(drawing) {
    // Qt then passes the area really exposed in option->exposedRect, which paint uses to limit its
    // work.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    setBrush(Qt::NoBrush);
    // computeExtent reads the samples but holds no Reading itself, so one must be in scope here;
    // the same goes for appendElements and buildColumns.
    const Reading reading(samples_);
    computeExtent();
}

std::size_t EzuCurveItem::elementCount() const {
    return elementCount_;
}

bool EzuCurveItem::elementDefined(std::size_t i) const {
    // The boundaries were checked once in computeExtent, so an interval depends on its value
    // alone.
    if (isIntervalDrawing(drawing_)) {
        return std::isfinite(samples_.values[i]);
    }
    return std::isfinite(samples_.times[i]) && std::isfinite(samples_.values[i]);
}

double EzuCurveItem::elementStart(std::size_t i) const {
    return mapping_.x(isIntervalDrawing(drawing_) ? samples_.boundaries[i] : samples_.times[i]);
}

double EzuCurveItem::elementEnd(std::size_t i) const {
    return isIntervalDrawing(drawing_) ? mapping_.x(samples_.boundaries[i + 1]) : elementStart(i);
}

double EzuCurveItem::elementY(std::size_t i) const {
    return mapping_.y(samples_.values[i]);
}

bool EzuCurveItem::continuesFrom(std::size_t i) const {
    return drawing_ != CurveDrawing::Bars && i > 0 && elementDefined(i - 1);
}

void EzuCurveItem::computeExtent() {
    drawable_ = isIntervalDrawing(drawing_) ? hasIntervalBoundaries(samples_) : true;
    // An interval drawing with unusable boundaries gets no elements and so paints nothing; a
    // polyline with lists of unequal length uses the shorter one.
    elementCount_ = !drawable_ ? 0
                    : isIntervalDrawing(drawing_)
                        ? samples_.values.size()
                        : std::min(samples_.times.size(), samples_.values.size());
    const std::size_t n = elementCount();
    const auto values = samples_.values;
    double low = INFINITY, high = -INFINITY;  // of the defined values
    double start = INFINITY, end = -INFINITY; // h, of the defined elements
    if (isIntervalDrawing(drawing_)) {
        std::size_t first = n, last = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = values[i];
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
                first = std::min(first, i);
                last = i;
            }
        }
        // If of five intervals only 1 to 3 have finite values, the extent runs from boundary 1 to
        // boundary 4.
        if (first < n) {
            start = samples_.boundaries[first];
            end = samples_.boundaries[last + 1];
        }
    } else {
        const auto times = samples_.times;
        // Equal times keep ordered_ true; one non-finite or smaller time clears it for good, and
        // paint then draws the whole curve as lines.
        double previous = -INFINITY;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = times[i];
            // Columns and the visible range are found by position: that needs times in order.
            ordered_ = ordered_ && std::isfinite(t) && t >= previous;
            previous = std::isfinite(t) ? t : previous;
            const double v = values[i];
            if (std::isfinite(t) && std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
                start = std::min(start, t);
                end = std::max(end, t);
            }
        }
    }
    hasExtent_ = low <= high;
    if (!hasExtent_) {
        extent_ = QRectF();
        return;
    }
    // Bars reach down or up to zero, which the extent must cover even if no value is near it.
    if (drawing_ == CurveDrawing::Bars) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    extent_ = QRectF(QPointF(mapping_.x(start), mapping_.y(low)),
                     QPointF(mapping_.x(end), mapping_.y(high)))
                  .normalized();
}

QRectF EzuCurveItem::boundingRect() const {
    if (!hasExtent_) {
        return QRectF();
    }
    const double half = pen().style() == Qt::NoPen ? 0.0 : pen().widthF() / 2.0;
    return extent_.adjusted(-half, -half, half, half);
}

// With an empty shape the curve takes no part in hit tests and collisions based on the shape.
QPainterPath EzuCurveItem::shape() const {
    return QPainterPath();
}

template <typename Sink>
void EzuCurveItem::appendElements(Sink& sink, std::size_t first, std::size_t end) const {
    const auto& b = samples_.boundaries;
    const auto& v = samples_.values;
    const PlotMapping& m = mapping_;
    for (std::size_t j = first; j < end; ++j) {
        if (!elementDefined(j)) {
            continue;
        }
        switch (drawing_) {
        case CurveDrawing::Steps:
        case CurveDrawing::StepSegments: {
            const auto segment = drawing_ == CurveDrawing::Steps ? appendPolylinePoint<Sink>
                                                                 : appendSeparateSegment<Sink>;
            // The joint looks back at v[j - 1] even for the first element asked for, so a clipped
            // range keeps the vertical edge at its start.
            if (continuesFrom(j)) {
                segment(sink, {m.x(b[j]), m.y(v[j - 1])}, {m.x(b[j]), m.y(v[j])});
            }
            segment(sink, {m.x(b[j]), m.y(v[j])}, {m.x(b[j + 1]), m.y(v[j])});
            break;
        }
        case CurveDrawing::Bars: {
            const QPointF bottomLeft(m.x(b[j]), m.y(0.0));
            const QPointF topLeft(m.x(b[j]), m.y(v[j]));
            const QPointF topRight(m.x(b[j + 1]), m.y(v[j]));
            // Up, across and down, leaving the base open. The next bar starts where this one ends,
            // so a row of adjoining bars is one polyline.
            appendPolylinePoint(sink, bottomLeft, topLeft);
            appendPolylinePoint(sink, topLeft, topRight);
            appendPolylinePoint(sink, topRight, {m.x(b[j + 1]), m.y(0.0)});
            break;
        }
        case CurveDrawing::Polyline: {
            const QPointF point(m.x(samples_.times[j]), m.y(v[j]));
            if (j > first && continuesFrom(j)) {
                sink.lineTo(point);
            } else {
                sink.moveTo(point);
            }
            break;
        }
        }
    }
}

QPainterPath EzuCurveItem::path() const {
    const Reading reading(samples_);
    QPainterPath path;
    PathSink sink(path);
    appendElements(sink, 0, elementCount());
    return path;
}

std::pair<std::size_t, std::size_t> EzuCurveItem::elementsBetween(double left, double right) const {
    // Elements are ordered by position: the first that reaches `left`, the first that starts
    // after `right`; one more on each side keeps the joints at the edges.
    const std::size_t n = elementCount();
    const std::size_t first =
        firstIndexWhere(n, [&](std::size_t i) { return elementEnd(i) >= left; });
    const std::size_t end =
        firstIndexWhere(n, [&](std::size_t i) { return elementStart(i) > right; });
    // Unit-wide elements from 0 on, with left 3.5 and right 5.2, give first 3 and end 6, returned
    // as 2 and 7. Both searches rely on positions that rise with the index, hence the ordered_
    // test in paint.
    return {first > 0 ? first - 1 : 0, std::min(n, end + 1)};
}

void EzuCurveItem::buildColumns(double scale) const {
    columnScale_ = scale;
    // Columns are numbered from the item's own origin, not from the window, so scrolling keeps
    // them valid and just a new scale calls for a rebuild. An extent from 10.2 to 14.7 at scale 2
    // gives columns 20 to 29, ten in all.
    firstColumn_ = static_cast<long long>(std::floor(extent_.left() * scale));
    const auto lastColumn = static_cast<long long>(std::floor(extent_.right() * scale));
    columns_.assign(static_cast<std::size_t>(lastColumn - firstColumn_ + 1), Column{});
    const std::size_t n = elementCount();
    const bool bars = drawing_ == CurveDrawing::Bars;
    const auto zeroY = static_cast<float>(mapping_.y(0.0));
    for (std::size_t i = 0; i < n; ++i) {
        if (!elementDefined(i)) {
            continue;
        }
        const auto y = static_cast<float>(elementY(i));
        const auto c0 = static_cast<long long>(std::floor(elementStart(i) * scale));
        // An interval ends where the next begins: its end boundary belongs to the next column.
        const long long c1 =
            isIntervalDrawing(drawing_)
                ? std::max(c0, static_cast<long long>(std::ceil(elementEnd(i) * scale)) - 1)
                : c0;
        // At scale 1 an interval from 2 to 5 fills columns 2, 3 and 4, while one from 2.2 to 2.6
        // fills column 2 alone. The limits keep the index inside columns_.
        for (long long c = std::max(c0, firstColumn_); c <= std::min(c1, lastColumn); ++c) {
            Column& column = columns_[static_cast<std::size_t>(c - firstColumn_)];
            if (!column.filled) {
                column.filled = true;
                column.first = y;
                // A bar covers everything from its value to the zero line, not the value alone.
                column.low = bars ? std::min(y, zeroY) : y;
                column.high = bars ? std::max(y, zeroY) : y;
                // Decided by the first element to reach the column: it joins when it began in an
                // earlier column or continues a defined neighbour.
                column.joinsPrevious = c > c0 || continuesFrom(i);
            }
            column.low = std::min(column.low, y);
            column.high = std::max(column.high, y);
            column.last = y;
        }
    }
}

void EzuCurveItem::paintColumns(QPainter* painter, double left, double right) const {
    const double scale = columnScale_;
    const auto count = static_cast<long long>(columns_.size());
    const auto filled = [&](long long k) { return columns_[static_cast<std::size_t>(k)].filled; };
    // Column indices relative to the first; widened to the next filled column on each side so
    // that a line running on from outside the exposed range is drawn in it too.
    long long from = std::max(0LL, static_cast<long long>(std::floor(left * scale)) - firstColumn_);
    long long to =
        std::min(count - 1, static_cast<long long>(std::floor(right * scale)) - firstColumn_);
    while (from > 0 && !filled(from)) {
        --from;
    }
    from = std::max(0LL, from - 1);
    while (to < count - 1 && !filled(to)) {
        ++to;
    }
    to = std::min(count - 1, to + 1);
    const auto columnX = [&](long long k) {
        return (static_cast<double>(k + firstColumn_) + 0.5) / scale;
    };
    // Each column is the pen's width wide and spans what the curve covers in it: its lowest
    // and highest value and, where the line runs on, the joint from the column before. Filled
    // rectangles are far cheaper to rasterise than a polyline folding up and down every pixel.
    const QPen pen = this->pen();
    // A pen of width 0 is drawn one device pixel wide.
    const double width = pen.widthF() > 0.0 ? pen.widthF() : 1.0 / scale;
    const double half = width / 2.0;
    const DashPhase dash(pen, width * scale);
    QVector<QRectF> rects;
    QVector<QLineF> jumps; // over empty columns
    long long previous = -1;
    for (long long k = from; k <= to; ++k) {
        const Column& column = columns_[static_cast<std::size_t>(k)];
        if (!column.filled) {
            continue;
        }
        double low = column.low;
        double high = column.high;
        if (column.joinsPrevious && previous >= 0) {
            const Column& before = columns_[static_cast<std::size_t>(previous)];
            // Next to each other, the column stretches to the last value before it: 14 to 20 after
            // 10 becomes 10 to 20. Across empty columns a line is drawn instead.
            if (previous == k - 1) {
                low = std::min(low, static_cast<double>(before.last));
                high = std::max(high, static_cast<double>(before.last));
            } else {
                jumps.append(QLineF(columnX(previous), before.last, columnX(k), column.first));
            }
        }
        previous = k;
        // Tested after previous is set, so a column in a dash gap still serves the joint of the
        // next one.
        if (!dash.on(k + firstColumn_)) {
            continue;
        }
        const QRectF rect(QPointF(columnX(k) - half, low - half),
                          QPointF(columnX(k) + half, high + half));
        QRectF* last = rects.isEmpty() ? nullptr : &rects.last();
        // Touching rectangles with the same top and bottom are merged, so a flat stretch costs one
        // rectangle instead of one per column.
        if (last && last->top() == rect.top() && last->bottom() == rect.bottom() &&
            last->right() >= rect.left()) {
            last->setRight(rect.right());
        } else {
            rects.append(rect);
        }
    }
    // An outline would widen the rectangles, which already include the pen's width.
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.color());
    painter->drawRects(rects);
    if (!jumps.isEmpty()) {
        painter->setPen(pen);
        painter->drawLines(jumps);
    }
}

void EzuCurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                         QWidget* widget) {
    if (!hasExtent_) {
        return;
    }
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    const QTransform device = painter->deviceTransform();
    // Columns need a widget's pixels, ordered times and a transform that scales x by a positive
    // factor without rotation. Otherwise the whole curve is drawn as lines, whatever part is
    // exposed.
    if (!widget || !ordered_ || device.type() > QTransform::TxScale || !(device.m11() > 0.0)) {
        const Reading reading(samples_);
        PolylineSink sink(painter);
        appendElements(sink, 0, elementCount());
        return;
    }
    const double scale = device.m11();
    const QRectF exposed = option->exposedRect;
    const double left = std::max(exposed.left(), extent_.left());
    const double right = std::min(exposed.right(), extent_.right());
    if (left > right) {
        return;
    }
    // 5000 elements over 1000 columns give 5 and go by columns; 1500 give 1.5 and are drawn as
    // lines, limited to the exposed range.
    const double columns = std::max(1.0, extent_.width() * scale);
    if (static_cast<double>(elementCount()) / columns < kColumnDensity) {
        const Reading reading(samples_);
        const auto [first, end] = elementsBetween(left, right);
        PolylineSink sink(painter);
        appendElements(sink, first, end);
        return;
    }
    // Columns already built for this scale are painted without reading the samples again.
    if (columnScale_ != scale) {
        const Reading reading(samples_);
        buildColumns(scale);
    }
    paintColumns(painter, left, right);
}
