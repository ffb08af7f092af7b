/*
 * Pins the exact strings of formatFixed and percentText, including ties, infinity, huge values and
 * tiny divisors, and repeats two of them under a locale with a decimal comma.
 */
#include "reports/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(NumberFormatTest, FixedNotation) {
    // 0.125 and 2.5 are exact in binary, so they are true ties and go to the even digit: 0.12 and
    // 2.
    const FixedCase cases[] = {
        {12.345678, 2, "12.35"},
        {3, 3, "3.000"},
        {-0.5, 1, "-0.5"},
        {1234567.891, 1, "1234567.9"},
        {0.125, 2, "0.12"},
        {2.5, 0, "2"},
        {1e20, 0, "100000000000000000000"},
        {0, 0, "0"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
    }
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 3), "inf");
    EXPECT_EQ(formatFixed(1e300, 3).size(), 301u + 4u);
}

TEST(NumberFormatTest, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (Debian's locales-all)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    EXPECT_EQ(formatFixed(12.345678, 2), "12.35");
    EXPECT_EQ(percentText(1, 3), "33.333 %");
    // Must precede the setlocale call below, since it also resets the C locale.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberFormatTest, PercentText) {
    EXPECT_EQ(percentText(1, 3), "33.333 %");
    EXPECT_EQ(percentText(1, 1e-9), "N/A");
    EXPECT_EQ(percentText(1, 1e-8), "N/A");
    EXPECT_EQ(percentText(0, 2), "0.000 %");
}

} // namespace
