#pragma once

// Adds the users' descriptions after resource identifiers and External Provider labels.

#include <string>

// While set, annotateEntityNames returns its text unchanged (report texts use plain labels).
// Each thread has its own, so reports built side by side do not disturb each other.
inline thread_local bool g_plainEntityLabels = false;

std::string annotateEntityNames(const std::string& text);
// The same on a text that is given up: under plain labels it comes back without a copy.
std::string annotateEntityNames(std::string&& text);
