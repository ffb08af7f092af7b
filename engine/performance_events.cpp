/*
 * Picks the first schedule matching the entity; the early break relies on points in ascending
 * time. With points 50 at 0 h and 80 at 10 h, t = 10 gives 0.8.
 */
#include "engine/performance_events.h"

#include "engine/configuration_state.h"

double performanceFactor(int hub, int kind, int index, double t) {
    for (const PerformanceEvent& event : g_performanceEvents) {
        if (event.hub != hub || event.kind != kind || event.index != index) {
            continue;
        }
        if (!event.enabled) {
            return 1.0;
        }
        double percent = 100.0;
        for (const EventPoint& point : event.points) {
            if (point.time > t + 1e-10) {
                break;
            }
            percent = point.percent;
        }
        return percent / 100.0;
    }
    return 1.0;
}
