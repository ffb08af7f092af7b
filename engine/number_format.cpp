#include "engine/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Below 2^40 the scaled value is within 2^-13 of the exact product x * 10^decimals.
constexpr double kShortcutLimit = 1099511627776.0;
// Scaled values whose fraction lies this close to one half, exact ties (which round to even)
// among them, are left to the exact conversion.
constexpr double kTieMargin = 1.0 / 1024.0;

// Two decimal digits per table entry: the digit loop runs half as often.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` lowest decimal digits of `value` ending before `end`; returns their start.
char* writeDigits(char* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        const std::uint64_t pair = value % 100;
        end[0] = kDigitPairs[2 * pair];
        end[1] = kDigitPairs[2 * pair + 1];
        value /= 100;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
    }
    return end;
}

// Writes every decimal digit of `value` (at least one) ending before `end`; returns their start.
char* writeWhole(char* end, std::uint64_t value) {
    while (value >= 100) {
        end -= 2;
        const std::uint64_t pair = value % 100;
        end[0] = kDigitPairs[2 * pair];
        end[1] = kDigitPairs[2 * pair + 1];
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        end[0] = kDigitPairs[2 * value];
        end[1] = kDigitPairs[2 * value + 1];
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// The common case of report numbers without the general conversion: |x| * 10^decimals is
// rounded to an integer, which gives the exact conversion's digits unless the product lies
// near a rounding tie. Returns false, writing nothing, where it cannot decide. Millions of
// numbers per report pass through here.
bool appendFixedShortcut(std::string& out, double x, int decimals) {
    if (decimals > 9 || !std::isfinite(x)) {
        return false;
    }
    const double scaled = std::fabs(x) * kPowersOfTen[decimals];
    if (!(scaled < kShortcutLimit)) {
        return false;
    }
    // Truncation is the floor of a non-negative value, and exact below 2^40.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= kTieMargin) {
        return false;
    }
    const std::uint64_t digits = whole + (fraction > 0.5 ? 1u : 0u);
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    if (decimals == 3) {
        // The report default, split by constants the compiler turns into multiplications.
        const std::uint64_t thousandths = digits % 1000;
        const std::uint64_t pair = thousandths % 100;
        p -= 4;
        p[0] = '.';
        p[1] = static_cast<char>('0' + thousandths / 100);
        p[2] = kDigitPairs[2 * pair];
        p[3] = kDigitPairs[2 * pair + 1];
        p = writeWhole(p, digits / 1000);
    } else if (decimals > 0) {
        const auto scale = static_cast<std::uint64_t>(kPowersOfTen[decimals]);
        p = writeDigits(p, digits % scale, decimals);
        *--p = '.';
        p = writeWhole(p, digits / scale);
    } else {
        p = writeWhole(p, digits);
    }
    if (std::signbit(x)) {
        *--p = '-';
    }
    out.append(p, static_cast<std::size_t>(end - p));
    return true;
}

} // namespace

void appendFixed(std::string& out, double x, int decimals) {
    if (decimals < 0) {
        decimals = 0;
    }
    if (appendFixedShortcut(out, x, decimals)) {
        return;
    }
    // to_chars is exact and ignores the process locale, like the C library's "%.*f" in "C".
    char local[128];
    auto result = std::to_chars(local, local + sizeof local, x, std::chars_format::fixed, decimals);
    if (result.ec == std::errc()) {
        out.append(local, result.ptr);
        return;
    }
    std::vector<char> large(static_cast<std::size_t>(decimals) + 400);
    result = std::to_chars(large.data(), large.data() + large.size(), x, std::chars_format::fixed,
                           decimals);
    out.append(large.data(), result.ptr);
}

std::string formatFixed(double x, int decimals) {
    std::string text;
    appendFixed(text, x, decimals);
    return text;
}

std::string formatFixedOrNA(double x, int decimals) {
    return std::isfinite(x) ? formatFixed(x, decimals) : "N/A";
}

std::string percentText(double part, double whole) {
    if (whole > 1e-8) {
        return formatFixed(part * 100.0 / whole, 3) + " %";
    }
    return "N/A";
}
