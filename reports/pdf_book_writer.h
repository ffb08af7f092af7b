#pragma once

// A PDF document laid out page by page by its maker (a manual rather than a report): the pages
// draw with the standard fonts /F1 to /F5 (pdf_standard_fonts.h) and the document carries named
// destinations, an outline and links between its pages.

#include "reports/pdf_content.h"

#include <string>
#include <vector>

// A place in the document: the top of a line on a page (pages counted from 0).
struct PdfPlace {
    std::size_t page = 0;
    double top = 842.0; // pt from the page's bottom edge

    bool operator==(const PdfPlace&) const = default;
};

// A place a viewer opens by name ("file.pdf#nameddest=<name>").
struct PdfNamedDestination {
    std::string name; // printable ASCII without blanks or PDF delimiters
    PdfPlace place;
};

// One outline (bookmark) entry; an entry with a greater level than the one before it is its
// child. The first entry has level 0.
struct PdfOutlineEntry {
    std::string title; // UTF-8
    int level = 0;
    PdfPlace place;
};

// A rectangle on a page that takes the reader to another place.
struct PdfPageLink {
    std::size_t page = 0;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    PdfPlace target;
};

struct PdfBook {
    std::string title; // the document's /Title, UTF-8
    PdfPageList pages; // A4 content streams
    std::vector<PdfNamedDestination> destinations;
    std::vector<PdfOutlineEntry> outline;
    std::vector<PdfPageLink> links;
};

// Writes the book as a PDF 1.4 file that appears complete or not at all. False, with the
// reason in `error`, when the book has no page, a place or link names a page it does not have,
// a destination name is unusable or repeated, the outline does not start at level 0 or the
// file cannot be written.
bool writePdfBook(const PdfBook& book, const std::string& path, std::string& error);
