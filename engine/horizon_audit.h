#pragma once

// The audit lines that follow every Mode B plan in the event log.

#include "engine/horizon_plan.h"

// Logs, with severity INFO at time t, one line per HUB with its planned energies, one line per
// line with its direction mask, and the time (h) of the next plan.
void logHorizonAudit(const HorizonPlan& plan, double t, double nextUpdateTime);
