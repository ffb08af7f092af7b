/*
 * Keeps one program-wide writer in a function-local static, which exists from its first use,
 * however early that comes.
 */
#include "engine/event_log_writer_hook.h"

#include <utility>

namespace {

EventLogWriter& eventLogWriter() {
    static EventLogWriter writer;
    return writer;
}

} // namespace

void installEventLogWriter(EventLogWriter writer) {
    eventLogWriter() = std::move(writer);
}

bool runEventLogWriter(const std::string& statusText, double completedTime) {
    // Tested first because calling an empty std::function throws.
    return eventLogWriter() && eventLogWriter()(statusText, completedTime);
}
