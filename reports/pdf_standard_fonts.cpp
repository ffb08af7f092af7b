/*
 * Chooses a font code for a Unicode character and gives the width and PDF names of the standard
 * fonts, all from constant tables. pdfGlyphFor prefers a WinAnsi code and falls back to the Symbol
 * font; its result tells which of the two the code belongs to. That choice must be carried along
 * to pdfGlyphWidth and to the font selected on the page, because the same byte means different
 * characters in the two encodings.
 */
#include "reports/pdf_standard_fonts.h"

#include <array>

namespace {

// Advance widths of the WinAnsi codes 32 to 255 in 1/1000 of the font size, from the fonts'
// published metrics (Helvetica-Oblique has Helvetica's widths; Courier is fixed at 600).
constexpr std::array<short, 224> kHelveticaWidths = {
    278,  278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584,  278, 333,  278,  278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 278, 278, 584, 584,  584, 556,  1015, 667,  667, 722,
    722,  667, 611, 778, 722,  278, 500, 667, 556, 833, 722, 778,  667, 778,  722,  667,  611, 722,
    667,  944, 667, 667, 611,  278, 278, 278, 469, 556, 333, 556,  556, 500,  556,  556,  278, 556,
    556,  222, 222, 500, 222,  833, 556, 556, 556, 556, 333, 500,  278, 556,  500,  722,  500, 500,
    500,  334, 260, 334, 584,  350, 556, 350, 222, 556, 333, 1000, 556, 556,  333,  1000, 667, 333,
    1000, 350, 611, 350, 350,  222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500,  333,  944, 350,
    500,  667, 278, 333, 556,  556, 556, 556, 260, 556, 333, 737,  370, 556,  584,  333,  737, 333,
    400,  584, 333, 333, 333,  578, 537, 278, 333, 333, 365, 556,  834, 834,  834,  611,  667, 667,
    667,  667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722,  722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556,  556,  556, 556,
    889,  500, 556, 556, 556,  556, 278, 278, 278, 278, 556, 556,  556, 556,  556,  556,  556, 584,
    611,  556, 556, 556, 556,  500, 556, 500,
};

// Laid out like the table above: the entry for a code is at code - 32. "A" is code 65, so index
// 33, and is 722 wide here against 667 in the regular face. Both tables must keep all 224 entries
// in code order, since one missing number would shift every width after it.
constexpr std::array<short, 224> kHelveticaBoldWidths = {
    278,  333, 474, 556, 556,  889, 722, 238, 333, 333, 389, 584,  278, 333,  278, 278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 333, 333, 584, 584,  584, 611,  975, 722,  722, 722,
    722,  667, 611, 778, 722,  278, 556, 722, 611, 833, 722, 778,  667, 778,  722, 667,  611, 722,
    667,  944, 667, 667, 611,  333, 278, 333, 584, 556, 333, 556,  611, 556,  611, 556,  333, 611,
    611,  278, 278, 556, 278,  889, 611, 611, 611, 611, 389, 556,  333, 611,  556, 778,  556, 556,
    500,  389, 280, 389, 584,  350, 556, 350, 278, 556, 500, 1000, 556, 556,  333, 1000, 667, 333,
    1000, 350, 611, 350, 350,  278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556, 333,  944, 350,
    500,  667, 278, 333, 556,  556, 556, 556, 280, 556, 333, 737,  370, 556,  584, 333,  737, 333,
    400,  584, 333, 333, 333,  611, 556, 278, 333, 333, 365, 556,  834, 834,  834, 611,  722, 722,
    722,  722, 722, 722, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722, 722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556, 556,  556, 556,
    889,  556, 556, 556, 556,  556, 278, 278, 278, 278, 611, 611,  611, 611,  611, 611,  611, 584,
    611,  611, 611, 611, 611,  556, 611, 556,
};

// Ties a Unicode character to its byte in the Symbol font's own encoding and to its advance width
// in 1/1000 of the font size. pdfGlyphFor searches by character and pdfGlyphWidth by code, so a
// new entry serves both and needs a code that no other entry uses.
struct SymbolGlyph {
    char32_t character;
    unsigned char code;
    short width;
};

// The few characters of the program's texts that WinAnsi lacks, drawn from the Symbol font.
constexpr std::array<SymbolGlyph, 10> kSymbolGlyphs = {{
    {U'\u2192', 0xAE, 987},  // rightwards arrow
    {U'\u2190', 0xAC, 987},  // leftwards arrow
    {U'\u2194', 0xAB, 1042}, // left right arrow
    {U'\u03B7', 0x68, 603},  // eta
    {U'\u0394', 0x44, 612},  // Delta
    {U'\u2264', 0xA3, 549},  // less-than or equal
    {U'\u2265', 0xB3, 549},  // greater-than or equal
    {U'\u2248', 0xBB, 549},  // almost equal
    {U'\u2212', 0x2D, 549},  // minus
    {U'\u221E', 0xA5, 713},  // infinity
}};

// Windows-1252 codes 128 to 159 as Unicode; 0 where the code is unused.
constexpr std::array<char32_t, 32> kWinAnsiHighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

// Tries three sources in turn: codes equal to the Unicode value, the Windows-1252 block from 0x80
// to 0x9F, then the Symbol glyphs. The flag in the result is true only for Symbol. A character
// found in none of them gives no glyph, and the caller has to decide what to show instead.
std::optional<PdfGlyph> pdfGlyphFor(char32_t character) {
    // Printable ASCII and 0xA0 to 0xFF have the same number in Unicode and WinAnsi. The control
    // characters between them are left out, because WinAnsi uses those byte values for other
    // characters.
    if ((character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF)) {
        return PdfGlyph{false, static_cast<unsigned char>(character)};
    }
    for (std::size_t i = 0; i < kWinAnsiHighCodes.size(); ++i) {
        // The position in the table gives the code: the en dash U+2013 is at index 22, so it
        // becomes 0x80 + 22 = 0x96. The test against 0 keeps character 0 from matching an unused
        // slot.
        if (kWinAnsiHighCodes[i] != 0 && kWinAnsiHighCodes[i] == character) {
            return PdfGlyph{false, static_cast<unsigned char>(0x80 + i)};
        }
    }
    for (const SymbolGlyph& glyph : kSymbolGlyphs) {
        if (glyph.character == character) {
            return PdfGlyph{true, glyph.code};
        }
    }
    return std::nullopt;
}

// The width is a fraction of the font size, so the caller multiplies by the size: "A" in Helvetica
// gives 0.667, or 8.004 pt at 12 pt. The code must already be in the encoding of the given font,
// as pdfGlyphFor returns it.
double pdfGlyphWidth(PdfStandardFont font, unsigned char code) {
    if (font == PdfStandardFont::Symbol) {
        for (const SymbolGlyph& glyph : kSymbolGlyphs) {
            if (glyph.code == code) {
                return glyph.width / 1000.0;
            }
        }
        // A Symbol code outside the small table has no recorded width and counts as half the font
        // size.
        return 0.5;
    }
    // Decided before the control code test, so in Courier even a code below 32 is 0.6 wide.
    if (font == PdfStandardFont::Courier) {
        return 0.6;
    }
    // The tables begin at the blank; without this return, code - 32 would be negative. The largest
    // code, 255, reaches the last index, 223.
    if (code < 32) {
        return 0.0;
    }
    const std::array<short, 224>& widths =
        font == PdfStandardFont::HelveticaBold ? kHelveticaBoldWidths : kHelveticaWidths;
    return widths[code - 32] / 1000.0;
}

// The name that a Tf operator selects a font by. It works only on a page whose resources declare
// it; the pages of writePdfDocument declare /F1 alone.
const char* pdfFontResourceName(PdfStandardFont font) {
    switch (font) {
    case PdfStandardFont::Helvetica:
        return "/F1";
    case PdfStandardFont::HelveticaBold:
        return "/F2";
    case PdfStandardFont::HelveticaOblique:
        return "/F3";
    case PdfStandardFont::Courier:
        return "/F4";
    case PdfStandardFont::Symbol:
        // Symbol leaves the switch for the final return, which also gives a value outside the
        // enumeration a result.
        break;
    }
    return "/F5";
}

// The /BaseFont value for a font object. Its cases must stay in step with pdfFontResourceName, so
// that a resource name and the font declared under it match.
const char* pdfFontBaseName(PdfStandardFont font) {
    switch (font) {
    case PdfStandardFont::Helvetica:
        return "Helvetica";
    case PdfStandardFont::HelveticaBold:
        return "Helvetica-Bold";
    case PdfStandardFont::HelveticaOblique:
        return "Helvetica-Oblique";
    case PdfStandardFont::Courier:
        return "Courier";
    case PdfStandardFont::Symbol:
        break;
    }
    return "Symbol";
}
