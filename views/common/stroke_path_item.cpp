/*
 * Makes mouse hits on a path follow its drawn line by returning the stroked outline as the item's
 * shape.
 */
#include "views/common/stroke_path_item.h"

#include <QGraphicsScene>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>

StrokePathItem::StrokePathItem(const QPainterPath& path, const QPen& pen)
    : QGraphicsPathItem(path) {
    setPen(pen);
    setBrush(Qt::NoBrush);
}

QPainterPath StrokePathItem::shape() const {
    QPainterPathStroker stroker;
    // A pen of width 0 still draws a thin line, so the outline is kept at least 1 wide.
    stroker.setWidth(std::max(pen().widthF(), 1.0));
    stroker.setCapStyle(pen().capStyle());
    stroker.setJoinStyle(pen().joinStyle());
    return stroker.createStroke(path());
}

StrokePathItem* addStrokePath(QGraphicsScene* scene, const QPainterPath& path, const QPen& pen) {
    auto* item = new StrokePathItem(path, pen);
    scene->addItem(item);
    return item;
}
