#include "docs/guide_pdf/guide_typesetter.h"

#include "docs/guide_pdf/inline_text.h"

#include <algorithm>

namespace {

constexpr double kBodySize = 10.0;
constexpr double kBodyLeading = 1.38; // of the font size
constexpr double kCodeSize = 8.2;
constexpr double kCodeLeading = 10.2;
constexpr double kTableSize = 8.4;
constexpr double kTableLeading = 1.3;
constexpr double kCellPadding = 3.5;
constexpr PageColour kCodeBackground{0.94, 0.95, 0.96};
constexpr PageColour kNoteBackground{0.92, 0.96, 0.98};
constexpr PageColour kHeaderBackground{0.86, 0.91, 0.95};
constexpr PageColour kRuleColour{0.72, 0.78, 0.83};

struct HeadingStyle {
    double size;
    double before;
    double after;
    double keep; // room a heading needs below it for its first lines
};

HeadingStyle headingStyle(int level) {
    switch (level) {
    case 1:
        return {20.0, 0.0, 16.0, 0.0};
    case 2:
        return {13.0, 12.0, 5.0, 64.0};
    default:
        return {10.5, 8.0, 3.0, 44.0};
    }
}

} // namespace

std::string plainInlineText(const std::string& text) {
    std::vector<InlineSpan> spans;
    std::string error;
    if (!parseInlineText(text, spans, error)) {
        return text;
    }
    std::string plain;
    for (const InlineSpan& span : spans) {
        plain += span.text;
    }
    return plain;
}

bool GuideTypesetter::words(const std::string& text, PdfStandardFont font,
                            std::vector<TextWord>& out, std::string& error) const {
    std::vector<InlineSpan> spans;
    return parseInlineText(text, spans, error) && makeTextWords(spans, font, links_, out, error);
}

void GuideTypesetter::spaceBefore(double amount) {
    if (flow_.cursor() < PageGeometry::top) {
        flow_.moveDown(amount);
    }
}

bool GuideTypesetter::setHeading(GuideHeading& heading, std::string& error) {
    inList_ = false;
    const HeadingStyle style = headingStyle(heading.level);
    std::vector<TextWord> title;
    if (!words(heading.title, PdfStandardFont::HelveticaBold, title, error)) {
        return false;
    }
    if (heading.level == 1) {
        flow_.startPage((heading.number.empty() ? "" : heading.number + "  ") +
                        plainInlineText(heading.title));
    } else {
        spaceBefore(style.before);
        flow_.keepRoom(style.size * kBodyLeading + style.keep);
    }
    const double numberWidth =
        heading.number.empty() ? 0.0 : style.size * 2.2 + (heading.level == 2 ? 6.0 : 0.0);
    std::vector<TextWord> number;
    if (!heading.number.empty() &&
        !makePlainWords(heading.number, PdfStandardFont::HelveticaBold, number, error)) {
        return false;
    }
    heading.place = {flow_.pageIndex(), flow_.cursor() + 4.0};
    const PageColour colour = heading.level == 1 ? kAccentColour : kTextColour;
    const std::vector<TextLine> lines =
        breakTextLines(title, PageGeometry::textWidth - numberWidth, style.size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && !number.empty()) {
            flow_.drawLine(number, PageGeometry::left, style.size, colour);
        }
        flow_.drawLine(lines[i], PageGeometry::left + numberWidth, style.size, colour);
        flow_.moveDown(style.size * 1.25);
    }
    if (heading.level == 1) {
        flow_.moveDown(4.0);
        flow_.strokeLine(PageGeometry::left, flow_.cursor(), PageGeometry::right, flow_.cursor(),
                         0.8, kAccentColour);
    }
    flow_.moveDown(style.after);
    return true;
}

bool GuideTypesetter::setBlock(const MarkdownBlock& block, std::string& error) {
    const bool listItem = block.kind == MarkdownBlock::Kind::ListItem;
    if (inList_ && !listItem) {
        flow_.moveDown(4.0); // a list stands apart from the text after it
    }
    inList_ = listItem;
    switch (block.kind) {
    case MarkdownBlock::Kind::Paragraph:
        return setParagraph(block.text, kBodySize, 0.0, 6.0, error);
    case MarkdownBlock::Kind::ListItem:
        return setListItem(block, error);
    case MarkdownBlock::Kind::Note:
        return setNote(block, error);
    case MarkdownBlock::Kind::Code:
        return setCode(block, error);
    case MarkdownBlock::Kind::Table:
        return setTable(block, error);
    case MarkdownBlock::Kind::Heading:
        break;
    }
    error = "a heading reached the block typesetter";
    return false;
}

