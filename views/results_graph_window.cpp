/*
 * Draws the selected series as a vertical stack of panels, as curves or bars, in a scrolling
 * window that owns its state. The constructor numbers the panels across the selected series;
 * paintEvent works out which of them meet the exposed rectangle, and paintPanel scales and draws
 * each one. The scroll offset lives in the state: wheel, scroll bar and resize handling all end in
 * applyScrollLayout, which stores the offset returned by layoutGraphWindowScroll and copies it to
 * the bar. Open windows are also kept in a shared list of guarded pointers, so they can be listed
 * and closed together.
 */
#include "views/results_graph_window.h"

#include "reports/entity_name_annotation.h"
#include "results/curve_model.h"
#include "results/graph_window_layout.h"
#include "results/provider_economics_metric.h"
#include "views/common/classic_window_style.h"

#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kPlotLeft = 90;
constexpr int kPlotRightMargin = 30;
constexpr int kPlotTop = 48;     // below the panel top
// With kPlotTop this gives a plot 202 pixels high; the hour labels go below it.
constexpr int kPlotBottom = 250; // below the panel top
constexpr int kWheelDelta = 120; // one notch

QList<QPointer<ResultsGraphWindow>>& openWindows() {
    static QList<QPointer<ResultsGraphWindow>> windows;
    return windows;
}

QString axisNumber(double value) {
    // The C locale keeps a decimal point and no digit grouping whatever the system settings;
    // 0.123456 becomes 0.1235.
    return QLocale::c().toString(value, 'g', 4);
}

QString hoursText(double hours) {
    return QLocale::c().toString(hours, 'g', 6) + QStringLiteral(" h");
}

// The samples of one column of pixels: the first, lowest, highest and last value.
struct Column {
    double first = 0.0;
    double low = 0.0;
    double high = 0.0;
    double last = 0.0;
    bool used = false;

    // Values 3, 1, 5, 2 leave first 3, low 1, high 5, last 2. The first value sets all four, so
    // the zero defaults never enter the range.
    void add(double v) {
        if (!used) {
            first = low = high = last = v;
            used = true;
            return;
        }
        low = std::min(low, v);
        high = std::max(high, v);
        last = v;
    }
};

struct PlotArea {
    QRectF rect;
    double timeSpan = 1.0;
    double lo = 0.0;
    double hi = 1.0;

    double x(double t) const {
        // A zero time span puts every sample on the left edge instead of dividing by zero; times
        // outside the span stick to the nearer edge.
        const double fraction = timeSpan > 0.0 ? std::clamp(t / timeSpan, 0.0, 1.0) : 0.0;
        return rect.left() + fraction * rect.width();
    }
    // Needs hi to differ from lo. Pixels grow downwards: with a range of 0 to 100, a bottom of 250
    // and a height of 202, the value 50 lands at 149.
    double y(double v) const { return rect.bottom() - (v - lo) / (hi - lo) * rect.height(); }
};

