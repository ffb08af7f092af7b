/*
 * Reports position changes of nodes through a callback, holding those of one mouse move so that it
 * runs once after the last node has moved.
 */
#include "views/ezu_edit_node.h"

#include <QGraphicsSceneMouseEvent>

bool NodeMoveBatch::end() {
    // Only the outermost end() releases a held notice; an inner one leaves it held.
    if (--depth > 0 || !held) {
        return false;
    }
    held = false;
    return true;
}

EzuEditNode::EzuEditNode(int hub) : hubIndex(hub) {}

EzuEditNode::~EzuEditNode() = default;

void EzuEditNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (doubleClicked) {
        doubleClicked(hubIndex);
    }
    event->accept();
}

QVariant EzuEditNode::itemChange(GraphicsItemChange change, const QVariant& value) {
    QVariant result = QGraphicsRectItem::itemChange(change, value);
    // Qt sends this change only to items flagged ItemSendsGeometryChanges.
    if (change == ItemPositionHasChanged && positionChanged) {
        if (moveBatch && moveBatch->holding()) {
            moveBatch->noteHeld();
        } else {
            positionChanged();
        }
    }
    return result;
}

void EzuEditNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    // The standard handling moves every selected node.
    if (moveBatch) {
        moveBatch->begin();
    }
    QGraphicsRectItem::mouseMoveEvent(event);
    if (moveBatch && moveBatch->end() && positionChanged) {
        positionChanged();
    }
}

void EzuEditNode::cacheExtent() {
    // Taken once: run it again after the children change, or sceneExtent() stays outdated.
    extent = boundingRect() | childrenBoundingRect();
}
