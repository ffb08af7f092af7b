/*
 * Shows the curves of a scene with a hover read-out, a time cursor, legend toggles, zoom and a
 * command menu. A mouse move stores the scene point in hoverPoint_, collects the read-out lines of
 * the visible curves there and sets hoverActive_; cursorLines derives the cursor from those two
 * and drawForeground paints it. Both must be up to date before repaintCursor runs, which keeps the
 * painted place in cursorRegion_. Presses, wheel turns and leaving end the hover. The
 * registrations carry plain pointers to items the scene owns, so they must be dropped when those
 * items go.
 */
#include "views/common/ezu_graph_view.h"

#include "views/common/curve_item.h"
#include "views/common/graph_exports.h"
#include "widgets/number_text.h"

#include <QAbstractGraphicsShapeItem>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGraphicsTextItem>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kReadoutPrecision = 10;
constexpr double kMinimumZoom = 0.15;
constexpr double kMaximumZoom = 8.0;
constexpr int kReadoutOffset = 14;

QString number(double value) {
    return numberText(value, kReadoutPrecision);
}

bool isIntervalType(TemporalType type) {
    return type == TemporalTypes::IntervalRate || type == TemporalTypes::IntervalTotal ||
           type == TemporalTypes::DiscreteInterval;
}

// Finds the interval that contains t, its start included and its end not. With boundaries 0, 1, 2,
// 4 and t = 2, upper_bound gives index 3, so u = 2 and the line shows values[2] for [2, 4).
QString intervalLine(const CurveRegistration& curve, double t) {
    const auto b = curve.boundaries();
    // The grid check comes first: it ensures that b is not empty before front and back are read.
    // The test against b.back() keeps u + 1 within b.
    if (!curve.hasIntervalGrid() || !std::isfinite(t) || t < b.front() || t >= b.back()) {
        return QString();
    }
    const auto u =
        static_cast<std::size_t>(std::upper_bound(b.begin(), b.end(), t) - b.begin()) - 1;
    return QStringLiteral("%1: %2 [%3, %4) h")
        .arg(curve.name, number(curve.values()[u]), number(b[u]), number(b[u + 1]));
}

// For t outside the sampled times, or lists of unequal length, the value stays NaN and a line is
// still returned, whereas intervalLine returns an empty string.
QString boundaryLine(const CurveRegistration& curve, double t) {
    const auto times = curve.times();
    const auto values = curve.values();
    const bool cumulative = curve.temporalType() == TemporalTypes::CumulativeBoundary;
    double value = NAN;
    if (!times.empty() && times.size() == values.size() && std::isfinite(t) && times.front() <= t &&
        t <= times.back()) {
        const auto n = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), t) -
                                                times.begin());
        // With sorted times, n is 0 only when t equals the first time. Past this test n − 1 exists
        // and t lies strictly between two samples, so the divisor below is not zero.
        if (n == 0 || times[n] == t) {
            value = values[n];
        } else if (cumulative) {
            const double v0 = values[n - 1];
            const double v1 = values[n];
            if (std::isfinite(v0) && std::isfinite(v1)) {
                // Linear between the neighbours: times 0 and 10 with values 2 and 6 give 2 + 4 ×
                // 2.5 / 10 = 3 at t = 2.5.
                value = v0 + (v1 - v0) * (t - times[n - 1]) / (times[n] - times[n - 1]);
            }
        } else {
            // The nearer sample, the earlier one on a tie; the line shows its time.
            const std::size_t nearest = times[n] - t >= t - times[n - 1] ? n - 1 : n;
            value = values[nearest];
            t = times[nearest];
        }
    }
    return QStringLiteral("%1: %2 (%3 t=%4 h)")
        .arg(curve.name, number(value),
             cumulative ? QStringLiteral("curve") : QStringLiteral("boundary sample"), number(t));
}

// Scans all samples, so the times need no order, and skips those that are not finite. The strict
// comparison keeps the earlier index on a tie; best == n means that no usable time was found.
QString nearestSampleLine(const CurveRegistration& curve, double t) {
    const auto times = curve.times();
    const std::size_t n = std::min(times.size(), curve.values().size());
    std::size_t best = n;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(times[i])) {
            continue;
        }
        const double distance = std::fabs(times[i] - t);
        if (best == n || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best == n) {
        return QString();
    }
    return QStringLiteral("%1: %2 (t=%3 h)")
        .arg(curve.name, number(curve.values()[best]), number(times[best]));
}

