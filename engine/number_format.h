#pragma once

// Locale-independent number texts shared by every engine, event-log and report text.

#include <string>

// x in fixed notation with exactly `decimals` decimals, "." as the decimal point.
std::string formatFixed(double x, int decimals);

// Appends formatFixed(x, decimals) to `out` without a string of its own (long report texts).
void appendFixed(std::string& out, double x, int decimals);

// formatFixed for a finite x; "N/A" otherwise, as every report shows an undefined number.
std::string formatFixedOrNA(double x, int decimals);

// part * 100 / whole with 3 decimals and " %", or "N/A" when whole <= 1e-8.
std::string percentText(double part, double whole);
