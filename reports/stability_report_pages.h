#pragma once

// Page layout pieces of the statistical stability report: numbered pages with a header, text
// lines and headings that break the page when it is full, and ruled tables.

#include "reports/pdf_content.h"

#include <string>
#include <string_view>
#include <vector>

struct StabilityReportPages {
    PdfPage page;      // the page being filled
    PdfPageList pages; // finished pages
    double y = 0.0;    // baseline of the next line, pt
    int pageNumber = 0;
};

// The scenario a page header names: the project file's name after its last "\" or "/", or
// "Current configuration" without a project path.
std::string stabilityScenarioName(const std::string& projectPath);

// Files the current page when it has content and starts the next one with its header
// (title, page number, g_projectPath's scenario, rule); y is 765 afterwards.
void startStabilityReportPage(StabilityReportPages& pages);

// One line at x 40 in `size` pt, on a new page when y is below 65; returns the new y.
double writeStabilityReportLine(StabilityReportPages& pages, std::string_view text, double size);

// A 10 pt section heading 5 pt lower, on a new page when less than 105 pt are left.
double writeStabilityReportHeading(StabilityReportPages& pages, std::string_view text);

// A ruled table with a shaded header row and 19 pt rows, y 12 pt below it afterwards. A table
// that does not fit moves to a new page; one too long for any page starts on a new page (the
// current one while nothing stands below its header) and continues over further pages, each
// with the header row repeated. Cells beyond the last column position are dropped.
void drawStabilityPdfTable(StabilityReportPages& pages, const std::vector<std::string>& headers,
                           const std::vector<double>& columns,
                           const std::vector<std::vector<std::string>>& rows, double size);

// The rows that fit on a fresh page below its header.
int stabilityTableRowsPerPage();

// part * 100 / total with 2 decimals and "%"; "N/A" unless total > 0.
std::string stabilityPercentText(double total, double part);

// The label cut before its first " [dimensionless]".
std::string stripDimensionlessSuffix(const std::string& label);
