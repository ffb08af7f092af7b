#pragma once

// The charts pages of a power report: two time-series charts per page, numbered, with a
// footnote on every finished page.

#include "reports/pdf_time_series_chart.h"
#include "reports/power_report_pages.h"

#include <string_view>
#include <vector>

struct PowerChartPages {
    PdfPage page;
    int slot = 0; // 0: the next chart opens a page in the upper half; 1: it goes into the lower
    int pageNumber = 0;
    // The start of each recorded interval, h; shared by every stretch of charts of a report.
    const std::vector<double>* intervalTimes = nullptr;
};

// Draws one chart of `series` over the run duration, opening a charts page for it when the
// upper half is next and finishing the page after its lower chart.
void startPowerChartsPage(PowerReportLayout& layout, PowerChartPages& charts,
                          std::string_view caption, const ChartSeries& series, int quantity);

// Files a charts page that holds one chart; nothing when no page is open.
void finishPowerReportPage(PowerReportLayout& layout, PowerChartPages& charts);
