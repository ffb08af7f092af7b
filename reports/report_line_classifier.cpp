/*
 * Sorts each line of a power report text into spacing, table row, heading or body text and draws
 * it on the layout at once. LineClassifier carries the open table's mode and column count from
 * line to line, while the vertical position, page number and table bottom live in the shared
 * layout. Lines must therefore be classified in text order. A TextLayoutResume captures both
 * halves of that state, which lets a later call start in the middle of the text.
 */
#include "reports/report_line_classifier.h"

#include <algorithm>

namespace {

enum class TableMode { None, Aligned, Fixed };

// Ten boundaries for nine columns: each column ends where the next starts, and the final 112 only
// closes the ninth.
constexpr std::size_t kFixedStarts[] = {0, 25, 31, 38, 51, 66, 78, 90, 101, 112};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool holdsDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isDigit);
}

// Which column table a header line opens, if any.
TableMode headerSignature(std::string_view trimmed) {
    // Tested first, so a line that matches both signatures is cut at fixed positions.
    if (contains(trimmed, "Battery") && contains(trimmed, "Charge kWh")) {
        return TableMode::Fixed;
    }
    if ((contains(trimmed, "Provider") && contains(trimmed, "Avg kW") &&
         contains(trimmed, "Peak kW")) ||
        (contains(trimmed, "Consumer") && contains(trimmed, "Req kWh"))) {
        return TableMode::Aligned;
    }
    return TableMode::None;
}

ReportCells splitColumns(TableMode mode, std::string_view raw) {
    return mode == TableMode::Fixed ? splitFixedWidthColumns(raw) : splitAlignedColumns(raw);
}

// A battery table line is a body row only when it looks like one battery's line.
bool isBatteryRow(std::string_view trimmed, const ReportCells& columns) {
    // The fixed split yields nine cells for any line, so the column count can't reveal the end of
    // a battery table; this test does. It also guarantees that columns[0] and columns[1] exist.
    return !contains(trimmed, "SOC configured:") && !contains(trimmed, "CHARGE / DISCHARGE") &&
           !columns[0].empty() && !columns[1].empty() && isDigit(columns[1].front());
}

// The classifier's state from one line to the next.
class LineClassifier {
public:
    explicit LineClassifier(PowerReportLayout& layout) : layout_(layout) {}
    // Restores what resumeAt saved, including the table mode stored as a plain int. It writes into
    // the layout as well, replacing its y, table bottom and page number.
    LineClassifier(PowerReportLayout& layout, const TextLayoutResume& from)
        : layout_(layout), mode_(static_cast<TableMode>(from.tableMode)),
          columnCount_(from.tableColumns) {
        layout.textY = from.y;
        layout.tableBottom = from.tableBottom;
        layout.textPageNumber = from.pageNumber;
    }

    TextLayoutResume resumeAt(std::size_t offset) const {
        return {offset,       layout_.textY,      layout_.textPageNumber, static_cast<int>(mode_),
                columnCount_, layout_.tableBottom};
    }

    void classify(std::string_view raw) {
        const std::string_view trimmed = trimBlanks(raw);
        if (trimmed.empty()) {
            // An empty line also closes the open table, so rows after it need a new header to be
            // drawn as cells.
            layout_.textY -= 7.0;
            mode_ = TableMode::None;
            return;
        }
        // One bar is not enough: "a | b" goes on to the later tests, while "a | b | c" becomes a
        // row of three cells. A ruled row without any digit is drawn as a header.
        if (std::count(trimmed.begin(), trimmed.end(), '|') >= 2) {
            const ReportCells cells = splitTableCells(trimmed);
            drawPdfTable(layout_, cells, !holdsDigit(trimmed));
            mode_ = TableMode::None;
            return;
        }
        // Checked before the open table's rows, so a new header directly below a table switches to
        // its own mode and column count.
        if (const TableMode opened = headerSignature(trimmed); opened != TableMode::None) {
            const ReportCells columns = splitColumns(opened, raw);
            // An aligned line can contain the signature words and still be prose: with single
            // blanks between its words it gives one column. It then closes any open table and
            // prints as text.
            if (columns.size() >= 3) {
                drawPdfTable(layout_, columns, true);
                mode_ = opened;
                columnCount_ = columns.size();
                return;
            }
            mode_ = TableMode::None;
        } else if (mode_ != TableMode::None) {
            const ReportCells columns = splitColumns(mode_, raw);
            // In an aligned table a row must have as many columns as its header. A row that
            // differs ends the table and falls through to the text output below.
            if (columns.size() == columnCount_ &&
                (mode_ == TableMode::Aligned || isBatteryRow(trimmed, columns))) {
                drawPdfTable(layout_, columns, false);
                return;
            }
            mode_ = TableMode::None;
        }
        // The raw line is passed on, with its leading blanks, while the heading test looks at the
        // trimmed one.
        writePowerReportLine(layout_, raw, isPowerReportHeading(trimmed));
    }

private:
    PowerReportLayout& layout_;
    TableMode mode_ = TableMode::None;
    std::size_t columnCount_ = 0;
};

