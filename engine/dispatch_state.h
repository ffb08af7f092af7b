#pragma once

// What the run keeps from interval to interval, and the working values of one interval.

#include "engine/battery_accounts.h"
#include "engine/horizon_plan.h"
#include "engine/interval_recording.h"
#include "engine/line_flow_state.h"
#include "engine/profiles.h"
#include "engine/route_graph.h"
#include "engine/route_types.h"
#include "engine/settlement_records.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Where each resource's trace sits in the entity list: [hub][position].
struct EntityIndex {
    std::vector<std::vector<std::size_t>> providers;
    std::vector<std::vector<std::size_t>> consumers;
    std::vector<std::vector<std::size_t>> batteries;
    std::vector<std::vector<std::size_t>> sinkers;
    std::vector<long> external; // -1 without an enabled External Provider
};

EntityIndex indexEntityTraces(const std::vector<HubRecord>& hubs);

// One cursor per Provider and Consumer profile: [hub][position].
struct ProfileCursors {
    std::vector<std::vector<ProfileCursor>> providers;
    std::vector<std::vector<ProfileCursor>> consumers;
};

struct IntervalState {
    int index = 0;
    double t = 0.0;  // start, h
    double dt = 0.0; // length, h
    std::vector<double> providerPower;
    std::vector<double> demand;
    std::vector<double> surplus;
    std::vector<double> need;
    std::vector<double> providerCost;                // EUR, accumulated over the HUB's Providers
    std::vector<double> consumerBilling;             // EUR
    std::vector<double> storedEnergy;                // per HUB at the interval end, kWh
    std::vector<std::vector<double>> consumerDemand; // [hub][consumer] profile mean, kW
    LineFlowState lines;
    SinkerPowerTable absorbed; // [hub][sinker] input power taken, residual phase
};

struct RunState {
    int intervalCount = 0; // N
    int horizonLength = 1; // H, intervals per Mode B plan
    EntityIndex entries;
    BatteryAccounts batteries;
    // Per HUB, EUR/kWh: the highest tariff of its generating Providers and External Provider.
    // It follows from the configuration alone; charging by price waits for the second interval.
    std::vector<double> marginalPrice;
    std::vector<char> unservedFlag;                   // per HUB
    std::vector<std::array<char, 2>> highUtilisation; // per line: A->B, B->A
    HorizonPlan plan;                                 // Mode B; its profile order serves both modes
    ProfileCursors profileCursors;                    // where each profile's last mean began
    IntervalState work;                               // of the current interval
    IntervalRecording recording;                      // the series values of the intervals
    SettlementScratch settlement;                     // reused by every interval's settlement
    std::unique_ptr<RouteGraph> sinkerGraph;          // the residual phase's, rebuilt in place
    double totalChargedEnergy = 0.0;                  // kWh
    double totalChargingCost = 0.0;                   // EUR
};

RunState openRunState(int intervalCount, int horizonLength);

// Readies `work` for the interval, keeping the room its lists took in earlier intervals.
void openInterval(IntervalState& work, int index, double t, double dt);

// A condition that ends the run: its event text, the event-log status and, for the stops that
// show a window, the window title.
struct CriticalStop {
    std::string text;
    std::string status;
    std::string title;
};
