#pragma once

// Fitting a network picture into its view: the rectangle around the scene's items with a
// margin, and the view's fit of its scene rectangle.

#include <QRectF>

class QGraphicsScene;
class QGraphicsView;

// The items' bounding rectangle enlarged by `margin` on every side.
QRectF itemsRectWithMargin(const QGraphicsScene* scene, double margin);

// The "Fit" action: the view's scene rectangle fitted into the view, aspect ratio kept.
void fitViewToSceneRect(QGraphicsView* view);

// The rectangle around the items (with `margin`) set as the scene's and the view's scene
// rectangle, then fitted into the view: a refit that also resets the zoom.
void fitViewToItems(QGraphicsView* view, double margin);
