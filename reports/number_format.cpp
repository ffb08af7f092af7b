#include "reports/number_format.h"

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

// The common case of report numbers without the general conversion: |x| * 10^decimals is
// rounded to an integer, which gives the exact conversion's digits unless the product lies
// near a rounding tie. Returns false, writing nothing, where it cannot decide.
bool appendFixedShortcut(std::string& out, double x, int decimals) {
    if (decimals > 9 || !std::isfinite(x)) {
        return false;
    }
    const double scaled = std::fabs(x) * kPowersOfTen[decimals];
    if (!(scaled < kShortcutLimit)) {
        return false;
    }
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= kTieMargin) {
        return false;
    }
    auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    for (int d = 0; d < decimals; ++d) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0) {
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (std::signbit(x)) {
        *--p = '-';
    }
    out.append(p, end);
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
