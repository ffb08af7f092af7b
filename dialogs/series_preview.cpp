/*
 * Draws the rows of a sample table as a chart and lets the user drag its points up and down. The
 * table is the one source of values: its change signals refresh a cached list with one entry per
 * row, painting and hit testing read that list, and a drag writes text into the table, which comes
 * back through the same signals. The dragged row, or -1, also decides whether the axes may be
 * rescaled. The widget repaints itself during and after a drag; for other table changes its owner
 * has to call update().
 */
#include "dialogs/series_preview.h"

#include "widgets/number_text.h"
#include "widgets/sample_table.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Leaves room for the value labels, whose boxes are 60 pixels wide and start at the widget's left
// edge.
constexpr double kPlotLeft = 65.0;
constexpr double kPlotTop = 20.0;
constexpr double kPickRadius = 12.0;
const QColor kNormalColour(0, 145, 190);
const QColor kOverLimitColour(210, 65, 65);

// A row the chart can draw: both cells finite numbers, time and value >= 0.
std::optional<Sample> chartSample(const QTableWidget* table, int row) {
    const ParsedNumber time = parseNumber(sampleCellText(table, row, 0));
    const ParsedNumber value = parseNumber(sampleCellText(table, row, 1));
    if (!time.ok || !value.ok || !std::isfinite(time.value) || !std::isfinite(value.value) ||
        time.value < 0.0 || value.value < 0.0) {
        return std::nullopt;
    }
    return Sample{time.value, value.value};
}

constexpr double kDiscRadius = 3.0;

// A filled disc of the sample radius, drawn once per paint and stamped at every point.
QPixmap discStamp(const QColor& colour, qreal pixelRatio) {
    // The outline is 2 wide and centred on radius 3, so the disc reaches radius 4 and needs a
    // square of 8. With a pixel ratio of 2 the pixmap holds 16 by 16 device pixels and still draws
    // as 8 by 8.
    const int side = static_cast<int>(2 * (kDiscRadius + 1.0));
    QPixmap stamp(QSize(side, side) * pixelRatio);
    stamp.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined content, which would show in the corners around the disc.
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), kDiscRadius, kDiscRadius);
    return stamp;
}

QString axisLabel(double value) {
    return QString::number(value, 'g', 5);
}

} // namespace

SeriesPreview::SeriesPreview(QTableWidget* table, double limit, QWidget* parent)
    : QWidget(parent), table(table), limit(limit) {
    readAllRows();
    QAbstractItemModel* model = table->model();
    // An edit re-reads just the rows it touched. Inserting or removing rows shifts the row
    // numbers, so those signals rebuild the whole list.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                readRows(first.row(), last.row());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, &SeriesPreview::readAllRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SeriesPreview::readAllRows);
    connect(model, &QAbstractItemModel::modelReset, this, &SeriesPreview::readAllRows);
}

// Sizes the list before readRows writes into it by row number. An empty table leads to readRows(0,
// -1), which does nothing.
void SeriesPreview::readAllRows() {
    samples.assign(static_cast<std::size_t>(table->rowCount()), std::nullopt);
    readRows(0, table->rowCount() - 1);
}

void SeriesPreview::readRows(int first, int last) {
    for (int row = std::max(0, first); row <= last && row < table->rowCount(); ++row) {
        samples[static_cast<std::size_t>(row)] = chartSample(table, row);
    }
}

SeriesPreview::~SeriesPreview() = default;

QRectF SeriesPreview::plotRect() const {
    // The margins are 65 left, 20 right, 20 above and 45 below: a widget of 850 by 250 gives a
    // plot of 765 by 185. The minimum of 1 keeps the division by the height in mouseMoveEvent
    // valid in a tiny widget.
    return QRectF(kPlotLeft, kPlotTop, std::max(1, width() - 85), std::max(1, height() - 65));
}

// Time runs to the right and value upwards, against the widget's y axis. In a plot with left 65,
// bottom 205 and size 765 by 185, with maxima 24 and 100, the sample (12, 50) lands at (447.5,
// 112.5).
QPointF SeriesPreview::samplePoint(double time, double value) const {
    const QRectF plot = plotRect();
    return QPointF(plot.left() + plot.width() * time / timeMax,
                   plot.bottom() - plot.height() * value / valueMax);
}

// Both maxima start at 1 or more, so samplePoint does not divide by zero for an empty table or a
// limit of 0.
void SeriesPreview::rescaleAxes() {
    timeMax = 1.0;
    valueMax = std::max(1.0, limit);
    for (const std::optional<Sample>& sample : samples) {
        if (sample) {
            timeMax = std::max(timeMax, sample->time);
            valueMax = std::max(valueMax, sample->value);
        }
    }
}

void SeriesPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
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

    drawSamples(painter);
}

// Lines and discs are gathered per colour and drawn in batches: a table may hold 10000
// samples, and one pen change and one antialiased disc per row made dragging sluggish.
void SeriesPreview::drawSamples(QPainter& painter) const {
    // Index 0 holds what is within the limit, index 1 what is above it.
    QList<QLineF> lines[2];
    QList<QPointF> points[2];
    std::optional<QPointF> previous;
    for (const std::optional<Sample>& sample : samples) {
        if (!sample) {
            // A row that cannot be read breaks the line, so its neighbours are not joined across
            // the gap.
            previous.reset();
            continue;
        }
        const int colour = sample->value > limit ? 1 : 0; // a segment takes its right end's
        const QPointF point = samplePoint(sample->time, sample->value);
        if (previous) {
            lines[colour].append(QLineF(*previous, point));
        }
        points[colour].append(point);
        previous = point;
    }
    const QColor colours[2] = {kNormalColour, kOverLimitColour};
    // The lines of both colours come before any disc, so no line crosses a sample point.
    for (int colour = 0; colour < 2; ++colour) {
        painter.setPen(QPen(colours[colour], 2));
        painter.drawLines(lines[colour]);
    }
    for (int colour = 0; colour < 2; ++colour) {
        const QPixmap disc = discStamp(colours[colour], devicePixelRatioF());
        const QPointF offset(kDiscRadius + 1.0, kDiscRadius + 1.0);
        for (const QPointF& point : points[colour]) {
            painter.drawPixmap(point - offset, disc);
        }
    }
}

void SeriesPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Rows may have changed since the last paint, so the axes are brought up to date before
    // distances are measured.
    if (dragged < 0) {
        rescaleAxes();
    }
    int nearest = -1;
    // Starting at the pick radius makes it the cut-off: a point must be closer than 12 pixels. Of
    // two points at the same distance the lower row wins.
    double nearestDistance = kPickRadius;
    for (std::size_t row = 0; row < samples.size(); ++row) {
        if (const std::optional<Sample>& sample = samples[row]) {
            const QPointF offset = samplePoint(sample->time, sample->value) - event->position();
            const double distance = std::hypot(offset.x(), offset.y());
            if (distance < nearestDistance) {
                nearest = static_cast<int>(row);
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
    // The inverse of samplePoint for the y axis: with bottom 205, height 185 and maximum 100, a
    // pointer at y 112.5 gives 50.
    const double value = (plot.bottom() - event->position().y()) / plot.height() * valueMax;
    // A point above the limit drops to the limit or lower with its first move. std::clamp needs a
    // limit of at least 0, which the caller has to ensure.
    setSampleCellText(table, dragged, 1, shortestNumberText(std::clamp(value, 0.0, limit)));
    update();
}

void SeriesPreview::mouseReleaseEvent(QMouseEvent*) {
    // Ends the drag, so the repaint below may fit the axes to the new values.
    dragged = -1;
    update();
}
