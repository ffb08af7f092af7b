/*
 * Shortens the line between two points at both ends and shifts it sideways.
 */
#include "views/common/directed_segment.h"

#include <cmath>

std::optional<DirectedSegment> directedSegment(const QPointF& from, const QPointF& to, double inset,
                                               double offset) {
    const QPointF delta = to - from;
    const double distance = std::hypot(delta.x(), delta.y());
    if (distance < 1.0) {
        return std::nullopt;
    }
    DirectedSegment segment;
    segment.along = delta / distance;
    segment.side = QPointF(-segment.along.y(), segment.along.x());
    // From (0, 0) to (10, 0) with inset 2 and offset 1 this gives (2, 1) to (8, 1); swapped ends
    // give (8, −1) to (2, −1).
    segment.line = QLineF(from + inset * segment.along + offset * segment.side,
                          to - inset * segment.along + offset * segment.side);
    return segment;
}
