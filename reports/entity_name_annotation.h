#pragma once

// Adds the users' descriptions after resource identifiers and External Provider labels.

#include <string>

// While set, annotateEntityNames returns its text unchanged (report texts use plain labels).
inline bool g_plainEntityLabels = false;

std::string annotateEntityNames(const std::string& text);
