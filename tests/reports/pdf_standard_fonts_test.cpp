/*
 * Checks the lookup tables for the standard PDF fonts: pdfGlyphFor picks a code and the font
 * family it belongs to for a Unicode character, or nothing when neither has it, and pdfGlyphWidth
 * gives the advance of such a code.
 */
#include "reports/pdf_standard_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct GlyphCase {
    char32_t character;
    // Tells which encoding the code belongs to, as the same number means different characters:
    // 0xB3 is the greater-or-equal sign in Symbol but a superscript three in WinAnsi.
    bool symbol;
    unsigned char code;
};

TEST(PdfStandardFontsTest, CharactersMapToWinAnsiOrSymbolCodes) {
    const GlyphCase cases[] = {
        {U'A', false, 'A'},       {U'~', false, '~'},       {U'\u00E9', false, 0xE9},
        {U'\u00D7', false, 0xD7}, {U'\u20AC', false, 0x80}, {U'\u2013', false, 0x96},
        {U'\u2014', false, 0x97}, {U'\u2022', false, 0x95}, {U'\u2192', true, 0xAE},
        {U'\u03B7', true, 0x68},  {U'\u2264', true, 0xA3},  {U'\u2265', true, 0xB3},
    };
    for (const GlyphCase& c : cases) {
        const std::optional<PdfGlyph> glyph = pdfGlyphFor(c.character);
        ASSERT_TRUE(glyph) << static_cast<unsigned>(c.character);
        EXPECT_EQ(glyph->symbol, c.symbol) << static_cast<unsigned>(c.character);
        EXPECT_EQ(glyph->code, c.code) << static_cast<unsigned>(c.character);
    }
    // Control characters, the unused WinAnsi codes and scripts no standard font has.
    for (const char32_t c : {U'\t', U'\x7F', U'\x81', U'\u4E2D', U'\U0001F600'}) {
        EXPECT_FALSE(pdfGlyphFor(c)) << static_cast<unsigned>(c);
    }
}

TEST(PdfStandardFontsTest, WidthsAreThoseOfTheFontsMetrics) {
    // Widths are fractions of the font size: 0.667 makes an "A" at 12 pt 8.004 pt wide. Codes are
    // those pdfGlyphFor returns, such as 0xAE for the arrow in Symbol.
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::Helvetica, 'A'), 0.667);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::Helvetica, ' '), 0.278);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::Helvetica, 'i'), 0.222);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::HelveticaOblique, 'i'), 0.222);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::HelveticaBold, 'A'), 0.722);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::HelveticaBold, 0x97), 1.0); // em dash
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::Courier, 'W'), 0.6);
    EXPECT_DOUBLE_EQ(pdfGlyphWidth(PdfStandardFont::Symbol, 0xAE), 0.987);
    EXPECT_STREQ(pdfFontResourceName(PdfStandardFont::Courier), "/F4");
    EXPECT_STREQ(pdfFontBaseName(PdfStandardFont::HelveticaBold), "Helvetica-Bold");
}

} // namespace
