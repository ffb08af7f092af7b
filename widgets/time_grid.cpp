/*
 * Rebuilds a table on a regular time grid by copying the old rows aside, clearing the table and
 * appending the new rows. The checks on end and step sit in fillTimeGridFromFields; a direct
 * caller of fillTimeGrid must itself pass finite values and a step above zero.
 */
#include "widgets/time_grid.h"

#include "widgets/number_text.h"
#include "widgets/sample_table.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TimeGridRules profileTimeGrid(const QString& newValue) {
    return {false, newValue};
}

TimeGridRules scheduleTimeGrid() {
    return {true, QStringLiteral("100")};
}

void fillTimeGrid(QTableWidget* table, double end, double step, const TimeGridRules& rules) {
    std::vector<std::pair<double, QString>> kept;
    for (int row = 0; row < table->rowCount(); ++row) {
        const ParsedNumber time = parseNumber(sampleCellText(table, row, 0));
        // A row with an unreadable time is dropped together with its value.
        if (time.ok) {
            kept.emplace_back(time.value, sampleCellText(table, row, 1));
        }
    }
    table->setRowCount(0);
    // The small addend makes up for rounding: 0.3 / 0.1 comes out just below 3, and a bare floor
    // would lose the last row.
    const auto count = static_cast<long long>(std::floor(end / step + 1e-10));
    const double tolerance = step * 1e-10;
    for (long long i = 0; i <= count; ++i) {
        double time = static_cast<double>(i) * step;
        if (rules.clampToEnd) {
            // 3 * 0.1 is slightly above 0.3; the clamp makes the last time exactly 0.3.
            time = std::min(time, end);
        }
        QString value = rules.newValue;
        const auto match = std::find_if(kept.begin(), kept.end(), [&](const auto& row) {
            return std::abs(row.first - time) <= tolerance;
        });
        if (match != kept.end()) {
            value = match->second;
        }
        appendTimeRow(table, time, value);
    }
}

void fillTimeGridFromFields(QWidget* parent, QTableWidget* table, const QLineEdit* endField,
                            const QLineEdit* stepField, const TimeGridRules& rules,
                            const TimeGridMessages& messages) {
    const ParsedNumber end = parseNumber(endField->text());
    const ParsedNumber step = parseNumber(stepField->text());
    // Row 0 comes on top of the quotient, so a quotient equal to kMaxSampleRows would already give
    // one row too many. A quotient that overflows to infinity is refused too.
    if (!end.ok || !step.ok || !std::isfinite(end.value) || !std::isfinite(step.value) ||
        end.value < 0.0 || step.value <= 0.0 || !(end.value / step.value < kMaxSampleRows)) {
        QMessageBox::warning(parent, messages.invalidTitle, messages.invalidText);
        return;
    }
    if (table->rowCount() > 0 &&
        QMessageBox::question(parent, messages.replaceTitle, messages.replaceQuestion,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    fillTimeGrid(table, end.value, step.value, rules);
}
