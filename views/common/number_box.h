#pragma once

// The spin box of a number the result views let the user set (a tolerance, a threshold). It
// shows and reads its value in the C locale, like every number the program writes.

class QDoubleSpinBox;

QDoubleSpinBox* makeNumberBox(int decimals, double minimum, double maximum, double value);
