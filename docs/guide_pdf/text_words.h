#pragma once

// Inline text as words of glyph runs in the standard fonts, measured for line breaking.

#include "docs/guide_pdf/inline_text.h"
#include "reports/pdf_standard_fonts.h"

#include <functional>
#include <string>
#include <vector>

// Glyph codes of one font; code spans are set a little smaller than the text around them.
struct TextRun {
    PdfStandardFont font = PdfStandardFont::Helvetica;
    double scale = 1.0; // of the line's font size
    std::string codes;  // in the font's encoding
    double width = 0.0; // at font size 1, scale included
    int link = -1;      // the link the run belongs to; -1 for none
    bool code = false;  // from a code span
};

struct TextWord {
    std::vector<TextRun> runs;
    double width = 0.0; // at font size 1
};

using TextLine = std::vector<TextWord>;

// The link number of a target, or -1 with the reason in `error` when the target is unknown.
using LinkResolver = std::function<int(const std::string& target, std::string& error)>;

// The words of the spans (split at blanks) set in `base` (bold, italic and code spans change
// the font). False with the reason in `error` for a character no standard font shows or an
// unknown link target.
bool makeTextWords(const std::vector<InlineSpan>& spans, PdfStandardFont base,
                   const LinkResolver& links, std::vector<TextWord>& words, std::string& error);

// Plain UTF-8 text (no markup) as words in one font.
bool makePlainWords(const std::string& text, PdfStandardFont font, std::vector<TextWord>& words,
                    std::string& error);

// Lines of at most `width` pt at `size`; a word wider than a line is split between glyphs.
std::vector<TextLine> breakTextLines(const std::vector<TextWord>& words, double width, double size);

// The width in pt of a line at `size`, the blanks between its words included.
double textLineWidth(const TextLine& line, double size);

// The width of the blank between two words, as a fraction of the font size.
inline constexpr double kWordSpace = 0.278;
