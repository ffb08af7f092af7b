#pragma once

// The rules every route search shares: which step a line offers from a HUB, which candidate
// route replaces the best one found so far, and how much a Sinker can still take.

#include "engine/route_types.h"

#include <cstddef>

struct LineStep {
    std::size_t line = 0;
    int next = 0;      // the HUB the step leads to
    int direction = 0; // +1 A->B, -1 B->A
    double efficiency = 0.0;
    double length = 0.0; // km
};

int hubCount();

// The step that the line at position `line` offers from HUB h: to its HUB B when h is its
// HUB A, else to its HUB A when h is its HUB B. False when the line does not touch h.
bool lineStepFrom(std::size_t line, int h, LineStep& step);

OrxHop hopOf(const LineStep& step, int from);

// Cheaper landed price (beyond 1e-10), then shorter (beyond 1e-10), then the lower source.
bool supplyRouteIsBetter(double landedPrice, double distance, int source, const SupplyRoute& best);

// Shorter (beyond 1e-9), then more power delivered at the Sinker (beyond 1e-9 kW).
bool sinkerRouteIsBetter(double distance, double sourceAmount, double efficiency,
                         const SinkerRoute& best);

// The input power (kW) Sinker `sinker` of HUB `hub` can still take at time t.
double sinkerInputRoom(int hub, int sinker, double t, const SinkerPowerTable& absorbed);
