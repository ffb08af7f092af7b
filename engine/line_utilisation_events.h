#pragma once

// Events for inter-HUB line directions that start or stop running at 90 % of their capacity.

#include "engine/dispatch_state.h"

void logLineUtilisationEvents(RunState& run, const IntervalState& work);
