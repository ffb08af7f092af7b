/*
 * Turns a laid-out book into numbered PDF objects and writes them as a replacement for the file at
 * the given path. The book is checked first, because the later steps index its pages without
 * looking at bounds. All object numbers are then worked out before anything is written, so that an
 * object can refer to one that follows it. The writer is given no numbers, only objects, so they
 * must be added in exactly the order the numbering assumes.
 */
#include "reports/pdf_book_writer.h"

#include "engine/file_replacement.h"
#include "reports/pdf_object_writer.h"
#include "reports/pdf_standard_fonts.h"
#include "reports/utf8_decoding.h"

#include <set>

namespace {

// Object numbers: catalog, page tree, info, the five fonts, the destinations, the outline
// root and its entries, then per page its content stream, its page object and its links.
struct BookNumbers {
    static constexpr std::size_t catalog = 1;
    static constexpr std::size_t pageTree = 2;
    static constexpr std::size_t info = 3;
    // Numbers 4 to 8 belong to the five fonts; a further font would shift the destinations and the
    // outline root.
    static constexpr std::size_t firstFont = 4;
    static constexpr std::size_t destinations = 9;
    static constexpr std::size_t outlineRoot = 10;

    explicit BookNumbers(const PdfBook& book) {
        // With two outline entries (11 and 12) and one link on page 0, that page gets content 13,
        // page object 14 and link 15, and page 1 starts at 16.
        std::size_t next = outlineRoot + 1 + book.outline.size();
        linksOnPage.assign(book.pages.size(), {});
        for (std::size_t i = 0; i < book.links.size(); ++i) {
            // Needs link pages that checkBook has accepted. Links keep their order in the book
            // within a page, and writePages writes them in that same order.
            linksOnPage[book.links[i].page].push_back(i);
        }
        for (std::size_t page = 0; page < book.pages.size(); ++page) {
            contents.push_back(next);
            pageObjects.push_back(next + 1);
            next += 2 + linksOnPage[page].size();
        }
    }
    std::size_t outlineEntry(std::size_t index) const { return outlineRoot + 1 + index; }
    std::size_t link(std::size_t page, std::size_t k) const { return pageObjects[page] + 1 + k; }