// The value range of a channel over a series: from 0 (0 to 100 for the state of charge) out
// to every finite value, then rounded outwards.
void valueRange(const GraphWindowState& state, const EntityTrace& series, int channel,
                std::size_t count, double& lo, double& hi) {
    lo = 0.0;
    hi = channel == kStateOfChargeQuantity ? 100.0 : 0.0;
    // Undefined samples are skipped. If none is finite, niceAxisRange receives the starting range
    // unchanged.
    for (std::size_t k = 0; k < count; ++k) {
        const double v = providerEconomicsMetric(state, series, k, channel);
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    niceAxisRange(lo, hi);
}

// The curve as one polyline per run of defined samples, reduced to at most four points per
// column of pixels so that long runs cost what the picture can show.
void drawCurve(QPainter& painter, const GraphWindowState& state, const EntityTrace& series,
               int channel, std::size_t count, const PlotArea& area) {
    // One more than the width, because both edges count: a plot 1000 pixels wide has columns 0 to
    // 1000, and a sample at the full time span falls in column 1000.
    const int columns = std::max(1, static_cast<int>(std::ceil(area.rect.width())) + 1);
    const std::size_t times = state.intervalStarts.size();
    QPolygonF line;
    int columnIndex = -1;
    Column column;
    // Turns the pending column into points at one x. Starting with first and ending with last
    // joins it correctly to its neighbours, while low and high keep spikes visible. Equal
    // consecutive points are dropped, so a flat column adds a single point.
    const auto flush = [&] {
        if (!column.used) {
            return;
        }
        const double x = area.rect.left() + columnIndex;
        for (const double v : {column.first, column.low, column.high, column.last}) {
            const QPointF point(x, area.y(v));
            if (line.isEmpty() || line.back() != point) {
                line.append(point);
            }
        }
        column = Column{};
    };
    const auto endRun = [&] {
        flush();
        // A polyline of one point draws nothing, so a lone sample between two gaps is drawn as a
        // dot.
        if (line.size() == 1) {
            painter.drawPoint(line.front());
        } else if (line.size() > 1) {
            painter.drawPolyline(line);
        }
        line.clear();
    };
    for (std::size_t k = 0; k < count && k < times; ++k) {
        const double v = providerEconomicsMetric(state, series, k, channel);
        // An undefined sample breaks the line instead of being bridged. If the next defined sample
        // falls in the same column, it starts a new run at the same x, since flush has already
        // emptied the column.
        if (!std::isfinite(v)) {
            endRun();
            continue;
        }
        const int at = std::clamp(
            static_cast<int>(area.x(state.intervalStarts[k]) - area.rect.left()), 0, columns - 1);
        // Flush comes before the index changes because it takes its x from columnIndex. The
        // initial -1 is never drawn: the column is still unused at the first flush.
        if (at != columnIndex) {
            flush();
            columnIndex = at;
        }
        column.add(v);
    }
    // The last run has no undefined sample after it to close it.
    endRun();
}

// Bars stand on 0: per column one stroke from 0 to its lowest and highest value.
void drawBars(QPainter& painter, const GraphWindowState& state, const EntityTrace& series,
              int channel, std::size_t count, const PlotArea& area) {
    const int columns = std::max(1, static_cast<int>(std::ceil(area.rect.width())) + 1);
    // Samples are gathered by column before drawing, so several in one pixel share a stroke, and
    // columns without a finite sample stay blank.
    std::vector<Column> byColumn(static_cast<std::size_t>(columns));
    for (std::size_t k = 0; k < count && k < state.intervalStarts.size(); ++k) {
        const double v = providerEconomicsMetric(state, series, k, channel);
        if (std::isfinite(v)) {
            const int at =
                std::clamp(static_cast<int>(area.x(state.intervalStarts[k]) - area.rect.left()), 0,
                           columns - 1);
            byColumn[static_cast<std::size_t>(at)].add(v);
        }
    }
    for (int c = 0; c < columns; ++c) {
        const Column& column = byColumn[static_cast<std::size_t>(c)];
        if (column.used) {
            const double x = area.rect.left() + c;
            // Including 0 at both ends anchors the bar: values 2 and 5 give a stroke from 5 to 0,
            // a lone -3 one from 0 to -3, and -3 with 5 one from 5 to -3.
            painter.drawLine(QPointF(x, area.y(std::max(column.high, 0.0))),
                             QPointF(x, area.y(std::min(column.low, 0.0))));
        }
    }
}

} // namespace

ResultsGraphWindow::ResultsGraphWindow(std::unique_ptr<GraphWindowState> state)
    : state_(std::move(state)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Orvalendrix Velquoran - Provider Economics"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(kGraphWindowLineStep);
    // Running totals of channels: counts of 2, 3 and 1 give starts 0, 2, 5 and six panels. panelAt
    // relies on these starts being in ascending order.
    for (std::size_t p = 0; p < state_->selected.size(); ++p) {
        panelStarts_.push_back(panelCount_);
        panelCount_ += graphWindowPanelChannels(*state_, p).size();
    }
    resize(1120, 760);
    applyScrollLayout();
}

ResultsGraphWindow::~ResultsGraphWindow() = default;

