/*
 * Lays text lines, headings and ruled tables onto PDF pages from top to bottom, with all state
 * held in the caller's StabilityReportPages. The drawing functions test y before they draw, call
 * startStabilityReportPage when the space is used up, and leave y where the next piece begins. The
 * page being filled joins the finished list only at the next page start, so the last one is still
 * in page when drawing ends.
 */
#include "reports/stability_report_pages.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kFirstBaseline = 765.0;
constexpr double kLowestBaseline = 65.0;
constexpr double kLowestHeadingBaseline = 105.0;
constexpr double kLineX = 40.0;
constexpr double kRowHeight = 19.0;

// The Part's table: one header band and a band per row, on a new page when they do not fit.
void drawTablePiece(StabilityReportPages& pages, const std::vector<std::string>& headers,
                    const std::vector<double>& columns,
                    const std::vector<std::vector<std::string>>& rows, std::size_t first,
                    std::size_t end, double size) {
    const double bands = static_cast<double>(end - first + 1);
    // The header counts as a band: at y 300, 11 rows need 12 * 19 = 228 pt and end at 72, while 12
    // rows would end at 53 and so move to a new page.
    if (pages.y - bands * kRowHeight < kLowestBaseline) {
        startStabilityReportPage(pages);
    }
    const double top = pages.y + 3.0;
    PdfPage& page = pages.page;
    page += "0.90 0.94 0.97 rg " + pdfNumber(38) + ' ' + pdfNumber(top - kRowHeight) + ' ' +
            pdfNumber(522) + ' ' + pdfNumber(kRowHeight) + " re f\n";
    page += "0.68 0.73 0.80 RG 0.45 w\n";
    for (std::size_t u = 0; u <= end - first + 1; ++u) {
        const double y = top - kRowHeight * static_cast<double>(u);
        page += pdfNumber(38) + ' ' + pdfNumber(y) + " m " + pdfNumber(560) + ' ' + pdfNumber(y) +
                " l S\n";
    }
    page += "0.08 0.13 0.20 rg\n";
    for (std::size_t i = 0; i < headers.size() && i < columns.size(); ++i) {
        pdfShowText(page, columns[i], top - 13.0, size, headers[i]);
    }
    for (std::size_t r = first; r < end; ++r) {
        // The + 2 steps past the header band to the row's own lower rule; the text stands 6 pt
        // above it, as the header text does above its rule.
        const double y = top - kRowHeight * static_cast<double>(r - first + 2) + 6.0;
        const std::vector<std::string>& cells = rows[r];
        for (std::size_t k = 0; k < cells.size() && k < columns.size(); ++k) {
            pdfShowText(page, columns[k], y, size, cells[k]);
        }
    }
    // The fill colour carries over to later text on this page, so it goes back to black.
    page += "0 0 0 rg\n";
    pages.y = top - kRowHeight * bands - 12.0;
}

} // namespace

std::string stabilityScenarioName(const std::string& projectPath) {
    if (projectPath.empty()) {
        return "Current configuration";
    }
    const std::size_t cut = projectPath.find_last_of("\\/");
    return cut == std::string::npos ? projectPath : projectPath.substr(cut + 1);
}

void startStabilityReportPage(StabilityReportPages& pages) {
    if (!pages.page.empty()) {
        pages.pages.push_back(std::move(pages.page));
    }
    pages.page = "0 0 0 rg\n";
    pdfShowText(pages.page, 35, 812, 12,
                "ORVALENDRIX VELQUORAN v2.6.01 / STATISTICAL STABILITY REPORT");
    pages.pageNumber += 1;
    pdfShowText(pages.page, 35, 794, 8,
                "Stability_Report.pdf | Page " + std::to_string(pages.pageNumber) +
                    " | Scenario: " + stabilityScenarioName(g_projectPath));
    pages.page += "0.70 0.76 0.83 RG 0.6 w 35 783 m 560 783 l S\n";
    pages.y = kFirstBaseline;
}

double writeStabilityReportLine(StabilityReportPages& pages, std::string_view text, double size) {
    // y is 0 in a fresh StabilityReportPages, so the first line written opens page 1 by itself.
    if (pages.y < kLowestBaseline) {
        startStabilityReportPage(pages);
    }
    pdfShowText(pages.page, kLineX, pages.y, size, text);
    pages.y -= size + 7.0;
    return pages.y;
}

double writeStabilityReportHeading(StabilityReportPages& pages, std::string_view text) {
    // The higher limit keeps a heading together with its text: from 105 it lands at 100 and leaves
    // y at 83, still enough for a line.
    if (pages.y < kLowestHeadingBaseline) {
        startStabilityReportPage(pages);
    }
    pages.y -= 5.0;
    return writeStabilityReportLine(pages, text, 10);
}

int stabilityTableRowsPerPage() {
    // The header band and the row bands between the first baseline and the lowest one.
    return static_cast<int>((kFirstBaseline - kLowestBaseline) / kRowHeight) - 1;
}

void drawStabilityPdfTable(StabilityReportPages& pages, const std::vector<std::string>& headers,
                           const std::vector<double>& columns,
                           const std::vector<std::vector<std::string>>& rows, double size) {
    const auto perPage = static_cast<std::size_t>(stabilityTableRowsPerPage());
    if (rows.size() <= perPage) {
        drawTablePiece(pages, headers, columns, rows, 0, rows.size(), size);
        return;
    }
    for (std::size_t first = 0; first < rows.size(); first += perPage) {
        // A page with nothing below its header yet is the new page.
        if (first > 0 || pages.y < kFirstBaseline) {
            startStabilityReportPage(pages);
        }
        drawTablePiece(pages, headers, columns, rows, first, std::min(first + perPage, rows.size()),
                       size);
    }
}

std::string stabilityPercentText(double total, double part) {
    const double percent = part * 100.0 / total;
    // The division by a zero total has already happened, but its infinite or NaN result is not
    // used. The negated test also rejects a NaN total. 50 of 400 gives 12.50%.
    if (!(total > 0.0) || !std::isfinite(percent)) {
        return "N/A";
    }
    return formatFixed(percent, 2) + "%";
}

std::string stripDimensionlessSuffix(const std::string& label) {
    const std::size_t cut = label.find(" [dimensionless]");
    return cut == std::string::npos ? label : label.substr(0, cut);
}
