#pragma once

// Text items of the network pictures, in the default font and the picture's text colour:
// placed by their top-left corner, or centred on a point by their bounding rectangle.

#include <QColor>
#include <QPointF>
#include <QString>

class QGraphicsScene;
class QGraphicsTextItem;

// A text item with its top-left corner at (x, y).
QGraphicsTextItem* addSceneText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                double x, double y);

// A text item whose bounding rectangle is centred on `centre`.
QGraphicsTextItem* addCentredText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                  const QPointF& centre);

// A text item horizontally centred on `x` with its top at `top`.
QGraphicsTextItem* addHorizontallyCentredText(QGraphicsScene* scene, const QColor& colour,
                                              const QString& text, double x, double top);
