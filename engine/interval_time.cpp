/*
 * Cuts starts and lengths at g_duration: with duration 10 and step 4, interval 2 starts at 8 and
 * lasts 2.
 */
#include "engine/interval_time.h"

#include "engine/configuration_state.h"

#include <algorithm>

double intervalStartTime(int k, int intervalCount) {
    if (k >= intervalCount) {
        return g_duration;
    }
    return std::min(static_cast<double>(k) * g_timeStep, g_duration);
}

double recordedIntervalLength(double start) {
    return std::max(std::min(g_duration - start, g_timeStep), 0.0);
}
