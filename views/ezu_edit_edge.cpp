/*
 * Makes a thin routed line easy to hit by testing against a cached wide stroke of its path, and
 * passes presses and double-clicks to optional callbacks.
 */
#include "views/ezu_edit_edge.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainterPathStroker>

namespace {

constexpr double kHitWidth = 12.0;

} // namespace

EzuEditEdge::EzuEditEdge() = default;

EzuEditEdge::~EzuEditEdge() = default;

QRectF EzuEditEdge::boundingRect() const {
    // Half the stroke, 12 / 2 = 6 on each side: the scene looks for hits only inside this
    // rectangle.
    const double margin = kHitWidth / 2.0;
    return QGraphicsPathItem::boundingRect().adjusted(-margin, -margin, margin, margin);
}

QPainterPath EzuEditEdge::shape() const {
    // Comparing a path with its own copy is a pointer comparison.
    if (!(strokedPath == path()) || strokedShape.isEmpty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(kHitWidth);
        strokedPath = path();
        strokedShape = stroker.createStroke(strokedPath);
    }
    return strokedShape;
}

void EzuEditEdge::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Accepted even without a callback, so the press goes no deeper.
    event->accept();
    if (clicked) {
        clicked();
    }
}

void EzuEditEdge::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    if (doubleClicked) {
        doubleClicked();
    }
}
