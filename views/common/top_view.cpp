/*
 * Turns Ctrl + wheel into zoom steps and looks up tooltips itself, leaving other wheel and
 * viewport events to QGraphicsView.
 */
#include "views/common/top_view.h"

#include "views/common/zoom_limits.h"

#include <QGraphicsItem>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

TopView::TopView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {}

TopView::~TopView() = default;

double topViewZoomFactor(int angleDeltaY) {
    return angleDeltaY > 0 ? 1.15 : 1.0 / 1.15;
}

void TopView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomIfWithinLimits(this, topViewZoomFactor(event->angleDelta().y()), kTopViewZoomLimits);
    // Accepted even when the limits refuse the step, so that the event does not go on to a parent
    // widget.
    event->accept();
}

bool TopView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QGraphicsView::viewportEvent(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    // items() lists the topmost item first, so the search can end at the first tooltip.
    for (const QGraphicsItem* item : items(help->pos())) {
        if (!item->toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), item->toolTip(), viewport());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
