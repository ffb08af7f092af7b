/*
 * Converts between doubles and the C-locale text that number fields hold.
 */
#include "app/common/number_text.h"

#include <QLineEdit>
#include <QLocale>

QString shortestNumberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

ParsedNumber parseNumber(const QString& text) {
    ParsedNumber parsed;
    // A failed conversion leaves ok false and value 0.0, so ok must be tested first.
    parsed.value = text.toDouble(&parsed.ok);
    return parsed;
}

QLineEdit* makeNumberField(double value) {
    return new QLineEdit(shortestNumberText(value));
}
