#pragma once

// Numbers as the dialogs show and read them: locale-independent, "." as decimal point.

#include <QString>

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
