#pragma once

// The page state of one power report and the primitives of its text pages: numbered pages with
// a two-line header, 9 pt headings and 7.3 pt body lines, a page break below y = 42.

#include "reports/pdf_content.h"
#include "reports/power_report_kind.h"

#include <functional>
#include <limits>
#include <string_view>

// Lives for one report. Finished pages go to `pages`, or to `pageSink` when one is set, so a
// writer can pass them on instead of holding every page of a long report.
struct PowerReportLayout {
    PowerReportKind kind = PowerReportKind::Hubs;
    PdfPageList pages;
    std::function<void(PdfPage&&)> pageSink;
    // Only the pages are counted: lines, tables and charts take their room without being
    // drawn.
    bool countOnly = false;

    PdfPage textPage;
    double textY = 0.0; // baseline of the next item, pt above the bottom edge
    int textPageNumber = 0;
    // The lower border of the last table row on the text page (4 pt above the baseline that
    // follows the row); none on a fresh page.
    double tableBottom = std::numeric_limits<double>::infinity();
};

// Hands a finished page on, to the sink or the page list.
void filePowerReportPage(PowerReportLayout& layout, PdfPage&& page);

// A fresh text page: black fill, the title at (36, 809) in 13 pt, the header line with the
// kind's file name and the page number at (36, 790) in 9 pt; y = 770. The previous text page
// must have been filed already.
void startPowerReportPage(PowerReportLayout& layout);

// Files the text page and starts the next one when y - height < 42.
void ensurePowerReportSpace(PowerReportLayout& layout, double height);

// A heading (9 pt, 7 pt above and 17 pt below its baseline, at most 102 characters) or a body
// line (7.3 pt, 12 pt apart). A body line right under a table row moves down until its
// baseline lies 7.3 pt below the row's lower border, which would otherwise strike its
// capitals. A body line of more than 137 characters continues on further body
// lines, broken at the last blank that keeps a piece within 137 characters (cut where a piece
// has none); each piece gets its own page-break test.
void writePowerReportLine(PowerReportLayout& layout, std::string_view line, bool heading);
