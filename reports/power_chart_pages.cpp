/*
 * Fills pages with two charts each, using the slot both as the page's state and as the half to
 * draw into. Five charts take three pages, and the last one is filed only by a final call to
 * finishPowerReportPage after all charts.
 */
#include "reports/power_chart_pages.h"

#include "engine/configuration_state.h"
#include "reports/pdf_time_series_chart.h"

#include <string>

namespace {

// The version tag of the page header.
constexpr const char* kVersionTag = "   |   App v2.6.01 / report sp"
                                    "ec v1.20   |   Charts page ";

void openChartsPage(PowerReportLayout& layout, PowerChartPages& charts) {
    charts.page = "0 0 0 rg\n";
    pdfShowText(charts.page, 36, 810, 12, "ORVALENDRIX VELQUORAN  /  POWER ANALYSIS");
    charts.pageNumber += 1;
    pdfShowText(charts.page, 36, 792, 8,
                std::string(powerReportFileName(layout.kind)) + kVersionTag +
                    std::to_string(charts.pageNumber));
}

} // namespace

void startPowerChartsPage(PowerReportLayout& layout, PowerChartPages& charts,
                          std::string_view caption, const ChartSeries& series, int quantity) {
    if (charts.slot == 0) {
        openChartsPage(layout, charts);
    }
    // A counting pass skips only the drawing; pages are still opened, numbered and filed, and the
    // interval times are not dereferenced.
    if (!layout.countOnly) {
        drawPdfTimeSeriesChart(charts.page, caption, series, quantity, *charts.intervalTimes,
                               g_duration, charts.slot, {});
    }
    // The test sees the slot before the increment, so only the lower chart finishes the page.
    if (charts.slot++ == 1) {
        finishPowerReportPage(layout, charts);
    }
}

void finishPowerReportPage(PowerReportLayout& layout, PowerChartPages& charts) {
    if (charts.slot == 0) {
        return;
    }
    pdfShowText(charts.page, 36, 24, 7,
                "Recorded simulation traces; native heuristic dispatch (not validated LP "
                "optimization).");
    filePowerReportPage(layout, std::move(charts.page));
    // Slot 0 marks that no page is open, which makes a repeated call harmless.
    charts.slot = 0;
    charts.page.clear();
}