void ResultsGraphWindow::applyScrollLayout() {
    const GraphWindowScroll scroll = layoutGraphWindowScroll(*state_, viewport()->height());
    state_->scrollOffset = scroll.offset;
    QScrollBar* bar = verticalScrollBar();
    // Without the blocker, setValue would signal the scroll area, which calls scrollContentsBy and
    // so re-enters this method. The viewport is therefore updated explicitly below.
    const QSignalBlocker blocker(bar);
    // QScrollBar's maximum is the largest value it can take, so the page is taken off: a maximum
    // of 1999 with a page of 500 gives 1500. A negative result leaves 0 as the only value.
    bar->setRange(0, scroll.maximum - scroll.page + 1);
    bar->setPageStep(scroll.page);
    bar->setValue(scroll.offset);
    viewport()->update();
}

void ResultsGraphWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    applyScrollLayout();
}

// Reads the bar's absolute value, so the deltas are not needed. The whole viewport is repainted
// rather than shifted.
void ResultsGraphWindow::scrollContentsBy(int, int) {
    state_->scrollOffset = verticalScrollBar()->value();
    applyScrollLayout();
}

void ResultsGraphWindow::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a notch, which add up here: three steps of 50 make 150, so
    // one notch is scrolled and 30 kept. Division truncates towards zero, so downward turns work
    // alike: -150 gives -1 and keeps -30.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / kWheelDelta;
    wheelRemainder_ -= notches * kWheelDelta;
    // A positive delta means turning away from the user, which moves towards the top, hence the
    // subtraction.
    state_->scrollOffset = std::max(0, state_->scrollOffset - notches * kGraphWindowWheelStep);
    applyScrollLayout();
    event->accept();
}

void ResultsGraphWindow::changeEvent(QEvent* event) {
    // Colours are looked up afresh at each paint, so a repaint is enough.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

ResultsGraphWindow::Panel ResultsGraphWindow::panelAt(std::size_t index) const {
    // The panel belongs to the last start not above index. With starts 0, 2, 5, index 3 stops at
    // 5, steps back to position 1 and takes that series' channel 3 - 2 = 1. A position without
    // channels shares its start with the next one and is passed over. index must be below
    // panelCount_.
    const auto next = std::upper_bound(panelStarts_.begin(), panelStarts_.end(), index);
    const auto position = static_cast<std::size_t>(next - panelStarts_.begin()) - 1;
    const std::vector<int> channels = graphWindowPanelChannels(*state_, position);
    return {static_cast<std::size_t>(state_->selected[position]),
            channels[index - panelStarts_[position]]};
}

const QString& ResultsGraphWindow::panelHeading(const Panel& panel) {
    // Looking up a missing key inserts an empty string, which is then filled once. The returned
    // reference stays valid as more headings are added, since std::map does not move its elements.
    QString& heading = headings_[{panel.series, panel.channel}];
    if (heading.isEmpty()) {
        heading = QString::fromLocal8Bit(annotateEntityNames(
            graphWindowPanelHeading(*state_, state_->series[panel.series], panel.channel)));
    }
    return heading;
}

void ResultsGraphWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const ClassicWindowColours colours = classicWindowColours();
    painter.fillRect(event->rect(), colours.background);
    painter.setFont(graphWindowFont());
    const int offset = state_->scrollOffset;
    drawThemedText(painter, 20, 15 - offset, QString::fromLocal8Bit(graphWindowHeading(*state_)));

    const int firstTop = kGraphWindowHeaderHeight - offset;
    const int top = event->rect().top();
    const int bottom = event->rect().bottom();
    // With an 85-pixel header, 290-pixel panels and no scrolling, an exposed top of 700 gives (700
    // - 85) / 290 = 2. Above the first panel the quotient can be negative; max keeps it from
    // becoming a huge unsigned index.
    const auto first =
        static_cast<std::size_t>(std::max(0, (top - firstTop) / kGraphWindowPanelHeight));
    for (std::size_t i = first; i < panelCount_; ++i) {
        const int panelTop = firstTop + static_cast<int>(i) * kGraphWindowPanelHeight;
        if (panelTop > bottom) {
            break;
        }
        if (panelTop + kGraphWindowPanelHeight < top) {
            continue;
        }
        paintPanel(painter, panelTop, panelAt(i));
    }
}