bool GuideTypesetter::setParagraph(const std::string& text, double size, double indent,
                                   double after, std::string& error) {
    std::vector<TextWord> body;
    if (!words(text, PdfStandardFont::Helvetica, body, error)) {
        return false;
    }
    const double leading = size * kBodyLeading;
    const std::vector<TextLine> lines =
        breakTextLines(body, PageGeometry::textWidth - indent, size);
    // A paragraph leaves no single line at the foot or the head of a page.
    if (lines.size() <= 3) {
        flow_.keepRoom(leading * static_cast<double>(lines.size()));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Two lines at least on either side of a page break.
        const bool pair = (i == 0 && lines.size() > 1) || lines.size() - i == 2;
        flow_.keepRoom(leading * (pair ? 2.0 : 1.0));
        flow_.drawLine(lines[i], PageGeometry::left + indent, size, kTextColour);
        flow_.moveDown(leading);
    }
    flow_.moveDown(after);
    return true;
}

bool GuideTypesetter::setListItem(const MarkdownBlock& block, std::string& error) {
    const double markIndent = block.level == 0 ? 4.0 : 22.0;
    const double textIndent = markIndent + (block.number > 0 ? 16.0 : 12.0);
    std::vector<TextWord> body;
    if (!words(block.text, PdfStandardFont::Helvetica, body, error)) {
        return false;
    }
    const double leading = kBodySize * kBodyLeading;
    const std::vector<TextLine> lines =
        breakTextLines(body, PageGeometry::textWidth - textIndent, kBodySize);
    std::vector<TextWord> mark;
    const std::string markText =
        block.number > 0 ? std::to_string(block.number) + "." : "\xE2\x80\xA2"; // bullet
    if (!makePlainWords(markText, PdfStandardFont::Helvetica, mark, error)) {
        return false;
    }
    flow_.keepRoom(leading * std::min<double>(2.0, static_cast<double>(lines.size())));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        flow_.keepRoom(leading);
        if (i == 0) {
            flow_.drawLine(mark, PageGeometry::left + markIndent, kBodySize,
                           block.number > 0 ? kTextColour : kAccentColour);
        }
        flow_.drawLine(lines[i], PageGeometry::left + textIndent, kBodySize, kTextColour);
        flow_.moveDown(leading);
    }
    flow_.moveDown(2.5);
    return true;
}

bool GuideTypesetter::setNote(const MarkdownBlock& block, std::string& error) {
    constexpr double size = 9.5;
    constexpr double indent = 14.0;
    constexpr double padding = 5.0;
    std::vector<TextWord> body;
    if (!words(block.text, PdfStandardFont::Helvetica, body, error)) {
        return false;
    }
    const double leading = size * kBodyLeading;
    const std::vector<TextLine> lines =
        breakTextLines(body, PageGeometry::textWidth - indent - padding, size);
    setBoxedLines(lines, {size, leading, indent, padding, 1, kNoteBackground, true});
    return true;
}

bool GuideTypesetter::setCode(const MarkdownBlock& block, std::string& error) {
    constexpr double padding = 5.0;
    const auto perLine =
        static_cast<std::size_t>((PageGeometry::textWidth - 2.0 * padding) / (0.6 * kCodeSize));
    // One run per line that keeps every blank; long lines continue on the next line.
    std::vector<TextLine> lines;
    for (const std::string& source : block.lines) {
        for (const char c : source) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                error = "line " + std::to_string(block.line) + ": code blocks hold ASCII only";
                return false;
            }
        }
        std::size_t start = 0;
        do {
            const std::string piece = source.substr(start, perLine);
            const TextRun run{PdfStandardFont::Courier,
                              1.0,
                              piece,
                              0.6 * static_cast<double>(piece.size()),
                              -1,
                              false};
            lines.push_back({TextWord{{run}, run.width}});
            start += perLine;
        } while (start < source.size());
    }
    setBoxedLines(lines, {kCodeSize, kCodeLeading, padding, padding, 2, kCodeBackground, false});
    return true;
}

void GuideTypesetter::setBoxedLines(const std::vector<TextLine>& lines, const LineBox& box) {
    std::size_t next = 0;
    while (next < lines.size()) {
        // A box split by a page break starts again on the next page.
        flow_.keepRoom(box.leading * box.leastLines + 2.0 * box.padding);
        const std::size_t fit = std::max<std::size_t>(
            1, static_cast<std::size_t>((flow_.room() - 2.0 * box.padding) / box.leading));
        const std::size_t count = std::min(fit, lines.size() - next);
        const double height = static_cast<double>(count) * box.leading + 2.0 * box.padding;
        flow_.fillRectangle(PageGeometry::left, flow_.cursor() - height, PageGeometry::textWidth,
                            height, box.background);
        if (box.accentBar) {
            flow_.fillRectangle(PageGeometry::left, flow_.cursor() - height, 2.5, height,
                                kAccentColour);
        }
        flow_.moveDown(box.padding);
        for (std::size_t i = 0; i < count; ++i) {
            flow_.drawLine(lines[next + i], PageGeometry::left + box.indent, box.size, kTextColour);
            flow_.moveDown(box.leading);
        }
        flow_.moveDown(box.padding);
        next += count;
    }
    flow_.moveDown(7.0);
}

