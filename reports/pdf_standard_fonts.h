#pragma once

// The standard PDF fonts that documents beyond the reports use, their resource names, the
// encoding of their text and the widths of their glyphs.

#include <optional>

// Every text font is WinAnsi-encoded; Symbol keeps its own encoding.
enum class PdfStandardFont { Helvetica, HelveticaBold, HelveticaOblique, Courier, Symbol };

inline constexpr PdfStandardFont kPdfStandardFonts[] = {
    PdfStandardFont::Helvetica, PdfStandardFont::HelveticaBold, PdfStandardFont::HelveticaOblique,
    PdfStandardFont::Courier, PdfStandardFont::Symbol};

// "/F1" to "/F5", in the order of kPdfStandardFonts.
const char* pdfFontResourceName(PdfStandardFont font);
// The font's /BaseFont name, e.g. "Helvetica-Bold".
const char* pdfFontBaseName(PdfStandardFont font);

// One character as a code of a text font (WinAnsi) or, with `symbol` set, of the Symbol font.
struct PdfGlyph {
    bool symbol = false;
    unsigned char code = 0;
};

// The glyph that shows a Unicode character; none when no standard font has it.
std::optional<PdfGlyph> pdfGlyphFor(char32_t character);

// The advance width of a code of the font, as a fraction of the font size.
double pdfGlyphWidth(PdfStandardFont font, unsigned char code);
