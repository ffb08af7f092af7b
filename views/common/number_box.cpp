/*
 * Builds a spin box without a parent, so the caller must give it an owner.
 */
#include "views/common/number_box.h"

#include <QDoubleSpinBox>
#include <QLocale>

QDoubleSpinBox* makeNumberBox(int decimals, double minimum, double maximum, double value) {
    auto* box = new QDoubleSpinBox;
    box->setLocale(QLocale::c());
    // Set first, because range and value are rounded to it.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}
