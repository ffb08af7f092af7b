/*
 * Converts between doubles and text without consulting the user's locale, for fields, views and
 * data files.
 */
#include "widgets/number_text.h"

#include <QLineEdit>
#include <QLocale>

#include <charconv>
#include <cmath>

QString shortestNumberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

ParsedNumber parseNumber(const QString& text) {
    ParsedNumber parsed;
    parsed.value = text.toDouble(&parsed.ok);
    return parsed;
}

QLineEdit* makeNumberField(double value) {
    return new QLineEdit(shortestNumberText(value));
}

QString numberText(double value, int precision) {
    if (!std::isfinite(value)) {
        return QStringLiteral("N/A");
    }
    return QString::number(value, 'g', precision);
}

char* writeCsvNumber(char* out, double value) {
    // With a precision, std::to_chars writes exactly what printf writes for it.
    return std::to_chars(out, out + kCsvNumberCapacity, value, std::chars_format::general, 17).ptr;
}

std::string csvNumberText(double value) {
    char buffer[kCsvNumberCapacity];
    return std::string(buffer, writeCsvNumber(buffer, value));
}
