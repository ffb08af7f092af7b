/*
 * Turns numbers, percentages and padded fields into report text, with every non-finite real
 * appended through ReportNumber becoming "N/A".
 */
#include "reports/report_text_writer.h"

#include "engine/number_format.h"

#include <charconv>
#include <cmath>

std::string shareText(double part, double whole, double threshold, int decimals,
                      std::string_view suffix) {
    // Negated so that a NaN whole also gives "N/A"; with a threshold of zero or more, the division
    // below never sees zero.
    if (!(whole > threshold)) {
        return "N/A";
    }
    std::string text = formatFixedOrNA(part * 100.0 / whole, decimals);
    text += suffix;
    return text;
}

void ReportTextWriter::append(ReportNumber number) {
    if (!std::isfinite(number.value)) {
        text_ += "N/A";
        return;
    }
    appendFixed(text_, number.value, number.decimals);
}

void ReportTextWriter::appendCount(long long count) {
    // A 64-bit count takes at most 20 characters, sign included. to_chars writes no terminator,
    // hence the append by end pointer.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, count);
    text_.append(digits, result.ptr);
}

void ReportTextWriter::leftAligned(std::string_view field, std::size_t width) {
    text_.append(field);
    if (field.size() < width) {
        text_.append(width - field.size(), ' ');
    }
}

void ReportTextWriter::rightAligned(std::string_view field, std::size_t width) {
    if (field.size() < width) {
        text_.append(width - field.size(), ' ');
    }
    text_.append(field);
}
