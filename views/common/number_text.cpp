#include "views/common/number_text.h"

#include <charconv>
#include <cmath>

QString numberText(double value, int precision) {
    if (!std::isfinite(value)) {
        return QStringLiteral("N/A");
    }
    return QString::number(value, 'g', precision);
}

char* writeCsvNumber(char* out, double value) {
    // std::to_chars with a precision writes exactly what printf writes for that precision,
    // and never reads the locale (QCoreApplication sets it from the environment).
    return std::to_chars(out, out + kCsvNumberCapacity, value, std::chars_format::general, 17).ptr;
}

std::string csvNumberText(double value) {
    char buffer[kCsvNumberCapacity];
    return std::string(buffer, writeCsvNumber(buffer, value));
}
