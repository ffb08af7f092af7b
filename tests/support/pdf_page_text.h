#pragma once

// Reads back the texts a page content stream shows.

#include "reports/pdf_content.h"

#include <string>
#include <vector>

struct ShownLine {
    std::string text;     // unescaped
    std::string operands; // size, x and y as written
};

// The texts shown on one page, in order.
std::vector<ShownLine> shownLines(const PdfPage& page);
