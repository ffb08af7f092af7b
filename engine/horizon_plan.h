#pragma once

// The Mode B horizon plan: what each HUB can generate and needs over the intervals ahead,
// and which line directions are worth using until the next plan.

#include "engine/profiles.h"

#include <vector>

struct HorizonPlan {
    std::vector<std::vector<double>> providerEnergy; // [hub][provider], kWh
    std::vector<double> demandEnergy;                // per HUB, kWh, Consumer link losses included
    std::vector<double> externalCapacity;          // per HUB, kWh the External Provider can deliver
    std::vector<double> batteryAvailability;       // per HUB, kWh the B_Storage can deliver
    int intervalCount = 0;                         // input: intervals of the run
    std::vector<std::vector<double>> storedEnergy; // input: [hub][battery], kWh now stored
    ProfileOrder profileOrder;                     // input: found once for the run
    std::vector<int> directionMask;                // per line: kMaskAllowsAB | kMaskAllowsBA
    std::vector<std::vector<double>> providerEnergyPlan; // copy of providerEnergy for dispatch
    std::vector<double> externalEligibility; // per HUB: min(deficit left, externalCapacity)
};

// Plans the intervals first, first + 1, ..., end - 1 and overwrites every output of the plan.
void planHorizonModeB(HorizonPlan& plan, int first, int end);
