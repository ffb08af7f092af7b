#pragma once

// Ready-made extracts of a completed run for the result views: one snapshot per recorded
// interval, one flow trace per simulated entity and a copy of the event log. Undefined numbers
// are NaN, never 0.

#include "results/series_values.h"
#include "results/shared_list.h"

#include <cstdint>
#include <string>
#include <vector>

struct IntervalSnapshot {
    double start = 0.0;                      // h
    std::vector<double> lineSentForward;     // per line, kW sent A -> B
    std::vector<double> lineSentReverse;     // per line, kW sent B -> A
    std::vector<double> hubGeneration;       // per HUB, delivered Provider power, kW
    std::vector<double> hubDemand;           // per HUB, kW
    std::vector<double> hubUnserved;         // per HUB, kW
    std::vector<double> hubStoredEnergy;     // per HUB, kWh at the end of the interval
    double end = 0.0;                        // h, min(start + step, duration)
    std::vector<double> lineCapacityForward; // per line, kW usable A -> B, as recorded
    std::vector<double> lineCapacityReverse; // per line, kW usable B -> A, as recorded

    double startTime() const { return start; }
    double endTime() const { return end; }
};

// The series are the run's own (its traces, its settlement prices, the Consumer economics),
// shared read-only.
struct FlowTrace {
    std::int32_t hub = 0;
    std::int32_t kind = 0; // EntityKinds
    std::string name;
    SeriesValues power;     // kW; B_Storage positive while discharging into the HUB
    SeriesValues soc;       // %, B_Storage only
    double tariff = 0.0;    // EUR/kWh as configured
    SeriesValues unitPrice; // EUR/kWh per interval; may be empty

    const SeriesValues& endSoc() const { return soc; }
    double fixedPrice() const { return tariff; }
};

using FlowTraceList = SharedList<FlowTrace>;

// One per recorded interval in time order; empty without a completed run or when any interval
// record lacks a per-HUB or per-line value.
std::vector<IntervalSnapshot> getIntervalSnapshots();

// One per entity-list entry in order, leaving out an entry whose power (or, for a battery,
// state-of-charge) series is shorter than the run; empty without a completed run. Made once
// per run: a later call hands out the same kept list.
FlowTraceList getFlowTraces();

// The simulation event log, lines in log order.
std::vector<std::string> copyEventLog();
