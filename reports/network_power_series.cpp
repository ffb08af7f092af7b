/*
 * Sums a run into one value per interval for each network quantity, in two passes: HUB figures
 * from g_intervals, then external, storage and Sinker power from g_entityTraces. Both passes add
 * to arrays that start at zero, and g_intervals must hold at least base.intervals records.
 */
#include "reports/network_power_series.h"

#include <algorithm>

NetworkPowerSeries networkPowerSeries(const ReportTimeBase& base) {
    const std::size_t n = base.intervals;
    NetworkPowerSeries series;
    for (auto* values :
         {&series.demand, &series.served, &series.unserved, &series.generation, &series.discharge,
          &series.charging, &series.sinker, &series.externalImport}) {
        values->assign(n, 0.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const IntervalRecord& record = g_intervals[i];
        for (std::size_t h = 0; h < base.hubs; ++h) {
            const double q = valueAt(record.demand, h);
            const double u = valueAt(record.unserved, h);
            series.demand[i] += q;
            series.unserved[i] += u;
            // Clamped per HUB before summing: demands 5 and 10 with 7 and 0 unserved give 10
            // served, not 15 - 7 = 8.
            series.served[i] += std::max(q - u, 0.0);
            series.generation[i] += valueAt(record.providerPower, h);
        }
    }
    for (const EntityTrace& trace : g_entityTraces) {
        // A shorter trace adds nothing to the later intervals.
        const std::size_t count = std::min(n, trace.power.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double v = trace.power[i];
            switch (trace.kind) {
            case EntityKinds::ExternalProvider:
                series.externalImport[i] += std::max(v, 0.0);
                break;
            case EntityKinds::BStorage:
                // The sign splits one power: -3 adds 0 here and 3 to charging.
                series.discharge[i] += std::max(v, 0.0);
                series.charging[i] += std::max(-v, 0.0);
                break;
            case EntityKinds::Sinker:
                series.sinker[i] += std::max(v, 0.0);
                break;
            default:
                break;
            }
        }
    }
    return series;
}