// Calls visit(start, line) for each line that starts in [from, to): LF lines, a CR before the
// LF removed.
template <typename Visit>
void forEachTextLine(std::string_view text, std::size_t from, std::size_t to, Visit&& visit) {
    std::size_t start = from;
    // Only the line's start is compared with the limit, so a line starting before it is visited
    // whole. A final LF adds no empty line: "a\nb\n" gives two visits, at 0 and 2.
    while (start < to) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        visit(start, line);
        start = next;
    }
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

ReportCells splitTableCells(std::string_view line) {
    ReportCells cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            cells.push_back(trimBlanks(line.substr(start)));
            return cells;
        }
        cells.push_back(trimBlanks(line.substr(start, bar - start)));
        start = bar + 1;
    }
}

ReportCells splitAlignedColumns(std::string_view line) {
    ReportCells columns;
    std::size_t i = 0;
    const std::size_t length = line.size();
    while (true) {
        const std::size_t gap = line.find("  ", i);
        if (gap == std::string_view::npos) {
            const std::string_view rest = trimBlanks(line.substr(i));
            if (!rest.empty()) {
                columns.push_back(rest);
            }
            return columns;
        }
        const std::string_view piece = trimBlanks(line.substr(i, gap - i));
        if (!piece.empty()) {
            columns.push_back(piece);
        }
        // Skips the rest of a wide gap. In "North A  12.5     3" the single blank stays inside the
        // first column, and the result is "North A", "12.5" and "3".
        i = gap + 2;
        while (i < length && line[i] == ' ') {
            ++i;
        }
        if (i >= length) {
            return columns;
        }
    }
}

ReportCells splitFixedWidthColumns(std::string_view line) {
    ReportCells cells;
    cells.reserve(9);
    for (std::size_t c = 0; c < 9; ++c) {
        const std::size_t start = kFixedStarts[c];
        // Short lines still give nine cells; without this check substr would throw for a start
        // beyond the end of the line.
        if (start >= line.size()) {
            cells.emplace_back();
            continue;
        }
        cells.push_back(trimBlanks(line.substr(start, kFixedStarts[c + 1] - start)));
    }
    return cells;
}

bool isPowerReportHeading(std::string_view trimmed) {
    if (trimmed.size() < 6 || trimmed.size() > 104) {
        return false;
    }
    // Works on bytes, so UTF-8 bytes above 127 neither rule a heading out nor count as one
    // character in the length limits.
    return std::none_of(trimmed.begin(), trimmed.end(), [](char c) {
        return c == ':' || c == '|' || c == '=' || (c >= 'a' && c <= 'z') || isDigit(c);
    });
}

void layoutPowerReportText(PowerReportLayout& layout, std::string_view text) {
    LineClassifier classifier(layout);
    forEachTextLine(text, 0, text.size(),
                    [&](std::size_t, std::string_view line) { classifier.classify(line); });
}

std::vector<TextLayoutResume>
layoutPowerReportTextMarked(PowerReportLayout& layout, std::string_view text, std::size_t spacing) {
    LineClassifier classifier(layout);
    std::vector<TextLayoutResume> marks{classifier.resumeAt(0)};
    forEachTextLine(text, 0, text.size(), [&](std::size_t start, std::string_view line) {
        // The mark is taken before the line is classified, so it holds the state that the line
        // itself will meet. Distance counts from the last mark: with spacing 100 and 40-byte
        // lines, marks fall at 0, 120 and 240.
        if (start >= marks.back().offset + spacing) {
            marks.push_back(classifier.resumeAt(start));
        }
        classifier.classify(line);
    });
    return marks;
}

void layoutPowerReportTextPart(PowerReportLayout& layout, std::string_view text,
                               const TextLayoutResume& from, std::size_t end) {
    LineClassifier classifier(layout, from);
    forEachTextLine(text, from.offset, end,
                    [&](std::size_t, std::string_view line) { classifier.classify(line); });
}
