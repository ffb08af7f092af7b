#pragma once

// "Graphical Event Timeline": the configured performance schedules of the supply entities as
// lanes of coloured segments and the diagnostics of the simulation event log as dots on one
// time axis, with the diagnostics also listed in a table; a severity filter chooses which
// diagnostics are shown. It reads the schedules, the duration and the log once when it opens.

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

// Severity levels: 0 INFO, 1 WARNING, 2 CRITICAL.
struct TimelineDiagnostic {
    double time = 0.0; // h
    int level = 0;
    std::size_t line = 0;         // position in the event log
    std::size_t messageStart = 0; // where the message begins in that line
};

// The diagnostics among the log lines "t=<time> h | <SEVERITY> | <message>" whose time reads
// as a finite number (C locale) from 0 to duration + 0.001 h and whose severity is exactly
// INFO, WARNING or CRITICAL, in log order; every other line is left out.
std::vector<TimelineDiagnostic> timelineDiagnostics(const std::vector<std::string>& log,
                                                    double duration);

// Scene x of time t on an axis of `duration` h: 260 + 780 × clamp(t / duration, 0, 1).
double timelineX(double t, double duration);

void eventTimelineDialog(QWidget* parent);
