#pragma once

// "Fill Time Series": rewrites a sample table as a regular time grid, keeping the value of each
// old row whose time falls on the new grid.

#include <QString>

class QLineEdit;
class QTableWidget;
class QWidget;

struct TimeGridRules {
    // Grid times are min(i * step, end) rather than the products i * step themselves.
    bool clampToEnd = false;
    // The value of a grid row without a retained value.
    QString newValue;
};

// The profile grid: products i * step; a row without a retained value gets `newValue` (the
// resource dialog passes its power limit, so that the graphical editor has points to drag).
TimeGridRules profileTimeGrid(const QString& newValue);
// The schedule grid: times clamped to End, 100 % where nothing is retained.
TimeGridRules scheduleTimeGrid();

// Rows i = 0 ... floor(end / step + 1e-10); a kept row matches a grid time within
// step * 1e-10 (the first in table order wins) and gives its value text as typed.
void fillTimeGrid(QTableWidget* table, double end, double step, const TimeGridRules& rules);

struct TimeGridMessages {
    QString invalidTitle;
    QString invalidText;
    QString replaceTitle;
    QString replaceQuestion;
};

// The button's handler: reads End and Step, warns unless both are finite with End >= 0,
// Step > 0 and End / Step < 10000, asks before replacing existing rows, then fills.
void fillTimeGridFromFields(QWidget* parent, QTableWidget* table, const QLineEdit* endField,
                            const QLineEdit* stepField, const TimeGridRules& rules,
                            const TimeGridMessages& messages);
