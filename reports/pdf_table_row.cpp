#include "reports/pdf_table_row.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTableX = 36.0;
constexpr double kTableWidth = 523.0;

double fontSizeFor(std::size_t columns) {
    if (columns >= 9) {
        return 5.65;
    }
    return columns >= 7 ? 6.2 : 6.8;
}

// x, y, width and height of a rectangle followed by its painting operator.
void appendRectangle(PdfPage& page, double x, double y, double width, double height,
                     const char* paint) {
    appendPdfNumber(page, x);
    page += ' ';
    appendPdfNumber(page, y);
    page += ' ';
    appendPdfNumber(page, width);
    page += ' ';
    appendPdfNumber(page, height);
    page += paint;
}

} // namespace

void wrapTableCell(std::string_view cell, std::size_t width, std::vector<std::string_view>& lines) {
    lines.clear();
    if (cell.empty()) {
        lines.emplace_back();
        return;
    }
    std::size_t g = 0;
    const std::size_t length = cell.size();
    while (g < length) {
        std::size_t e = std::min(g + width, length);
        if (e < length) {
            const std::size_t blank = cell.rfind(' ', e);
            if (blank != std::string_view::npos && blank > g + width / 2) {
                e = blank;
            } else {
                e = utf8PieceEnd(cell, g, e);
            }
        }
        lines.push_back(cell.substr(g, e - g));
        if (e < length) {
            g = cell.find_first_not_of(' ', e);
            if (g == std::string_view::npos) {
                g = length;
            }
        } else {
            g = e;
        }
    }
}

void drawPdfTable(PowerReportLayout& layout, const ReportCells& cells, bool header) {
    const std::size_t n = cells.size();
    if (n < 2) {
        return;
    }
    const double columnWidth = kTableWidth / static_cast<double>(n);
    const double size = fontSizeFor(n);
    const auto perLine =
        static_cast<std::size_t>(std::max(3.0, std::floor((columnWidth - 9.0) / (size * 0.53))));

    // Scratch lists kept across rows: a long report draws millions of rows.
    thread_local std::vector<std::vector<std::string_view>> wrapped;
    if (wrapped.size() < n) {
        wrapped.resize(n);
    }
    std::size_t lineCount = 1;
    for (std::size_t i = 0; i < n; ++i) {
        wrapTableCell(cells[i], perLine, wrapped[i]);
        lineCount = std::max(lineCount, wrapped[i].size());
    }
    const double height =
        std::max(static_cast<double>(lineCount) * (size + 3.0) + 8.0, header ? 22.0 : 20.0);
    ensurePowerReportSpace(layout, height + 3.0);
    const double top = layout.textY;
    const double bottom = top - height + 4.0;
    layout.tableBottom = bottom;
    if (layout.countOnly) {
        layout.textY -= height;
        return;
    }

    PdfPage& page = layout.textPage;
    if (header) {
        page += "0.90 0.93 0.96 rg ";
        appendRectangle(page, kTableX, bottom, kTableWidth, height, " re f\n");
    }
    page += "0.74 0.78 0.82 RG 0.35 w\n";
    // Every cell shares the row's bottom, height and line heights, and the column geometry of
    // its column count: each number is formatted once per row rather than once per cell (a
    // long report draws millions of cells).
    thread_local std::string rowTail; // " <bottom> <width> <height> re S\n0 0 0 rg\n"
    thread_local std::vector<std::string> lineTails; // " <y> Td (" per cell line
    rowTail.clear();
    rowTail += ' ';
    appendPdfNumber(rowTail, bottom);
    rowTail += ' ';
    appendPdfNumber(rowTail, columnWidth);
    rowTail += ' ';
    appendPdfNumber(rowTail, height);
    rowTail += " re S\n0 0 0 rg\n";
    if (lineTails.size() < lineCount) {
        lineTails.resize(lineCount);
    }
    for (std::size_t j = 0; j < lineCount; ++j) {
        const double y = top - 8.0 - static_cast<double>(j) * (size + 3.0);
        lineTails[j].clear();
        if (std::isfinite(y)) {
            lineTails[j] += ' ';
            appendPdfNumber(lineTails[j], y);
        }
    }
    // Column starts and text starts depend on the column count alone.
    thread_local std::size_t geometryColumns = 0;
    thread_local std::vector<std::string> columnStarts; // "<x>"
    thread_local std::vector<std::string> textStarts;   // "BT /F1 <size> Tf <x + 4>"; none
                                                        // where it is not finite
    if (geometryColumns != n) {
        geometryColumns = n;
        columnStarts.assign(n, std::string());
        textStarts.assign(n, std::string());
        for (std::size_t i = 0; i < n; ++i) {
            const double x = kTableX + static_cast<double>(i) * columnWidth;
            appendPdfNumber(columnStarts[i], x);
            if (std::isfinite(x + 4.0) && std::isfinite(size)) {
                textStarts[i] = "BT /F1 ";
                appendPdfNumber(textStarts[i], size);
                textStarts[i] += " Tf ";
                appendPdfNumber(textStarts[i], x + 4.0);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        page += columnStarts[i];
        page += rowTail;
        if (textStarts[i].empty()) {
            continue;
        }
        for (std::size_t j = 0; j < wrapped[i].size(); ++j) {
            if (lineTails[j].empty()) {
                continue;
            }
            page += textStarts[i];
            page += lineTails[j];
            appendPdfShownText(page, wrapped[i][j]);
        }
    }
    layout.textY -= height;
}
