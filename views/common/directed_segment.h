#pragma once

// One direction of an inter-HUB line in the network pictures: a segment from one HUB towards
// the other that stops short of both HUB shapes and lies to one side of the centre line, so
// the two directions of a line run side by side.

#include <QLineF>
#include <QPointF>

#include <optional>

struct DirectedSegment {
    QLineF line;   // from the sending side to the receiving side
    QPointF along; // unit vector from `from` to `to`
    QPointF side;  // `along` turned a quarter: (−along.y, along.x)

    QPointF middle() const { return (line.p1() + line.p2()) / 2.0; }
};

// From from + inset × u + offset × v to to − inset × u + offset × v; nothing when the two HUBs
// lie less than 1 apart.
std::optional<DirectedSegment> directedSegment(const QPointF& from, const QPointF& to, double inset,
                                               double offset);
