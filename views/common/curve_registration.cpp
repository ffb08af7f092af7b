/*
 * Runs the interval grid check once and caches its answer for later calls.
 */
#include "views/common/curve_registration.h"

#include "views/common/curve_item.h"

bool CurveRegistration::hasIntervalGrid() const {
    if (intervalGrid_ < 0) {
        intervalGrid_ = hasIntervalBoundaries(samples.held()) ? 1 : 0;
    }
    return intervalGrid_ == 1;
}
