/*
 * Configures the interaction and background of an existing view.
 */
#include "views/common/network_view_setup.h"

#include <QGraphicsView>

void setUpNetworkView(QGraphicsView* view, const QColor& background) {
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Takes effect when the view's transformation changes, as in scale().
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view->setRenderHint(QPainter::Antialiasing, true);
    view->setBackgroundBrush(background);
}
