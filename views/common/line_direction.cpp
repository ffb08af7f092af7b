/*
 * Turns a line's record and one interval's snapshot into a single direction, swapping ends and
 * values together for the reverse.
 */
#include "views/common/line_direction.h"

LineDirection lineDirection(const LineRecord& line, std::size_t i, const IntervalSnapshot& s,
                            bool forward) {
    const std::vector<double>& capacities = forward ? s.lineCapacityForward : s.lineCapacityReverse;
    LineDirection d;
    d.from = forward ? line.hubA : line.hubB;
    d.to = forward ? line.hubB : line.hubA;
    d.sent = forward ? s.lineSentForward[i] : s.lineSentReverse[i];
    d.capacity =
        i < capacities.size() ? capacities[i] : (forward ? line.capacityAB : line.capacityBA);
    return d;
}

bool lineWithinHubs(const LineRecord& line, int n) {
    return line.hubA >= 0 && line.hubA < n && line.hubB >= 0 && line.hubB < n;
}
