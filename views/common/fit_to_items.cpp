/*
 * Measures the rectangle around a scene's items and scales a view to a scene rectangle; the refit
 * does both in turn.
 */
#include "views/common/fit_to_items.h"

#include <QGraphicsScene>
#include <QGraphicsView>

QRectF itemsRectWithMargin(const QGraphicsScene* scene, double margin) {
    return scene->itemsBoundingRect().adjusted(-margin, -margin, margin, margin);
}

void fitViewToSceneRect(QGraphicsView* view) {
    view->fitInView(view->sceneRect(), Qt::KeepAspectRatio);
}

void fitViewToItems(QGraphicsView* view, double margin) {
    QGraphicsScene* scene = view->scene();
    scene->setSceneRect(itemsRectWithMargin(scene, margin));
    // The fit reads the view's own rectangle, so this must come before it.
    view->setSceneRect(scene->sceneRect());
    fitViewToSceneRect(view);
}
