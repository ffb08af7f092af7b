/*
 * Draws the samples of a table as a chart and lets the user drag a point up or down to change its
 * value. The table is the only store: painting and hit testing read its cells afresh, and a drag
 * writes the new value back as text. The axis maxima are shared by drawing, picking and dragging,
 * and they stay frozen while a point is held. A press picks the row, moves write its value, and a
 * release ends the drag and lets the axes rescale.
 */
#include "app/dialogs/series_preview.h"

#include "app/common/number_text.h"
#include "app/common/sample_table.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kPlotLeft = 65.0;
constexpr double kPlotTop = 20.0;
constexpr double kPickRadius = 12.0;
const QColor kNormalColour(0, 145, 190);
const QColor kOverLimitColour(210, 65, 65);

// A row the chart can draw: both cells finite numbers, time and value >= 0.
std::optional<Sample> chartSample(const QTableWidget* table, int row) {
    const ParsedNumber time = parseNumber(sampleCellText(table, row, 0));
    const ParsedNumber value = parseNumber(sampleCellText(table, row, 1));
    // The number parser accepts "inf" and "nan", and NaN passes a "< 0.0" test, so finiteness is
    // checked separately.
    if (!time.ok || !value.ok || !std::isfinite(time.value) || !std::isfinite(value.value) ||
        time.value < 0.0 || value.value < 0.0) {
        return std::nullopt;
    }
    return Sample{time.value, value.value};
}

QString axisLabel(double value) {
    return QString::number(value, 'g', 5);
}

} // namespace

SeriesPreview::SeriesPreview(QTableWidget* table, double limit, QWidget* parent)
    : QWidget(parent), table(table), limit(limit) {}

SeriesPreview::~SeriesPreview() = default;

QRectF SeriesPreview::plotRect() const {
    // The margins are 65 left, 20 right, 20 above and 45 below for the tick labels and axis title:
    // a 485 x 265 widget gives a 400 x 200 plot. The minimum of 1 keeps mouseMoveEvent from
    // dividing by zero in a tiny widget.
    return QRectF(kPlotLeft, kPlotTop, std::max(1, width() - 85), std::max(1, height() - 65));
}

// Widget y grows downwards, so values are subtracted from the bottom edge. In a 400 x 200 plot
// with maxima 24 and 10, time 6 and value 5 land at x = 65 + 100 = 165 and y = 220 - 100 = 120.
QPointF SeriesPreview::samplePoint(double time, double value) const {
    const QRectF plot = plotRect();
    return QPointF(plot.left() + plot.width() * time / timeMax,
                   plot.bottom() - plot.height() * value / valueMax);
}

void SeriesPreview::rescaleAxes() {
    // Starting at 1 keeps the divisors in samplePoint positive for an empty or all-zero table, and
    // starting at the limit keeps the whole permitted range in view.
    timeMax = 1.0;
    valueMax = std::max(1.0, limit);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const std::optional<Sample> sample = chartSample(table, row)) {
            timeMax = std::max(timeMax, sample->time);
            valueMax = std::max(valueMax, sample->value);
        }
    }
}

void SeriesPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // Rescaling during a drag would move the scale under the pointer whenever the held point is
    // the highest one.
    if (dragged < 0) {
        rescaleAxes();
    }
    const QRectF plot = plotRect();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(plot);
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        painter.drawText(QRectF(0, plot.bottom() - plot.height() * f - 9, 60, 18),
                         Qt::AlignRight | Qt::AlignVCenter, axisLabel(valueMax * f));
        painter.drawText(QRectF(plot.left() + plot.width() * f - 30, plot.bottom() + 3, 60, 18),
                         Qt::AlignCenter, axisLabel(timeMax * f));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 23, plot.width(), 18), Qt::AlignCenter,
                     QStringLiteral("Time [h]"));

    std::optional<QPointF> previous;
    for (int row = 0; row < table->rowCount(); ++row) {
        const std::optional<Sample> sample = chartSample(table, row);
        if (!sample) {
            // An unusable row breaks the curve, so its neighbours are not joined across the gap.
            previous.reset();
            continue;
        }
        const QColor colour = sample->value > limit ? kOverLimitColour : kNormalColour;
        const QPointF point = samplePoint(sample->time, sample->value);
        // The segment leading to a point takes that point's colour, so a line rising over the
        // limit is already drawn in the over-limit colour.
        painter.setPen(QPen(colour, 2));
        if (previous) {
            painter.drawLine(*previous, point);
        }
        painter.setBrush(colour);
        painter.drawEllipse(point, 3.0, 3.0);
        painter.setBrush(Qt::NoBrush);
        previous = point;
    }
}

void SeriesPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (dragged < 0) {
        // The table may have changed since the last paint, so the scale is renewed before
        // distances are measured with it.
        rescaleAxes();
    }
    int nearest = -1;
    double nearestDistance = kPickRadius;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const std::optional<Sample> sample = chartSample(table, row)) {
            const QPointF offset = samplePoint(sample->time, sample->value) - event->position();
            const double distance = std::hypot(offset.x(), offset.y());
            // The comparison is strict: a point exactly 12 pixels away is not picked, and of two
            // equally near points the earlier row wins.
            if (distance < nearestDistance) {
                nearest = row;
                nearestDistance = distance;
            }
        }
    }
    if (nearest >= 0) {
        dragged = nearest;
        table->setCurrentCell(nearest, 1);
    }
}

void SeriesPreview::mouseMoveEvent(QMouseEvent* event) {
    if (dragged < 0) {
        return;
    }
    const QRectF plot = plotRect();
    // This inverts samplePoint for the vertical axis; the horizontal position is ignored, so a
    // drag leaves the time alone.
    const double value = (plot.bottom() - event->position().y()) / plot.height() * valueMax;
    // Pointer positions outside the plot end at 0 or at the limit. std::clamp requires a limit
    // that is not negative.
    setSampleCellText(table, dragged, 1, shortestNumberText(std::clamp(value, 0.0, limit)));
    update();
}

void SeriesPreview::mouseReleaseEvent(QMouseEvent*) {
    dragged = -1;
    update();
}
