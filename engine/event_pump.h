#pragma once

// How a run without a stop-request callback keeps the user interface responsive: it lets the
// installed hook process pending events once per interval. Headless there is none.

#include <functional>

using EventPumpHook = std::function<void()>;

// An empty hook removes the current one.
void installEventPumpHook(EventPumpHook hook);

// Runs the installed hook once; does nothing without one.
void pumpPendingEvents();
