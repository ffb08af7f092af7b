#pragma once

// Sets the guide's blocks into pages: headings with their numbers, paragraphs, list items,
// notes, code and tables.

#include "docs/guide_pdf/markdown_blocks.h"
#include "docs/guide_pdf/page_flow.h"

#include <string>

struct GuideHeading {
    int level = 1;      // 1 chapter, 2 section, 3 subsection
    std::string number; // "3", "3.2"; empty for subsections and unnumbered headings
    std::string title;  // inline markup
    PdfPlace place;     // where it was set
};

class GuideTypesetter {
public:
    GuideTypesetter(PageFlow& flow, LinkResolver links) : flow_(flow), links_(std::move(links)) {}

    // A chapter heading starts a page whose running title it becomes.
    bool setHeading(GuideHeading& heading, std::string& error);
    // Any block but a heading.
    bool setBlock(const MarkdownBlock& block, std::string& error);

private:
    bool setParagraph(const std::string& text, double size, double indent, double after,
                      std::string& error);
    bool setListItem(const MarkdownBlock& block, std::string& error);
    bool setNote(const MarkdownBlock& block, std::string& error);
    bool setCode(const MarkdownBlock& block, std::string& error);
    // Lines on a shaded box, split across pages where they do not fit.
    struct LineBox {
        double size;
        double leading;
        double indent;
        double padding;
        double leastLines; // kept together before a page break
        PageColour background;
        bool accentBar;
    };
    void setBoxedLines(const std::vector<TextLine>& lines, const LineBox& box);
    bool setTable(const MarkdownBlock& block, std::string& error);
    bool words(const std::string& text, PdfStandardFont font, std::vector<TextWord>& out,
               std::string& error) const;
    void spaceBefore(double amount);

    PageFlow& flow_;
    LinkResolver links_;
    bool inList_ = false; // the last block was a list item
};

// The text of inline markup without its markers, as the outline and running titles show it.
std::string plainInlineText(const std::string& text);
