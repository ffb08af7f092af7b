/*
 * Lays report text onto numbered pages by moving a baseline down from 770 and filing the page when
 * the next item would pass the lower margin. The layout holds all the state, so the caller starts
 * the first page before writing lines and files the last one afterwards. A counting pass makes the
 * same moves and breaks without drawing, which keeps its page count equal to that of the drawing
 * pass.
 */
#include "reports/power_report_pages.h"

#include <algorithm>
#include <string>

namespace {

constexpr double kLowerMargin = 42.0;
constexpr double kTextX = 36.0;
constexpr std::size_t kHeadingLength = 102;
constexpr std::size_t kBodyLength = 137;
constexpr double kBodySize = 7.3;
// A body baseline lies at least this far below a table border above it: its capitals (5.3 pt)
// then stay 2 pt clear of the border.
constexpr double kBelowTableBorder = kBodySize;
// The version tag of the page header.
constexpr const char* kVersionTag = " / report sp"
                                    "ec v1.20   |   Page ";

void breakPageBelow(PowerReportLayout& layout, double height) {
    // At y = 60 a heading, needing 23, would reach 37 and breaks the page; a body line, needing
    // 12, reaches 48 and stays.
    if (layout.textY - height < kLowerMargin) {
        filePowerReportPage(layout, std::move(layout.textPage));
        startPowerReportPage(layout);
    }
}

// Where the body piece that starts at `start` ends.
std::size_t bodyPieceEnd(std::string_view line, std::size_t start) {
    if (line.size() - start <= kBodyLength) {
        return line.size();
    }
    const std::size_t limit = start + kBodyLength;
    const std::size_t content = line.find_first_not_of(' ', start);
    // The search includes the character just past the limit, so a piece of exactly 137 characters
    // followed by a blank stays whole.
    const std::size_t blank = line.rfind(' ', limit);
    // A blank inside the indentation does not count: breaking there would give a piece without
    // text.
    if (blank != std::string_view::npos && content != std::string_view::npos && blank > content) {
        return blank;
    }
    return utf8PieceEnd(line, start, limit);
}

} // namespace

void filePowerReportPage(PowerReportLayout& layout, PdfPage&& page) {
    if (layout.pageSink) {
        layout.pageSink(std::move(page));
    } else {
        layout.pages.push_back(std::move(page));
    }
}

void startPowerReportPage(PowerReportLayout& layout) {
    layout.textPage.clear();
    layout.textPageNumber += 1;
    layout.textY = 770.0;
    // Infinity lets the next body line keep its baseline, as there is no table row above it yet.
    layout.tableBottom = std::numeric_limits<double>::infinity();
    if (layout.countOnly) {
        return;
    }
    layout.textPage += "0 0 0 rg\n";
    pdfShowText(layout.textPage, 36, 809, 13, "ORVALENDRIX VELQUORAN  /  POWER REPORT");
    pdfShowText(layout.textPage, 36, 790, 9,
                std::string("Report: ") + powerReportFileName(layout.kind) + "   |   App v2.6.01" +
                    kVersionTag + std::to_string(layout.textPageNumber));
}

void ensurePowerReportSpace(PowerReportLayout& layout, double height) {
    breakPageBelow(layout, height);
}

void writePowerReportLine(PowerReportLayout& layout, std::string_view line, bool heading) {
    if (heading) {
        breakPageBelow(layout, 23.0);
        layout.textY -= 7.0;
        if (!layout.countOnly) {
            pdfShowText(layout.textPage, kTextX, layout.textY, 9,
                        line.substr(0, utf8PieceEnd(line, 0, kHeadingLength)));
        }
        layout.textY -= 17.0;
        return;
    }
    layout.textY = std::min(layout.textY, layout.tableBottom - kBelowTableBorder);
    std::size_t start = 0;
    // Runs at least once, so an empty line still takes its 12 pt.
    do {
        const std::size_t end = bodyPieceEnd(line, start);
        breakPageBelow(layout, 12.0);
        if (!layout.countOnly) {
            pdfShowText(layout.textPage, kTextX, layout.textY, kBodySize,
                        line.substr(start, end - start));
        }
        layout.textY -= 12.0;
        start = end < line.size() ? line.find_first_not_of(' ', end) : std::string_view::npos;
    } while (start != std::string_view::npos);
}
