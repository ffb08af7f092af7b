#pragma once

// One direction of an inter-HUB line in one recorded interval, as the network pictures read
// it: the power sent at the sending end and the capacity of the direction, as recorded for the
// interval or, where the interval has no capacity for the line, as configured.

#include "engine/configuration.h"
#include "results/result_access.h"

#include <cstddef>

struct LineDirection {
    int from = 0; // 0-based HUBs
    int to = 0;
    double sent = 0.0;     // kW
    double capacity = 0.0; // kW

    // sent / capacity, 0 without a positive capacity.
    double utilisation() const { return capacity > 0.0 ? sent / capacity : 0.0; }
};

// Line i from HUB A to HUB B (forward) or from B to A; the snapshot holds a sent value for it.
LineDirection lineDirection(const LineRecord& line, std::size_t i, const IntervalSnapshot& s,
                            bool forward);

// Whether both ends of the line are HUBs 0 .. n − 1.
bool lineWithinHubs(const LineRecord& line, int n);
