#pragma once

// Where the network pictures put their HUBs: HUB i of n at angle i × 6.283185307 / max(n, 1)
// on a circle around the scene origin, HUB 1 on the positive x axis; scene y grows downward,
// so the HUBs follow each other clockwise on screen. Only the radius differs by view.

#include <QPointF>

#include <vector>

// max(perHub × n, minimum): the topology overview takes (28, 120), the flow view (42, 180),
// the observatory (45, 180).
double hubRingRadius(int n, double perHub, double minimum);

// The positions of HUBs 0 .. n − 1 on a circle of that radius.
std::vector<QPointF> hubRingPositions(int n, double radius);
