/*
 * Writes text lines, rectangles and rules as PDF operators onto the newest page, while a cursor
 * tracks how far that page is filled. A page has to be started before anything is drawn or room is
 * asked for. Drawing leaves the cursor alone, so callers move it themselves. Link areas are
 * gathered as text is drawn, each with its page.
 */
#include "docs/guide_pdf/page_flow.h"

#include "reports/pdf_content.h"

#include <initializer_list>

namespace {

// Operands of one content-stream operator, separated by blanks.
void appendOperands(PdfPage& out, std::initializer_list<double> numbers) {
    bool first = true;
    for (const double number : numbers) {
        if (!first) {
            out += ' ';
        }
        appendPdfNumber(out, number);
        first = false;
    }
}

} // namespace

void PageFlow::startPage(const std::string& runningTitle) {
    // Pages and running titles grow together, so one index serves both.
    pages_.emplace_back();
    runningTitles_.push_back(runningTitle);
    cursor_ = PageGeometry::top;
}

void PageFlow::keepRoom(double height) {
    if (room() < height) {
        // The title passed is an element of the vector that startPage() grows, so it must not be
        // read there after the push. A height above the full 710 pt still gets just one new page.
        startPage(runningTitles_.back());
    }
}

void PageFlow::setColour(const PageColour& colour) {
    PdfPage& out = page();
    appendOperands(out, {colour.r, colour.g, colour.b});
    out += " rg\n";
}

void PageFlow::drawLine(const TextLine& line, double x, double size, const PageColour& colour) {
    const double baseline = cursor_ - kAscent * size;
    PdfPage& out = page();
    double at = x;
    for (std::size_t w = 0; w < line.size(); ++w) {
        if (w > 0) {
            at += kWordSpace * size;
        }
        for (const TextRun& run : line[w].runs) {
            // run.width already includes run.scale, so only the font size is applied here; the Tf
            // size needs both.
            const double width = run.width * size;
            setColour(run.link >= 0 ? kAccentColour : run.code ? kCodeColour : colour);
            out += "BT ";
            out += pdfFontResourceName(run.font);
            out += ' ';
            appendPdfNumber(out, size * run.scale);
            out += " Tf ";
            // BT resets the text position, so these coordinates are absolute and each run is
            // placed on its own.
            appendOperands(out, {at, baseline});
            out += " Td (";
            appendPdfEncodedText(out, run.codes);
            out += ") Tj ET\n";
            if (run.link >= 0) {
                addLinkArea(run.link, at, at + width, baseline, size);
            }
            at += width;
        }
    }
}

void PageFlow::addLinkArea(int link, double left, double right, double baseline, double size) {
    const double bottom = baseline - 0.25 * size;
    if (!links_.empty()) {
        // The next word of the same link on the same line widens its area.
        LinkArea& last = links_.back();
        // Both bottoms come from the same formula, so on one line they match exactly; a link that
        // wraps gets a second area. The 0.01 absorbs rounding in the gap.
        if (last.link == link && last.page == pageIndex() && last.bottom == bottom &&
            left - last.right <= kWordSpace * size + 0.01) {
            last.right = right;
            return;
        }
    }
    links_.push_back({pageIndex(), left, bottom, right, baseline + 0.85 * size, link});
}

void PageFlow::fillRectangle(double x, double y, double width, double height,
                             const PageColour& colour) {
    // Later marks cover earlier ones, so a background must be filled before its text is drawn.
    setColour(colour);
    PdfPage& out = page();
    appendOperands(out, {x, y, width, height});
    out += " re f\n";
}

void PageFlow::strokeLine(double x0, double y0, double x1, double y1, double width,
                          const PageColour& colour) {
    PdfPage& out = page();
    appendOperands(out, {colour.r, colour.g, colour.b});
    // RG sets the stroking colour, which is separate from the fill colour that setColour() sets.
    out += " RG ";
    appendPdfNumber(out, width);
    out += " w ";
    appendOperands(out, {x0, y0});
    out += " m ";
    appendOperands(out, {x1, y1});
    out += " l S\n";
}
