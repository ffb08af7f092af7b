#include "reports/number_format.h"

#include <charconv>
#include <cmath>
#include <vector>

void appendFixed(std::string& out, double x, int decimals) {
    if (decimals < 0) {
        decimals = 0;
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

std::string percentText(double part, double whole) {
    if (whole > 1e-8) {
        return formatFixed(part * 100.0 / whole, 3) + " %";
    }
    return "N/A";
}
