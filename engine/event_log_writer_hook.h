#pragma once

// How a run saves its event log as a PDF: the writer lives above the engine, so the program
// installs it, as it installs the stability report writer.

#include <functional>
#include <string>

// Writes the run summary and the event log; false when it could not. It may throw
// std::bad_alloc.
using EventLogWriter = std::function<bool(const std::string& statusText, double completedTime)>;

// An empty writer removes the current one.
void installEventLogWriter(EventLogWriter writer);

// Runs the installed writer; false without one.
bool runEventLogWriter(const std::string& statusText, double completedTime);
