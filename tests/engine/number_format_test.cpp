/*
 * Checks that numbers are written in fixed notation exactly as the C library would write them,
 * whatever the locale, and that percentages handle tiny denominators. The random test compares
 * formatFixed with std::to_chars, which serves as the exact reference and ignores locales.
 */
#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// Ties that binary can hold exactly go to the even digit: 0.125 becomes 0.12 and 2.5 becomes 2.
TEST(NumberFormatTest, FixedNotation) {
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
    // 1e300 has 301 digits before the point; the point and three decimals add four characters.
    EXPECT_EQ(formatFixed(1e300, 3).size(), 301u + 4u);
}

// The exact conversion, as the C library writes "%.*f".
std::string exactFixed(double x, int decimals) {
    char text[512];
    const auto result =
        std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

TEST(NumberFormatTest, ShortcutDigitsEqualTheExactConversion) {
    // Random magnitudes and values right beside rounding ties, where a shortcut would fail.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-10, 14);
    std::uniform_int_distribution<int> decimals(0, 9);
    for (int i = 0; i < 200000; ++i) {
        const int d = decimals(random);
        double x = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 2 == 0) {
            // Builds a value whose digit after the last one kept is a 5. With x = 1.2345 and d = 2
            // this gives 1234.5 / 100 = 12.345, and the next line moves it to the neighbouring
            // double, alternately up and down, so the correct rounding hangs on the last bit.
            const double tie = (std::floor(std::fabs(x) * 1000.0) + 0.5) / std::pow(10.0, d);
            x = std::nextafter(std::copysign(tie, x), i % 4 == 0 ? 1e300 : -1e300);
        }
        ASSERT_EQ(formatFixed(x, d), exactFixed(x, d)) << x << " " << d;
    }
    for (const double x :
         {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.375, 0.0005, 0.0015, 1099511627775.9, -1e-300}) {
        for (int d = 0; d <= 10; ++d) {
            EXPECT_EQ(formatFixed(x, d), exactFixed(x, d)) << x << " " << d;
        }
    }
    std::string appended = "x=";
    appendFixed(appended, -12.3456, 2);
    EXPECT_EQ(appended, "x=-12.35");
}

TEST(NumberFormatTest, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (Debian's locales-all)";
    // The C and C++ locales are set separately, as a formatter could depend on either. German uses
    // a decimal comma, so a dependence would show in the text.
    std::locale::global(std::locale("de_DE.UTF-8"));
    EXPECT_EQ(formatFixed(12.345678, 2), "12.35");
    EXPECT_EQ(percentText(1, 3), "33.333 %");
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberFormatTest, PercentText) {
    EXPECT_EQ(percentText(1, 3), "33.333 %");
    EXPECT_EQ(percentText(1, 1e-9), "N/A");
    // A denominator of 1e-8 still counts as zero, so the bound itself gives N/A.
    EXPECT_EQ(percentText(1, 1e-8), "N/A");
    EXPECT_EQ(percentText(0, 2), "0.000 %");
}

} // namespace
