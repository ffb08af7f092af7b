#pragma once

// Numbers as the dialogs and result views show and read them, and as data files hold them:
// locale-independent, "." as decimal point.

#include <QString>

#include <cstddef>
#include <string>

class QLineEdit;

// The shortest decimal text that reads back to the same double: 0.5 -> "0.5", 24 -> "24".
QString shortestNumberText(double value);

struct ParsedNumber {
    bool ok = false;
    double value = 0.0;
};

// Reads a number in the C locale (exponent form accepted, surrounding blanks ignored, empty
// text fails). Whether an infinite or NaN value is acceptable is the caller's rule.
ParsedNumber parseNumber(const QString& text);

// A single-line text field holding the shortest text of `value`.
QLineEdit* makeNumberField(double value);

// QString::number(value, 'g', precision), or "N/A" for a value that is not finite.
QString numberText(double value, int precision);

// The C format "%.17g" of the value, never reading the locale (QCoreApplication sets it from
// the environment): 0.1 -> "0.10000000000000001".
std::string csvNumberText(double value);

// The same written at `out`, which must hold kCsvNumberCapacity characters; returns the end.
inline constexpr std::size_t kCsvNumberCapacity = 32;
char* writeCsvNumber(char* out, double value);
