/*
 * Gathers the interval starts, derives the boundaries from them and hands both to the result
 * store, which keeps one grid per run under a fixed key.
 */
#include "results/run_time_grid.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "results/curve_model.h"
#include "results/result_store.h"

#include <vector>

namespace {

RunTimeGrid makeTimeGrid() {
    ResultStore& store = resultStore();
    std::vector<double> starts;
    starts.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        starts.push_back(interval.start);
    }
    std::vector<double> boundaries;
    RunTimeGrid grid;
    // Must come before the starts are moved into the store, which leaves the local vector without
    // them.
    grid.usable = buildSampleBoundaries(starts, starts, g_timeStep, g_duration, boundaries);
    grid.starts = store.keep(std::move(starts));
    grid.boundaries = store.keep(std::move(boundaries));
    return grid;
}

} // namespace

std::shared_ptr<const RunTimeGrid> keptTimeGrid() {
    return resultStore().kept<RunTimeGrid>("time grid", makeTimeGrid);
}
