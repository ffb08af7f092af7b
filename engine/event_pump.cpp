/*
 * Keeps one replaceable hook in a function-local static, created on first use, and runs it on
 * request.
 */
#include "engine/event_pump.h"

#include <utility>

namespace {

EventPumpHook& eventPumpHook() {
    static EventPumpHook hook;
    return hook;
}

} // namespace

void installEventPumpHook(EventPumpHook hook) {
    eventPumpHook() = std::move(hook);
}

void pumpPendingEvents() {
    if (eventPumpHook()) {
        eventPumpHook()();
    }
}
