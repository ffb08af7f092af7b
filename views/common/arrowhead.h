#pragma once

// The filled triangle that marks the direction of a flow in the network pictures.

#include <QColor>
#include <QPointF>
#include <QPolygonF>

class QGraphicsPolygonItem;
class QGraphicsScene;

struct ArrowheadShape {
    double ahead = 8.0;     // tip distance in front of the centre
    double behind = 6.0;    // base distance behind the centre
    double halfWidth = 5.0; // base corners either side of the axis
};

// Tip at centre + ahead × direction, base corners at centre − behind × direction ± halfWidth ×
// normal (first +, then −); `direction` and `normal` are unit vectors.
QPolygonF arrowheadPolygon(const QPointF& centre, const QPointF& direction, const QPointF& normal,
                           const ArrowheadShape& shape);

// The triangle filled with `colour`, without outline.
QGraphicsPolygonItem* addArrowhead(QGraphicsScene* scene, const QPolygonF& triangle,
                                   const QColor& colour);
