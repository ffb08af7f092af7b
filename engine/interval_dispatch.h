#pragma once

// The dispatch of one interval, step by step in the order the run takes them: which supply
// covers which demand inside and between the HUBs, and what batteries and Sinkers take.

#include "engine/dispatch_state.h"

#include <optional>

// Each Consumer's interval demand; a Consumer whose link cannot carry it stops the run.
std::optional<CriticalStop> checkConsumerLinks(RunState& run, IntervalState& work);

// Provider generation (with derating, performance and the Mode B plan) against Consumer
// demand in every HUB. A fixed Provider above its link stops the run.
std::optional<CriticalStop> supplyInsideHubs(RunState& run, IntervalState& work);

// External Providers fill their HUB's need; a fixed one above its line stops the run.
std::optional<CriticalStop> supplyFromExternalProviders(RunState& run, IntervalState& work);

// Batteries discharge into their own HUB's need.
void dischargeLocally(RunState& run, IntervalState& work);

// Remaining needs are filled over the lines from surplus, External Providers and batteries of
// other HUBs: fewest hops first, then by source kind, then by HUB.
void exchangeBetweenHubs(RunState& run, IntervalState& work);

// Batteries of HUBs without need charge from the cheapest landed surplus.
void chargeBatteries(RunState& run, IntervalState& work);

// Local Sinkers, battery states, HUB run totals and unserved-demand events.
void closeHubs(RunState& run, IntervalState& work);

// The first HUB whose need exceeds 1e-7 kW, or -1; and the audit lines logged before its stop.
int firstStarvedHub(const IntervalState& work);
void logBalanceAudit(const RunState& run, const IntervalState& work, int hub);
