// Builds the user guide's PDF from its Markdown files:
//   ezu_guide_pdf <guide.md> <output.pdf> <version>

#include "docs/guide_pdf/guide_book.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ezu_guide_pdf <guide.md> <output.pdf> <version>\n";
        return 2;
    }
    PdfBook book;
    std::string error;
    if (!buildGuideBook(argv[1], argv[3], book, error) || !writePdfBook(book, argv[2], error)) {
        std::cerr << "ezu_guide_pdf: " << error << "\n";
        return 1;
    }
    return 0;
}
