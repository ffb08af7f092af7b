#include "views/ezu_edit_chip.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

EzuEditChip::EzuEditChip(const QRectF& rect, QGraphicsItem* node)
    : QGraphicsRectItem(rect, node) {}

EzuEditChip::~EzuEditChip() = default;

// The node reads only the scene positions of the event, which need no mapping.
void EzuEditChip::forward(QEvent* event) {
    if (scene() && parentItem()) {
        scene()->sendEvent(parentItem(), event);
    } else {
        event->ignore();
    }
}

void EzuEditChip::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}