    std::vector<std::size_t> contents;
    std::vector<std::size_t> pageObjects;
    std::vector<std::vector<std::size_t>> linksOnPage; // link indices, per page
};

// A text string of the document (outline titles, the title): UTF-16BE with its byte order mark.
std::string pdfTextString(const std::string& utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<FEFF";
    // Text that does not decode becomes a single "?"; checkBook turns such titles away beforehand.
    for (char32_t c : decodeUtf8(utf8).value_or(U"?")) {
        char16_t units[2] = {static_cast<char16_t>(c), 0};
        int count = 1;
        if (c > 0xFFFF) {
            // Characters above U+FFFF take a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            c -= 0x10000;
            units[0] = static_cast<char16_t>(0xD800 + (c >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            count = 2;
        }
        for (int k = 0; k < count; ++k) {
            // Four digits per unit, highest first, make the big-endian order: "A" becomes
            // <FEFF0041>. The hexadecimal form also spares escaping parentheses and backslashes.
            for (int shift = 12; shift >= 0; shift -= 4) {
                hex += kHex[(units[k] >> shift) & 0xF];
            }
        }
    }
    return hex + ">";
}

// Points to the page object, not its content stream. The null leaves the viewer's zoom as it is.
std::string destinationArray(const BookNumbers& numbers, const PdfPlace& place) {
    return "[" + pdfReference(numbers.pageObjects[place.page]) + " /XYZ 0 " + pdfNumber(place.top) +
           " null]";
}

// Names are written bare after a slash, so a blank or delimiter would end one early and a "#"
// would start an escape.
bool isUsableName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F ||
            std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Stops at the first problem and sets `error` only then. An empty outline, like a book without
// links or destinations, passes.
bool checkBook(const PdfBook& book, std::string& error) {
    const auto onPage = [&](const PdfPlace& place) { return place.page < book.pages.size(); };
    if (book.pages.empty()) {
        error = "The document has no page.";
        return false;
    }
    if (!decodeUtf8(book.title)) {
        error = "The title is not UTF-8.";
        return false;
    }
    std::set<std::string> names;
    for (const PdfNamedDestination& destination : book.destinations) {
        // The names become keys of one dictionary, so each may occur once; insert reports a repeat
        // through its second member.
        if (!isUsableName(destination.name) || !names.insert(destination.name).second) {
            error = "Unusable or repeated destination name: " + destination.name;
            return false;
        }
        if (!onPage(destination.place)) {
            error = "Destination " + destination.name + " lies beyond the last page.";
            return false;
        }
    }
    // Starting at -1 forces the first entry to level 0. Levels may fall by any amount but rise by
    // one at most: 0, 1, 2, 0 passes and 0, 2 does not.
    int level = -1;
    for (const PdfOutlineEntry& entry : book.outline) {
        if (entry.level < 0 || entry.level > level + 1 || !onPage(entry.place) ||
            !decodeUtf8(entry.title)) {
            error = "Outline entry out of order or beyond the last page: " + entry.title;
            return false;
        }
        level = entry.level;
    }
    for (const PdfPageLink& link : book.links) {
        // Both pages are used as indices later: the link's own in BookNumbers, the target's in
        // destinationArray.
        if (link.page >= book.pages.size() || !onPage(link.target)) {
            error = "A link lies on or leads to a page the document does not have.";
            return false;
        }
    }
    return true;
}

// Parent, neighbours, children and the number of descendants of every outline entry.
struct OutlineTree {
    // Marks a missing relative; as a parent it means that the entry is at the top level.
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    explicit OutlineTree(const std::vector<PdfOutlineEntry>& entries)
        : parent(entries.size(), none), previous(entries.size(), none), next(entries.size(), none),
          first(entries.size(), none), last(entries.size(), none), descendants(entries.size(), 0) {
        std::vector<std::size_t> open; // the chain of entries the next one may belong to
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Dropping entries of the same or a deeper level leaves the parent on top. For levels
            // 0, 1, 1, 0 the third entry drops the second and falls under the first, and the
            // fourth empties the chain.
            while (!open.empty() && entries[open.back()].level >= entries[i].level) {
                open.pop_back();
            }
            const std::size_t up = open.empty() ? none : open.back();
            parent[i] = up;
            // Top-level entries use the root's pair of ends and others their parent's, so the
            // linking below serves both. These are references: the assignments change the tree.
            std::size_t& siblingsLast = up == none ? rootLast : last[up];
            std::size_t& siblingsFirst = up == none ? rootFirst : first[up];
            if (siblingsLast == none) {
                siblingsFirst = i;
            } else {
                next[siblingsLast] = i;
                previous[i] = siblingsLast;
            }
            siblingsLast = i;
            // Counts the entry for every ancestor, not just its parent: levels 0, 1, 2 give 2, 1
            // and 0 descendants.
            for (std::size_t a = up; a != none; a = parent[a]) {
                ++descendants[a];
            }
            open.push_back(i);
        }
    }
    std::vector<std::size_t> parent, previous, next, first, last, descendants;
    std::size_t rootFirst = none, rootLast = none;
};

// Relatives that do not exist get no key at all. A negative /Count means closed, and its size is
// the number of descendants.
std::string outlineEntryBody(const PdfBook& book, const BookNumbers& numbers,
                             const OutlineTree& tree, std::size_t i) {
    const auto reference = [&](std::size_t entry) {
        return pdfReference(numbers.outlineEntry(entry));
    };
    std::string body = "<< /Title " + pdfTextString(book.outline[i].title) + " /Parent " +
                       (tree.parent[i] == OutlineTree::none ? pdfReference(BookNumbers::outlineRoot)
                                                            : reference(tree.parent[i]));
    if (tree.previous[i] != OutlineTree::none) {
        body += " /Prev " + reference(tree.previous[i]);
    }
    if (tree.next[i] != OutlineTree::none) {
        body += " /Next " + reference(tree.next[i]);
    }
    if (tree.first[i] != OutlineTree::none) {
        // Chapters open with their sections hidden.
        body += " /First " + reference(tree.first[i]) + " /Last " + reference(tree.last[i]) +
                " /Count -" + std::to_string(tree.descendants[i]);
    }
    return body + " /Dest " + destinationArray(numbers, book.outline[i].place) + " >>";
}

void writeOutline(PdfObjectWriter& writer, const PdfBook& book, const BookNumbers& numbers) {
    const OutlineTree tree(book.outline);
    std::string root = "<< /Type /Outlines";
    if (tree.rootFirst != OutlineTree::none) {
        std::size_t top = 0;
        // Only top-level entries count, since the others start hidden: levels 0, 1, 1, 0 give 2
        // here and -2 on the first entry.
        for (std::size_t i = tree.rootFirst; i != OutlineTree::none; i = tree.next[i]) {
            ++top;
        }
        root += " /First " + pdfReference(numbers.outlineEntry(tree.rootFirst)) + " /Last " +
                pdfReference(numbers.outlineEntry(tree.rootLast)) + " /Count " +
                std::to_string(top);
    }
    // Written even for an empty outline, because the catalog refers to it and its number is
    // already taken.
    writer.add(root + " >>");
    for (std::size_t i = 0; i < book.outline.size(); ++i) {
        writer.add(outlineEntryBody(book, numbers, tree, i));
    }
}

std::string fontResources() {
    std::string fonts = "<< ";
    // Numbers follow the order of kPdfStandardFonts, the same order in which writeBookObjects adds
    // the font objects.
    std::size_t number = BookNumbers::firstFont;
    for (const PdfStandardFont font : kPdfStandardFonts) {
        fonts += std::string(pdfFontResourceName(font)) + " " + pdfReference(number++) + " ";
    }
    return fonts + ">>";
}

void writePages(PdfObjectWriter& writer, const PdfBook& book, const BookNumbers& numbers) {
    const std::string resources = "/Resources << /Font " + fontResources() + " >>";
    for (std::size_t page = 0; page < book.pages.size(); ++page) {
        // Content, page object, then links: changing this order would make the references from
        // BookNumbers point to the wrong objects.
        writer.addStream({book.pages[page]});
        std::string body = "<< /Type /Page /Parent " + pdfReference(BookNumbers::pageTree) +
                           " /MediaBox [0 0 595 842] " + resources + " /Contents " +
                           pdfReference(numbers.contents[page]);
        const std::vector<std::size_t>& links = numbers.linksOnPage[page];
        if (!links.empty()) {
            body += " /Annots [";
            for (std::size_t k = 0; k < links.size(); ++k) {
                body += pdfReference(numbers.link(page, k)) + " ";
            }
            body += "]";
        }
        writer.add(body + " >>");
        // The k-th link written here is the one that numbers.link(page, k) named in /Annots above.
        for (const std::size_t index : links) {
            const PdfPageLink& link = book.links[index];
            writer.add("<< /Type /Annot /Subtype /Link /Rect [" + pdfNumber(link.left) + " " +
                       pdfNumber(link.bottom) + " " + pdfNumber(link.right) + " " +
                       pdfNumber(link.top) + "] /Border [0 0 0] /Dest " +
                       destinationArray(numbers, link.target) + " >>");
        }
    }
}

// Needs a writer that has no objects yet, so that the catalog becomes number 1. The catalog
// already names the destinations and the outline, which are added further down.
bool writeBookObjects(PdfObjectWriter& writer, const PdfBook& book) {
    const BookNumbers numbers(book);
    writer.add("<< /Type /Catalog /Pages " + pdfReference(BookNumbers::pageTree) + " /Dests " +
               pdfReference(BookNumbers::destinations) + " /Outlines " +
               pdfReference(BookNumbers::outlineRoot) + " /PageMode /UseOutlines >>");
    std::string kids;
    // The order of the kids is the order of the pages in the document.
    for (const std::size_t page : numbers.pageObjects) {
        kids += pdfReference(page) + " ";
    }
    writer.add("<< /Type /Pages /Count " + std::to_string(book.pages.size()) + " /Kids [" + kids +
               "] >>");
    writer.add("<< /Title " + pdfTextString(book.title) + " /Producer (Orvalendrix EZU) >>");
    for (const PdfStandardFont font : kPdfStandardFonts) {
        std::string body =
            "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(pdfFontBaseName(font));
        // Symbol keeps its built-in encoding; its glyphs are not those of WinAnsi.
        if (font != PdfStandardFont::Symbol) {
            body += " /Encoding /WinAnsiEncoding";
        }
        writer.add(body + " >>");
    }
    std::string destinations = "<<";
    // Names go in unescaped, which relies on isUsableName.
    for (const PdfNamedDestination& destination : book.destinations) {
        destinations +=
            " /" + destination.name + " " + destinationArray(numbers, destination.place);
    }
    writer.add(destinations + " >>");
    writeOutline(writer, book, numbers);
    writePages(writer, book, numbers);
    // No other object refers to the info dictionary, so its reference is passed to finish.
    return writer.finish("/Info " + pdfReference(BookNumbers::info));
}

} // namespace

bool writePdfBook(const PdfBook& book, const std::string& path, std::string& error) {
    // Comes before the replacement starts, so a rejected book leaves a file already at `path`
    // untouched.
    if (!checkBook(book, error)) {
        return false;
    }
    return replaceFileWith(
        path,
        [&](ReplacementFile& out) {
            PdfObjectWriter writer(out);
            return writeBookObjects(writer, book);
        },
        error);
}
