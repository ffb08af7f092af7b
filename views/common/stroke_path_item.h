#pragma once

// A path item that is hit only where its line is drawn. A plain path item also counts the
// area its open path would enclose if closed, so an L-shaped line or connector would take
// tooltips and double-clicks over empty background.

#include <QGraphicsPathItem>

class StrokePathItem : public QGraphicsPathItem {
public:
    StrokePathItem(const QPainterPath& path, const QPen& pen);

    QPainterPath shape() const override;
};

// Adds a StrokePathItem without fill to the scene.
StrokePathItem* addStrokePath(QGraphicsScene* scene, const QPainterPath& path, const QPen& pen);
