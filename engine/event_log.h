#pragma once

// The simulation event log: one text line per event, "t=<h> h | <severity> | <text>".

#include <string>

inline std::string g_eventLogLocation;

// Appends one line to g_eventLog; the text is copied unchanged (it may hold line breaks).
void logEvent(double time, const std::string& severity, const std::string& text);

// text + "\n\nSimulation Event Log:\n" + the saved location, or "(location unavailable)".
std::string appendEventLogLocation(const std::string& text);

// Saves the log as a PDF at the end of a run (g_eventLogSaved) and tells the user where it
// went: a status text when saved; otherwise the failure to the sink or, without one, an
// error notice, also in quiet mode.
void finishEventLog(const std::string& status, double time);
