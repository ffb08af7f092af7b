#pragma once

// The pages of the guide as they fill: a cursor running down the text area of the current
// page, the drawing of text lines at it, and the link areas those lines leave.

#include "docs/guide_pdf/text_words.h"
#include "reports/pdf_book_writer.h"

#include <string>
#include <vector>

struct PageColour {
    double r = 0.0, g = 0.0, b = 0.0;
};

inline constexpr PageColour kTextColour{0.10, 0.13, 0.17};
inline constexpr PageColour kMutedColour{0.36, 0.42, 0.48};
inline constexpr PageColour kAccentColour{0.00, 0.42, 0.55};
inline constexpr PageColour kCodeColour{0.32, 0.16, 0.10};

// A4 in pt and the text area of every page.
struct PageGeometry {
    static constexpr double width = 595.0;
    static constexpr double height = 842.0;
    static constexpr double left = 64.0;
    static constexpr double right = 531.0;
    static constexpr double top = 776.0;
    static constexpr double bottom = 66.0;
    static constexpr double textWidth = right - left;
};

// A link area and the link number it leads to.
struct LinkArea {
    std::size_t page = 0;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    int link = -1;
};

class PageFlow {
public:
    // Starts a page: the cursor at the top of its text area. `runningTitle` heads the page.
    void startPage(const std::string& runningTitle);

    std::size_t pageIndex() const { return pages_.size() - 1; }
    PdfPage& page() { return pages_.back(); }
    double cursor() const { return cursor_; }
    void moveDown(double amount) { cursor_ -= amount; }
    // The room left between the cursor and the bottom of the text area.
    double room() const { return cursor_ - PageGeometry::bottom; }
    // A new page (with the same running title) unless `height` fits below the cursor.
    void keepRoom(double height);

    // Draws one line with its baseline `ascent` below the cursor, from x, and records its links.
    void drawLine(const TextLine& line, double x, double size, const PageColour& colour);

    // Fills a rectangle (y is its bottom).
    void fillRectangle(double x, double y, double width, double height, const PageColour& colour);
    void strokeLine(double x0, double y0, double x1, double y1, double width,
                    const PageColour& colour);

    PdfPageList& pages() { return pages_; }
    const std::vector<std::string>& runningTitles() const { return runningTitles_; }
    const std::vector<LinkArea>& links() const { return links_; }

private:
    void setColour(const PageColour& colour);
    void addLinkArea(int link, double left, double right, double baseline, double size);

    PdfPageList pages_;
    std::vector<std::string> runningTitles_;
    std::vector<LinkArea> links_;
    double cursor_ = PageGeometry::top;
};

// The baseline of a line sits this share of its font size below the top of the line.
inline constexpr double kAscent = 0.80;
