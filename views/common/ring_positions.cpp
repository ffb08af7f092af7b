#include "views/common/ring_positions.h"

#include <algorithm>
#include <cmath>

namespace {

// The literal turn of the ring, kept as written rather than a more precise 2π, so positions
// match those of the pictures users already know.
constexpr double kRingTurn = 6.283185307;

} // namespace

double hubRingRadius(int n, double perHub, double minimum) {
    return std::max(perHub * n, minimum);
}

std::vector<QPointF> hubRingPositions(int n, double radius) {
    std::vector<QPointF> positions;
    positions.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const double angle = i * kRingTurn / std::max(n, 1);
        positions.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return positions;
}