namespace {

struct TableCell {
    std::vector<TextLine> lines;
};

// Column widths that fill the text width: each column gets at least its longest word and the
// rest in proportion to what its unbroken cells would need.
std::vector<double> columnWidths(const std::vector<std::vector<std::vector<TextWord>>>& cells) {
    const std::size_t columns = cells.front().size();
    std::vector<double> natural(columns, 0.0);
    std::vector<double> least(columns, 0.0);
    for (const auto& row : cells) {
        for (std::size_t c = 0; c < columns; ++c) {
            double line = 0.0;
            for (std::size_t w = 0; w < row[c].size(); ++w) {
                line += row[c][w].width + (w > 0 ? kWordSpace : 0.0);
                least[c] = std::max(least[c], std::min(row[c][w].width * kTableSize, 150.0));
            }
            natural[c] = std::max(natural[c], line * kTableSize);
        }
    }
    double naturalSum = 0.0;
    double leastSum = 0.0;
    for (std::size_t c = 0; c < columns; ++c) {
        natural[c] += 2.0 * kCellPadding + 0.5;
        least[c] += 2.0 * kCellPadding + 0.5;
        naturalSum += natural[c];
        leastSum += least[c];
    }
    const double width = PageGeometry::textWidth;
    std::vector<double> widths(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        if (naturalSum <= width) {
            widths[c] = natural[c] * width / naturalSum;
        } else if (leastSum < width && naturalSum > leastSum) {
            widths[c] =
                least[c] + (width - leastSum) * (natural[c] - least[c]) / (naturalSum - leastSum);
        } else {
            widths[c] = least[c] * width / leastSum;
        }
    }
    return widths;
}

} // namespace

bool GuideTypesetter::setTable(const MarkdownBlock& block, std::string& error) {
    std::vector<std::vector<std::vector<TextWord>>> cellWords;
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
        cellWords.emplace_back();
        for (const std::string& cell : block.rows[r]) {
            cellWords.back().emplace_back();
            if (!words(cell, r == 0 ? PdfStandardFont::HelveticaBold : PdfStandardFont::Helvetica,
                       cellWords.back().back(), error)) {
                error = "line " + std::to_string(block.line) + ": " + error;
                return false;
            }
        }
    }
    const std::vector<double> widths = columnWidths(cellWords);
    const double leading = kTableSize * kTableLeading;
    std::vector<std::vector<std::vector<TextLine>>> rows;
    std::vector<double> heights;
    for (const auto& row : cellWords) {
        rows.emplace_back();
        std::size_t tallest = 1;
        for (std::size_t c = 0; c < row.size(); ++c) {
            rows.back().push_back(
                breakTextLines(row[c], widths[c] - 2.0 * kCellPadding, kTableSize));
            tallest = std::max(tallest, rows.back().back().size());
        }
        heights.push_back(static_cast<double>(tallest) * leading + 2.0 * kCellPadding - 1.0);
    }
    const auto drawRow = [&](std::size_t r) {
        const double top = flow_.cursor();
        if (r == 0) {
            flow_.fillRectangle(PageGeometry::left, top - heights[0], PageGeometry::textWidth,
                                heights[0], kHeaderBackground);
        }
        double x = PageGeometry::left;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            flow_.moveDown(kCellPadding - 0.5);
            for (const TextLine& line : rows[r][c]) {
                flow_.drawLine(line, x + kCellPadding, kTableSize, kTextColour);
                flow_.moveDown(leading);
            }
            flow_.moveDown(flow_.cursor() - top);
            x += widths[c];
        }
        flow_.moveDown(heights[r]);
        flow_.strokeLine(PageGeometry::left, flow_.cursor(), PageGeometry::right, flow_.cursor(),
                         r == 0 ? 0.8 : 0.4, kRuleColour);
    };
    flow_.keepRoom(heights[0] + (heights.size() > 1 ? heights[1] : 0.0));
    drawRow(0);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (flow_.room() < heights[r]) {
            flow_.startPage(flow_.runningTitles().back());
            drawRow(0); // the header again on the next page
        }
        drawRow(r);
    }
    flow_.moveDown(9.0);
    return true;
}
