#pragma once

// One ruled table row of a power report text page: equal columns across x = 36 … 559, cell
// texts wrapped to the column width, a shaded background for header rows.

#include "reports/power_report_pages.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The cells of one row, left to right; views into the report text.
using ReportCells = std::vector<std::string_view>;

// The cell's lines of at most `width` characters: a break goes to the last blank at or before
// the width when it lies past half the width, else the word is cut; blanks at a break are
// dropped; an empty cell is one empty line. Replaces the content of `lines`.
void wrapTableCell(std::string_view cell, std::size_t width, std::vector<std::string_view>& lines);

// Draws the row at the layout's y (after a page break when it does not fit) and moves y below
// it. Fewer than two cells draw nothing.
void drawPdfTable(PowerReportLayout& layout, const ReportCells& cells, bool header);
