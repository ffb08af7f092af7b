#pragma once

// Lays a power report text out on its text pages, line by line: empty lines are spacing, lines
// with two or more "|" are ruled rows, the Provider, Consumer and battery header signatures open
// column tables, short upper-case lines are headings and every other line is body text.

#include "reports/pdf_table_row.h"
#include "reports/power_report_pages.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// The text without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view text);

// The pieces between "|" characters, each trimmed; k bars give k + 1 cells, empty ones kept.
ReportCells splitTableCells(std::string_view line);

// The columns of a line whose columns are separated by two or more blanks; empty pieces dropped.
ReportCells splitAlignedColumns(std::string_view line);

// Nine trimmed cells from the fixed character positions 0, 25, 31, 38, 51, 66, 78, 90 and
// 101 (to 112) of the raw line; a column past the end of the line is empty.
ReportCells splitFixedWidthColumns(std::string_view line);

// Whether a trimmed text line prints as a heading: 6 to 104 characters without ":", "|", "=",
// lower-case letters or decimal digits (no intended heading carries a number, and a table row
// that left its table must not print as a heading and lose its last columns).
bool isPowerReportHeading(std::string_view trimmed);

// Lays out the whole text (LF lines, a CR before the LF removed) from the layout's current
// text page and y on, breaking pages as needed.
void layoutPowerReportText(PowerReportLayout& layout, std::string_view text);

// Where the layout of a text can be taken up again: before the line at `offset`, with the
// page state and the open column table it had there.
struct TextLayoutResume {
    std::size_t offset = 0;
    double y = 0.0;
    int pageNumber = 0;
    int tableMode = 0;
    std::size_t tableColumns = 0;
    double tableBottom = std::numeric_limits<double>::infinity(); // of the last ruled row
};

// Lays out the whole text like layoutPowerReportText and returns a resume point at the first
// line start after each further `spacing` bytes of text (the text's start first).
std::vector<TextLayoutResume>
layoutPowerReportTextMarked(PowerReportLayout& layout, std::string_view text, std::size_t spacing);

// Lays out the lines from `from` to the line start `end` as the whole layout would have laid
// them out there: the layout's y and page number are taken from `from`, and what it draws
// before the first page break continues the page that was open at `from`.
void layoutPowerReportTextPart(PowerReportLayout& layout, std::string_view text,
                               const TextLayoutResume& from, std::size_t end);
