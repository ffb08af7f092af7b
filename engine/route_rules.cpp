/*
 * Turns a line record into a directed step, ranks a candidate route against the best one kept, and
 * works out a Sinker's remaining input room. The comparisons change nothing; a caller overwrites
 * its best route itself when they return true.
 */
#include "engine/route_rules.h"

#include "engine/configuration_state.h"
#include "engine/line_availability.h"
#include "engine/performance_events.h"

#include <algorithm>
#include <cmath>

int hubCount() {
    return static_cast<int>(g_hubs.size());
}

bool lineStepFrom(std::size_t line, int h, LineStep& step) {
    const LineRecord& record = g_lines[line];
    if (record.hubA == h) {
        step.next = record.hubB;
        step.direction = 1;
    } else if (record.hubB == h) {
        step.next = record.hubA;
        step.direction = -1;
    } else {
        return false;
    }
    step.line = line;
    // The efficiency depends on direction, so a branch above must set it first. When the line does
    // not touch h, step keeps its old contents.
    step.efficiency = lineEfficiency(record, step.direction);
    step.length = record.length;
    return true;
}

OrxHop hopOf(const LineStep& step, int from) {
    return OrxHop{static_cast<std::uint64_t>(step.line), from, step.next, step.direction};
}

bool supplyRouteIsBetter(double landedPrice, double distance, int source, const SupplyRoute& best) {
    if (!best.found) {
        return true;
    }
    if (landedPrice < best.landedPrice - 1e-10) {
        return true;
    }
    const bool samePrice = std::abs(landedPrice - best.landedPrice) <= 1e-10;
    if (samePrice && distance < best.distance - 1e-10) {
        return true;
    }
    return samePrice && std::abs(distance - best.distance) <= 1e-10 && source < best.source;
}

bool sinkerRouteIsBetter(double distance, double sourceAmount, double efficiency,
                         const SinkerRoute& best) {
    if (!best.found) {
        return true;
    }
    if (distance < best.distance - 1e-9) {
        return true;
    }
    // Delivered power decides, not power sent: 10 kW at 0.9 delivers 9 and beats 11 kW at 0.8,
    // which delivers 8.8.
    return std::abs(distance - best.distance) <= 1e-9 &&
           sourceAmount * efficiency > best.sourceAmount * best.efficiency + 1e-9;
}

double sinkerInputRoom(int hub, int sinker, double t, const SinkerPowerTable& absorbed) {
    const ResourceRecord& record = g_hubs[hub].sinkers[sinker];
    const double taken = absorbed[hub][sinker];
    // With linkCapacity 50, power 80 and factor 0.5 the limit is 40: 15 taken leaves 25, while 45
    // taken gives 0, not -5.
    return std::max(
        std::min(record.linkCapacity,
                 performanceFactor(hub, EntityKinds::Sinker, sinker, t) * record.power) -
            taken,
        0.0);
}
