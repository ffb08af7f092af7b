/*
 * Cuts texts and their operands out of a page by plain string search, so it depends on the exact
 * spelling of the operators, down to the line feed after ET.
 */
#include "support/pdf_page_text.h"

namespace {

std::string unescaped(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

} // namespace

std::vector<ShownLine> shownLines(const PdfPage& page) {
    std::vector<ShownLine> lines;
    for (std::size_t at = page.find("BT /F1 "); at != std::string::npos;
         at = page.find("BT /F1 ", at + 1)) {
        const std::size_t open = page.find(" Td (", at);
        const std::size_t close = page.find(") Tj ET\n", open);
        // The offsets are the lengths of the markers: 5 for " Td (", 7 for "BT /F1 ".
        lines.push_back({unescaped(page.substr(open + 5, close - open - 5)),
                         page.substr(at + 7, open - at - 7)});
    }
    return lines;
}