// "Set curve thickness...": the pen width of every registered curve.
void askCurveThickness(EzuGraphView* view) {
    bool accepted = false;
    // A thickness of 0 or less is no usable start value, so the dialog then offers 2.0.
    const double initial = view->curveThickness() > 0.0 ? view->curveThickness() : 2.0;
    const double width = QInputDialog::getDouble(view, QStringLiteral("Curve thickness"),
                                                 QStringLiteral("Width (scene units)"), initial,
                                                 0.5, 10.0, 1, &accepted, Qt::WindowFlags(), 1.0);
    if (accepted) {
        view->setCurveThickness(width);
    }
}

// "Full-screen inspection": a modal full-screen copy of the view on the same scene and items.
void showFullScreenInspection(EzuGraphView* view) {
    // The dialog lives on the stack and the layout makes the copy its child, so both are gone on
    // return. The scene stays, since a view does not own it.
    QDialog dialog(view);
    dialog.setWindowTitle(QStringLiteral("Full-screen graph inspection \u2014 Esc to close"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* copy = new EzuGraphView(view->scene());
    copy->setPalette(view->palette());
    copy->setBackgroundBrush(view->backgroundBrush());
    copy->setRenderHints(view->renderHints());
    // The copied registrations point to the same items, so a curve hidden or given a new pen in
    // the copy changes in the original view too.
    copy->setRegistrations(view->registrations());
    layout->addWidget(copy);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
    QObject::connect(escape, &QShortcut::activated, &dialog, &QDialog::reject);
    // Shown full screen by exec(), which also makes it modal (a dialog already shown would
    // not become modal).
    dialog.setWindowState(dialog.windowState() | Qt::WindowFullScreen);
    // Once the dialog is shown and the layout has given the copy its full-screen size.
    QTimer::singleShot(
        0, copy, [copy] { copy->fitInView(copy->scene()->sceneRect(), Qt::KeepAspectRatio); });
    // Blocks until the dialog closes; the fit queued above runs inside this event loop.
    dialog.exec();
}

} // namespace

QString hoverReadoutLine(const CurveRegistration& registration, double t) {
    if (isIntervalType(registration.temporalType())) {
        // Called for its cached answer alone. If only the temporary copy below were asked, the
        // answer would die with it and the whole grid would be checked again on the next mouse
        // move.
        registration.hasIntervalGrid(); // checked once, on the registration itself
    }
    CurveRegistration curve = registration; // holds the values while it reads them
    curve.samples.hold();
    const TemporalType type = curve.temporalType();
    if (isIntervalType(type)) {
        return intervalLine(curve, t);
    }
    if (type == TemporalTypes::CumulativeBoundary || type == TemporalTypes::StateBoundary) {
        return boundaryLine(curve, t);
    }
    return nearestSampleLine(curve, t);
}

EzuGraphView::EzuGraphView(QGraphicsScene* scene) : QGraphicsView(scene) {
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(palette().brush(QPalette::Base));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, moves arrive only while a button is down. The viewport is the widget under
    // the mouse, so it needs the setting as well.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    hoverLabel_ = new QLabel(viewport());
    // The label floats over the plots, so it must let mouse events through to the view below.
    hoverLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps characters such as < in a curve name from being read as markup.
    hoverLabel_->setTextFormat(Qt::PlainText);
    hoverLabel_->setAutoFillBackground(true);
    hoverLabel_->setBackgroundRole(QPalette::ToolTipBase);
    hoverLabel_->setForegroundRole(QPalette::ToolTipText);
    hoverLabel_->setFrameShape(QFrame::Box);
    hoverLabel_->setMargin(8);
    hoverLabel_->hide();
}

EzuGraphView::~EzuGraphView() = default;

// The old cursor region can be forgotten here because the full update repaints the area it
// covered.
void EzuGraphView::clearCurves() {
    hoverLabel_->hide();
    registrations_.clear();
    hoverActive_ = false;
    cursorRegion_ = QRegion();
    viewport()->update();
}

void EzuGraphView::addRegistration(CurveRegistration registration) {
    registrations_.push_back(std::move(registration));
}

void EzuGraphView::setRegistrations(std::vector<CurveRegistration> registrations) {
    registrations_ = std::move(registrations);
}

void EzuGraphView::setCurveThickness(double width) {
    // Kept even when no curve is registered, since the thickness dialog starts from it.
    curveThickness_ = width;
    for (const CurveRegistration& registration : registrations_) {
        if (registration.curveItem) {
            QPen pen = registration.curveItem->pen();
            pen.setWidthF(width);
            registration.curveItem->setPen(pen);
        }
    }
}

// Converts the hover point with the first plot area that contains it and leaves t untouched when
// none does. For an area from x = 50 with width 400 and a span of 24 h, x = 150 gives 100 / 400 ×
// 24 = 6 h.
bool EzuGraphView::cursorTime(double& t) const {
    for (const CurveRegistration& registration : registrations_) {
        const QRectF& area = registration.plotArea;
        if (area.contains(hoverPoint_)) {
            t = (hoverPoint_.x() - area.left()) / area.width() * registration.timeSpan;
            return true;
        }
    }
    return false;
}

std::vector<QLineF> EzuGraphView::cursorLines() const {
    std::vector<QLineF> lines;
    double t = 0.0;
    if (!hoverActive_ || !cursorTime(t)) {
        return lines;
    }
    // The cursor marks the same time in each plot, not the same x: t = 6 crosses a 24 h plot at a
    // quarter of its width and a 12 h plot at half. Plots whose span ends before t get no line.
    for (const CurveRegistration& registration : registrations_) {
        const QRectF& area = registration.plotArea;
        // The negated comparisons also skip a NaN span, and the first one keeps the division below
        // away from zero.
        if (!(registration.timeSpan > 0.0) || !(t >= 0.0 && t <= registration.timeSpan)) {
            continue;
        }
        const double x = area.left() + area.width() * t / registration.timeSpan;
        const QLineF line(x, area.top(), x, area.bottom());
        // The curves of one plot share its line.
        if (lines.empty() || lines.back() != line) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Updates the old and the new place together: the old one to erase the line, the new one to draw
// it. When the hover has ended, cursorLines is empty and only the old place is repainted.
void EzuGraphView::repaintCursor() {
    QRegion now;
    for (const QLineF& line : cursorLines()) {
        // The line has no width of its own, so the margin of 3 pixels makes room for the pen and
        // its smoothed edges.
        now += mapFromScene(QRectF(line.p1(), line.p2()).normalized())
                   .boundingRect()
                   .adjusted(-3, -3, 3, 3);
    }
    viewport()->update(cursorRegion_.united(now));
    cursorRegion_ = now;
}

// The flag must be cleared before repaintCursor, which would otherwise find the lines again and
// keep them.
void EzuGraphView::endHover() {
    hoverLabel_->hide();
    hoverActive_ = false;
    repaintCursor();
}

void EzuGraphView::showReadout(const QPoint& position, const QStringList& lines) {
    hoverLabel_->setText(lines.join(QLatin1Char('\n')));
    hoverLabel_->resize(hoverLabel_->sizeHint());
    const int width = hoverLabel_->width();
    const int height = hoverLabel_->height();
    int x = position.x() + kReadoutOffset;
    // Flips the label to the other side of the pointer when it would not fit. In a viewport 400
    // wide, a label of 100 at x = 300 would need 414, so it moves to 300 − 100 − 14 = 186.
    if (viewport()->width() < width + position.x() + kReadoutOffset) {
        x = position.x() - width - kReadoutOffset;
    }
    int y = position.y() + kReadoutOffset;
    if (viewport()->height() < height + position.y() + kReadoutOffset) {
        y = position.y() - height - kReadoutOffset;
    }
    // After a flip the label can start left of or above the viewport; clamping to 0 keeps its
    // beginning readable.
    hoverLabel_->move(std::max(x, 0), std::max(y, 0));
    hoverLabel_->show();
    hoverLabel_->raise();
}

void EzuGraphView::mouseMoveEvent(QMouseEvent* event) {
    // The base class goes first because it may scroll the view during a drag, and the scene point
    // below has to match the scrolled position.
    QGraphicsView::mouseMoveEvent(event);
    const QPoint position(static_cast<int>(std::lround(event->position().x())),
                          static_cast<int>(std::lround(event->position().y())));
    hoverPoint_ = mapToScene(position);
    hoverActive_ = false;
    if (event->buttons() != Qt::NoButton) {
        hoverLabel_->hide();
    } else {
        QStringList lines;
        for (const CurveRegistration& registration : registrations_) {
            const QRectF& area = registration.plotArea;
            if (!area.contains(hoverPoint_) || !registration.curveItem ||
                !registration.curveItem->isVisible()) {
                continue;
            }
            // Set before the text is known: a visible curve with no value to show at this time
            // still gets the cursor line.
            hoverActive_ = true;
            const double t = (hoverPoint_.x() - area.left()) / area.width() * registration.timeSpan;
            const QString line = hoverReadoutLine(registration, t);
            if (!line.isEmpty()) {
                lines << line;
            }
        }
        if (lines.isEmpty()) {
            hoverLabel_->hide();
        } else {
            showReadout(position, lines);
        }
    }
    repaintCursor();
}

void EzuGraphView::mousePressEvent(QMouseEvent* event) {
    // A press may start a drag that scrolls the view, so the cursor is removed while cursorRegion_
    // still matches the screen.
    endHover();
    if (event->button() == Qt::LeftButton) {
        QGraphicsItem* item = itemAt(event->position().toPoint());
        for (const CurveRegistration& registration : registrations_) {
            // The test for a null item comes first, so that a click on empty background does not
            // match a registration whose legendItem is null.
            if (!item || item != registration.legendItem || !registration.curveItem) {
                continue;
            }
            const bool show = !registration.curveItem->isVisible();
            registration.curveItem->setVisible(show);
            // The legend is dimmed and not hidden, so it can still be clicked to bring the curve
            // back.
            registration.legendItem->setOpacity(show ? 1.0 : 0.4);
            viewport()->update();
            event->accept();
            return;
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void EzuGraphView::wheelEvent(QWheelEvent* event) {
    // Both scrolling and zooming move the scene under a resting pointer, which would leave the
    // read-out and the cursor at an outdated time.
    endHover();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One notch is 120, so it zooms by 1.15. At scale 7.5 a notch in would give 8.625, above the
    // maximum, and the scale stays 7.5.
    const double factor = std::pow(1.15, event->angleDelta().y() / 120.0);
    const double wanted = transform().m11() * factor;
    // A step that would leave the range is refused whole.
    if (wanted >= kMinimumZoom && wanted <= kMaximumZoom) {
        scale(factor, factor);
    }
    event->accept();
}

void EzuGraphView::leaveEvent(QEvent* event) {
    endHover();
    QGraphicsView::leaveEvent(event);
}

bool EzuGraphView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && hoverActive_) {
        // No item tooltip over the read-out.
        event->accept();
        return true;
    }
    // The pointer can leave the viewport and still be inside the view's frame or scroll bars, so
    // this event ends the hover too.
    if (event->type() == QEvent::Leave) {
        endHover();
    }
    return QGraphicsView::viewportEvent(event);
}

void EzuGraphView::drawForeground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawForeground(painter, rect);
    if (!hoverActive_) {
        return;
    }
    const std::vector<QLineF> lines = cursorLines();
    if (lines.empty()) {
        return;
    }
    QPen pen(palette().color(QPalette::Text), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen stays one pixel wide at any zoom.
    pen.setCosmetic(true);
    painter->save();
    painter->setPen(pen);
    painter->drawLines(lines.data(), static_cast<int>(lines.size()));
    painter->restore();
}

// Each action stores its position in this table, which contextMenuEvent casts back to a
// GraphCommand. The rows must therefore keep the order of that enum; a row added or moved here
// alone would start the wrong command.
void EzuGraphView::fillContextMenu(QMenu* menu) const {
    const bool curves = !registrations_.empty();
    const std::pair<const char*, bool> entries[] = {
        {"Reset zoom (100%)", true},
        {"Fit all graphs", true},
        {"Export all graphs as PNG...", true},
        {"Export all graphs as SVG...", true},
        {"Export registered curve data as CSV...", curves},
        {"Set curve thickness...", curves},
        {"Full-screen inspection", true},
    };
    int command = 0;
    for (const auto& [text, enabled] : entries) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setEnabled(enabled);
        action->setData(command++);
    }
}

void EzuGraphView::runCommand(GraphCommand command) {
    switch (command) {
    case GraphCommand::ResetZoom:
        resetTransform();
        break;
    case GraphCommand::FitAll:
        // Fits the scene rectangle, not just the curves, and keeps the proportions, so one
        // direction may show spare room.
        fitInView(sceneRect(), Qt::KeepAspectRatio);
        break;
    case GraphCommand::ExportPng:
        exportGraphsPng(this);
        break;
    case GraphCommand::ExportSvg:
        exportGraphsSvg(this);
        break;
    case GraphCommand::ExportCsv:
        exportCurveCsv(this, registrations_);
        break;
    case GraphCommand::CurveThickness:
        askCurveThickness(this);
        break;
    case GraphCommand::FullScreen:
        showFullScreenInspection(this);
        break;
    }
}

void EzuGraphView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    fillContextMenu(&menu);
    // The command runs after the menu has closed.
    const QAction* chosen = menu.exec(event->globalPos());
    // A menu closed without a choice returns null, and nothing runs.
    if (chosen) {
        runCommand(static_cast<GraphCommand>(chosen->data().toInt()));
    }
    event->accept();
}
