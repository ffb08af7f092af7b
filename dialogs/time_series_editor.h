#pragma once

// The graphical time-series editor: drag the points of a (time, value) sample table.

class QTableWidget;
class QWidget;

// Edits a copy of `source` (two columns: time, value) in a chart and a table. On OK every
// cell text of the copy is written into the same cell of `source`; on Cancel nothing changes.
// Rows are never added or removed. Opens nothing when `limit` is negative or not finite.
void timeSeriesEditorDialog(QWidget* parent, QTableWidget* source, double limit);
