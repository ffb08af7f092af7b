/*
 * Applies a zoom factor to a view within a range, either refusing the step or clamping it.
 */
#include "views/common/zoom_limits.h"

#include <QGraphicsView>

#include <algorithm>

bool zoomIfWithinLimits(QGraphicsView* view, double factor, const ZoomLimits& limits) {
    const double scale = view->transform().m11() * factor;
    if (scale < limits.minimum || scale > limits.maximum) {
        return false;
    }
    view->scale(factor, factor);
    return true;
}

void zoomWithinLimits(QGraphicsView* view, double factor, const ZoomLimits& limits) {
    const double scale = view->transform().m11();
    // At scale 10 with a maximum of 12, a factor of 1.5 gives target 12 and scales by 1.2.
    const double target = std::clamp(scale * factor, limits.minimum, limits.maximum);
    view->scale(target / scale, target / scale);
}
