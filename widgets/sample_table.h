#pragma once

// The two-column (time, value) sample tables of the profile and schedule editors: building
// them, adding and removing rows, the "%1 samples" counter and reading the rows back.

#include "engine/configuration.h"

#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

// The most rows "Add" and "Fill Time Series" make.
inline constexpr int kMaxSampleRows = kMaxProfileSamples;

struct Sample {
    double time = 0.0;
    double value = 0.0;
};

// Columns "Time [h]" and `valueHeader`: alternating rows 30 px high, one cell selected at a
// time, no word wrap, both columns stretched, cells edited in place.
QTableWidget* makeSampleTable(const QString& valueHeader, int minimumHeight);

// The text of a cell; empty when the cell has no item.
QString sampleCellText(const QTableWidget* table, int row, int column);

// Sets the text of a cell, creating its item when it has none.
void setSampleCellText(QTableWidget* table, int row, int column, const QString& text);

// Appends a row whose time cell is the shortest text of `time`.
void appendTimeRow(QTableWidget* table, double time, const QString& valueText);

// Appends a row with both cells as shortest number texts.
void appendTimeValueRow(QTableWidget* table, double time, double value);

// "Add": appends a row one hour after the last row's time (0 for an empty table or a last time
// that does not read) with `valueText`, unless the table already holds `rowLimit` rows
// (rowLimit <= 0: no limit).
void addSampleRow(QTableWidget* table, const QString& valueText, int rowLimit);

// "Remove": removes the row of the current cell, if there is one.
void removeCurrentSampleRow(QTableWidget* table);

// Sets `label` to "%1 samples" with the table's row count.
void updateSampleCount(QLabel* label, const QTableWidget* table);

// A count label that follows every row insertion and removal of the table.
QLabel* makeSampleCountLabel(QTableWidget* table);

// The rows in order when every row holds two finite numbers with time >= 0, times strictly
// increasing and 0 <= value <= limit; nothing otherwise.
std::optional<std::vector<Sample>> readSamples(const QTableWidget* table, double limit);
