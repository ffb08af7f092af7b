/*
 * Turns double-clicks into push and pop requests through the two callbacks, and wheel turns into
 * zoom steps within fixed limits.
 */
#include "views/common/ezu_flow_graphics_view.h"

#include "views/common/item_data_keys.h"
#include "views/common/zoom_limits.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

EzuFlowGraphicsView::EzuFlowGraphicsView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent) {}

EzuFlowGraphicsView::~EzuFlowGraphicsView() = default;

void zoomFlowView(QGraphicsView* view, double factor) {
    zoomWithinLimits(view, factor, kFlowViewZoomLimits);
}

void EzuFlowGraphicsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    const QGraphicsItem* item = itemAt(event->position().toPoint());
    if (item != nullptr) {
        const std::optional<int> hub = itemDataInt(item, ItemDataKeys::FlowHub);
        // An item without a hub number, or a view without a callback, falls through to the base
        // handler; a click on an item never pops.
        if (hub && pushRequested) {
            pushRequested(*hub);
            event->accept();
            return;
        }
    } else if (popRequested) {
        popRequested();
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void EzuFlowGraphicsView::wheelEvent(QWheelEvent* event) {
    // A full notch reports 120 and scales by 1.2; a delta of −120 scales by 1 / 1.2.
    zoomFlowView(this, std::pow(1.2, event->angleDelta().y() / 120.0));
    event->accept();
}