void ResultsGraphWindow::paintPanel(QPainter& painter, int top, const Panel& panel) {
    const ClassicWindowColours colours = classicWindowColours();
    const EntityTrace& series = state_->series[panel.series];
    drawThemedText(painter, 20, top + 6, panelHeading(panel));
    drawThemedText(painter, kPlotLeft, top + 26,
                   QString::fromLocal8Bit(graphWindowValueTitle(*state_, series, panel.channel)));

    // State of charge has its own sample vector, so its length bounds that channel; the others go
    // by the power samples.
    const std::size_t count =
        panel.channel == kStateOfChargeQuantity ? series.soc.size() : series.power.size();
    PlotArea area;
    area.rect = QRectF(kPlotLeft, top + kPlotTop,
                       std::max(1, viewport()->width() - kPlotLeft - kPlotRightMargin),
                       kPlotBottom - kPlotTop);
    area.timeSpan = state_->timeSpan;
    // Must precede any use of area.y, which would otherwise scale by the default range of 0 to 1.
    valueRange(*state_, series, panel.channel, count, area.lo, area.hi);

    const QFontMetrics metrics(painter.font());
    // Each pass draws one value line and one time label, both at quarters: a range of 0 to 100
    // over 24 hours gives 0, 25, 50, 75, 100 and 0, 6, 12, 18, 24 h.
    for (int k = 0; k <= 4; ++k) {
        const double value = area.lo + (area.hi - area.lo) * k / 4.0;
        const double y = area.y(value);
        painter.setPen(colours.grid);
        painter.drawLine(QPointF(area.rect.left(), y), QPointF(area.rect.right(), y));
        const QString label = axisNumber(value);
        drawThemedText(painter, kPlotLeft - 8 - metrics.horizontalAdvance(label),
                       static_cast<int>(y) - metrics.height() / 2, label);
        const double t = area.timeSpan * k / 4.0;
        const QString hours = hoursText(t);
        const double x = area.x(t);
        const int labelX =
            std::clamp(static_cast<int>(x) - metrics.horizontalAdvance(hours) / 2, kPlotLeft - 20,
                       viewport()->width() - 10 - metrics.horizontalAdvance(hours));
        drawThemedText(painter, labelX, static_cast<int>(area.rect.bottom()) + 6, hours);
    }
    // The frame goes over the ends of the grid lines, and the data is drawn last, on top of both.
    painter.setPen(colours.frame);
    painter.drawRect(area.rect);

    painter.setPen(QPen(colours.curve, 1.0));
    if (state_->barStyle != 0) {
        drawBars(painter, *state_, series, panel.channel, count, area);
    } else {
        drawCurve(painter, *state_, series, panel.channel, count, area);
    }
}

ResultsGraphWindow* openResultsGraphWindow(std::unique_ptr<GraphWindowState> state) {
    auto* window = new ResultsGraphWindow(std::move(state));
    openWindows().append(window);
    // Qt clears guarded pointers before emitting destroyed, so the closed window's entry is
    // already null and removing null entries drops it.
    QObject::connect(window, &QObject::destroyed,
                     [] { openWindows().removeAll(QPointer<ResultsGraphWindow>()); });
    window->show();
    return window;
}

QList<ResultsGraphWindow*> resultsGraphWindows() {
    QList<ResultsGraphWindow*> windows;
    for (const QPointer<ResultsGraphWindow>& window : openWindows()) {
        if (window) {
            windows.append(window.data());
        }
    }
    return windows;
}

void closeResultsGraphWindows() {
    // Walks a separate list of plain pointers, because each delete triggers the handler that
    // removes entries from openWindows().
    for (ResultsGraphWindow* window : resultsGraphWindows()) {
        delete window;
    }
    openWindows().clear();
}
