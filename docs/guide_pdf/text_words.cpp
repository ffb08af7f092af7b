/*
 * Turns styled spans into words of measured glyph runs and breaks those words into lines. Widths
 * are kept as shares of the font size, so words are measured once and can be set at different
 * sizes. Blanks are not stored: they only separate words, and the gap is added again whenever a
 * line is broken, measured or drawn. Characters become font codes here, and one that has no glyph
 * stops the work with an error.
 */
#include "docs/guide_pdf/text_words.h"

#include "reports/utf8_decoding.h"

namespace {

// Code is set slightly smaller than the text around it; the factor goes into the run's scale and
// its width alike.
constexpr double kCodeScale = 0.88;

PdfStandardFont fontFor(InlineStyle style, PdfStandardFont base) {
    switch (style) {
    case InlineStyle::Bold:
        return PdfStandardFont::HelveticaBold;
    case InlineStyle::Italic:
        // Italic inside a bold base, such as a bold heading, stays bold.
        return base == PdfStandardFont::HelveticaBold ? base : PdfStandardFont::HelveticaOblique;
    case InlineStyle::Code:
        return PdfStandardFont::Courier;
    case InlineStyle::Plain:
        break;
    }
    return base;
}

// The open word outlives a call to add(), so a change of style does not split it: "**b**," becomes
// one word with a bold run and a plain one, and no line can break before the comma.
class WordBuilder {
public:
    explicit WordBuilder(std::vector<TextWord>& words) : words_(words) {}

    // Appends the characters in the font; a blank ends the word.
    bool add(std::string_view utf8, PdfStandardFont font, bool code, int link, std::string& error) {
        const std::optional<std::u32string> characters = decodeUtf8(utf8);
        if (!characters) {
            error = "text is not UTF-8: " + std::string(utf8.substr(0, 60));
            return false;
        }
        for (const char32_t c : *characters) {
            if (c == U' ') {
                // Several blanks in a row act as one, and blanks at either end leave no empty
                // word. This holds in code spans too, which can therefore break across lines.
                open_ = false;
                continue;
            }
            const std::optional<PdfGlyph> glyph = pdfGlyphFor(c);
            if (!glyph) {
                error = "no standard font shows U+" + hex(c) +
                        " in: " + std::string(utf8.substr(0, 60));
                return false;
            }
            // The run's font can differ from the one asked for: a character found only as a symbol
            // glyph gets a Symbol run within the word.
            append(glyph->symbol ? PdfStandardFont::Symbol : font, code, link, glyph->code);
        }
        return true;
    }

private:
    void append(PdfStandardFont font, bool code, int link, unsigned char glyph) {
        if (!open_) {
            words_.emplace_back();
            open_ = true;
        }
        TextWord& word = words_.back();
        const double scale = code ? kCodeScale : 1.0;
        // A run has one font, link and code flag, since it is drawn with a single font and colour.
        // Scale needs no test because it follows from the code flag.
        if (word.runs.empty() || word.runs.back().font != font || word.runs.back().link != link ||
            word.runs.back().code != code) {
            word.runs.push_back({font, scale, {}, 0.0, link, code});
        }
        const double width = pdfGlyphWidth(font, glyph) * scale;
        word.runs.back().codes += static_cast<char>(glyph);
        word.runs.back().width += width;
        word.width += width;
    }

    static std::string hex(char32_t c) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string text;
        for (int shift = 16; shift >= 0; shift -= 4) {
            // Writes four digits, and a fifth only above FFFF: "2603", but "1F600".
            if (shift < 16 || (c >> 16) != 0) {
                text += kDigits[(c >> shift) & 0xF];
            }
        }
        return text;
    }

    std::vector<TextWord>& words_;
    bool open_ = false;
};

// Splits a word that is wider than a line into pieces that fit.
std::vector<TextWord> splitWord(const TextWord& word, double width) {
    std::vector<TextWord> pieces(1);
    for (const TextRun& run : word.runs) {
        for (const char glyph : run.codes) {
            const double glyphWidth =
                pdfGlyphWidth(run.font, static_cast<unsigned char>(glyph)) * run.scale;
            // A glyph wider than the whole line still goes into an empty piece, so no piece is
            // left without glyphs.
            if (pieces.back().width + glyphWidth > width && pieces.back().width > 0.0) {
                pieces.emplace_back();
            }
            TextWord& piece = pieces.back();
            if (piece.runs.empty() || piece.runs.back().font != run.font ||
                piece.runs.back().link != run.link || piece.runs.back().code != run.code) {
                piece.runs.push_back({run.font, run.scale, {}, 0.0, run.link, run.code});
            }
            piece.runs.back().codes += glyph;
            piece.runs.back().width += glyphWidth;
            piece.width += glyphWidth;
        }
    }
    return pieces;
}

} // namespace

bool makeTextWords(const std::vector<InlineSpan>& spans, PdfStandardFont base,
                   const LinkResolver& links, std::vector<TextWord>& words, std::string& error) {
    words.clear();
    WordBuilder builder(words);
    for (const InlineSpan& span : spans) {
        int link = -1;
        if (!span.link.empty()) {
            // Callers that cannot offer links pass an empty resolver, and a link in the text is
            // then an error.
            if (!links) {
                error = "no links are possible here: " + span.link;
                return false;
            }
            link = links(span.link, error);
            // Link numbers start at 0. No reason is added here, so the resolver must have put one
            // in `error`.
            if (link < 0) {
                return false;
            }
        }
        if (!builder.add(span.text, fontFor(span.style, base), span.style == InlineStyle::Code,
                         link, error)) {
            return false;
        }
    }
    return true;
}

bool makePlainWords(const std::string& text, PdfStandardFont font, std::vector<TextWord>& words,
                    std::string& error) {
    words.clear();
    // Markers such as "*" stay visible, as the text is not parsed for markup.
    return WordBuilder(words).add(text, font, false, -1, error);
}

std::vector<TextLine> breakTextLines(const std::vector<TextWord>& words, double width,
                                     double size) {
    std::vector<TextLine> lines;
    double used = 0.0;
    // Brings the line into the words' unit: 467 pt at size 10 is 46.7. The size must not be zero.
    const double unitWidth = width / size;
    for (const TextWord& word : words) {
        const std::vector<TextWord> pieces =
            word.width > unitWidth ? splitWord(word, unitWidth) : std::vector<TextWord>{word};
        for (const TextWord& piece : pieces) {
            // A later piece of a split word begins with the glyph that overflowed the piece
            // before, so it cannot fit beside it and no gap appears inside the word. No words give
            // no lines.
            if (lines.empty() || used + kWordSpace + piece.width > unitWidth) {
                lines.emplace_back();
                used = 0.0;
            } else {
                used += kWordSpace;
            }
            lines.back().push_back(piece);
            used += piece.width;
        }
    }
    return lines;
}

// Has to count gaps as breakTextLines() and PageFlow::drawLine() do, or text aligned by this width
// would be off. An empty line is 0 wide.
double textLineWidth(const TextLine& line, double size) {
    double width = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += line[i].width + (i > 0 ? kWordSpace : 0.0);
    }
    return width * size;
}
