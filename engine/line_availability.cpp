/*
 * Picks a line's efficiency by direction and passes its capacity through unchanged.
 */
#include "engine/line_availability.h"

double lineEfficiency(const LineRecord& line, int direction) {
    return direction > 0 ? line.efficiencyAB : line.efficiencyBA;
}

double lineCapacityAt(std::size_t /*line*/, double /*t*/, double capacity) {
    return capacity;
}
