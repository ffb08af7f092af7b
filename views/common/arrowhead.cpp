/*
 * Computes the arrowhead triangle from a centre and two axes, and adds it to a scene as a filled
 * polygon item.
 */
#include "views/common/arrowhead.h"

#include <QBrush>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QPen>

QPolygonF arrowheadPolygon(const QPointF& centre, const QPointF& direction, const QPointF& normal,
                           const ArrowheadShape& shape) {
    // Centre (0, 0), direction (1, 0) and the default shape put the base at (-6, 0) and the tip at
    // (8, 0).
    const QPointF base = centre - shape.behind * direction;
    return QPolygonF({centre + shape.ahead * direction, base + shape.halfWidth * normal,
                      base - shape.halfWidth * normal});
}

QGraphicsPolygonItem* addArrowhead(QGraphicsScene* scene, const QPolygonF& triangle,
                                   const QColor& colour) {
    return scene->addPolygon(triangle, Qt::NoPen, QBrush(colour));
}
