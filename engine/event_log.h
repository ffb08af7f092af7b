#pragma once

// The simulation event log: one text line per event, "t=<h> h | <severity> | <text>".

#include <string>

inline std::string g_eventLogLocation;

// Appends one line to g_eventLog; the text is copied unchanged (it may hold line breaks).
void logEvent(double time, const std::string& severity, const std::string& text);

// text + "\n\nSimulation Event Log:\n" + the saved location, or "(location unavailable)".
std::string appendEventLogLocation(const std::string& text);
