#pragma once

// The recorded run's time grid, one for all its curves: the start of every recorded interval
// and, when those form a usable grid, the interval boundaries (the starts, then the end of the
// last interval).

#include "results/series_values.h"

#include <memory>

struct RunTimeGrid {
    SeriesValues starts;     // h, one per recorded interval
    SeriesValues boundaries; // h, one more; empty when the starts are no usable grid
    bool usable = false;
};

// Made on the first request and kept with the run's results.
std::shared_ptr<const RunTimeGrid> keptTimeGrid();
