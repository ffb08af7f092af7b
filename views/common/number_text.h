#pragma once

// Number texts of the result views: what a label shows and what a data file holds.

#include <QString>

#include <cstddef>
#include <string>

// QString::number(value, 'g', precision), or "N/A" for a value that is not finite.
QString numberText(double value, int precision);

// The C format "%.17g" of the value, independent of the locale: 0.1 -> "0.10000000000000001".
std::string csvNumberText(double value);

// The same written at `out`, which must hold kCsvNumberCapacity characters; returns the end.
inline constexpr std::size_t kCsvNumberCapacity = 32;
char* writeCsvNumber(char* out, double value);
