#include "reports/pdf_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct EscapeCase {
    std::string text;
    std::string escaped;
};

TEST(PdfContentTest, EscapesTextForLiteralStrings) {
    const EscapeCase cases[] = {
        {"a(b)c\\d", "a\\(b\\)c\\\\d"},
        {"tab\there", "tab here"},
        {"line\r\nbreak", "linebreak"},
        {"caf\xC3\xA9", "caf\xE9"},
        {std::string("nul\0del\x7F", 8), "nuldel"},
        {"~ !", "~ !"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(pdfEscapeText(c.text), c.escaped) << c.text;
    }
}

// Texts are UTF-8; the page shows them in WinAnsiEncoding: ASCII as it is, the characters the
// encoding holds as their byte, one "?" per character it lacks and per malformed sequence.
TEST(PdfContentTest, EscapesUtf8IntoWinAnsiEncoding) {
    const EscapeCase cases[] = {
        {"M\xC3\xBCller's", "M\xFCller's"},
        {"Stra\xC3\x9F"
         "e \xC3\xA9\xC3\xB1 \xC3\x85",
         "Stra\xDF"
         "e \xE9\xF1 \xC5"},
        {"5 \xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\x99", "5 \x80 \x96 \x97 \x92"},
        {"\xC5\x92\xC5\xA0\xC5\xB8", "\x8C\x8A\x9F"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},  // two characters it lacks
        {"x\xF0\x9F\x98\x80y", "x?y"},       // one of four bytes
        {"P\xFF", "P?"},                     // not UTF-8
        {"\xC3", "?"},                       // cut short
        {"\xC3(", "?\\("},                   // cut short before a parenthesis
        {"\xC0\xAF \xED\xA0\x80", "?? ???"}, // overlong, surrogate: no beginnings
        {"\xE2\x82 \xF0\x9F\x98", "? ?"},    // beginnings cut short: one each
        {"\xC2\x80", "?"},                   // a control character beyond ASCII
        {"`grave`", "`grave`"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(pdfEscapeText(c.text), c.escaped) << c.text;
    }
    EXPECT_FALSE(
        needsWinAnsiEncoding("BT /F1 7.300 Tf 36.000 700.000 Td (plain \\(text\\)) Tj ET\n"));
    EXPECT_TRUE(needsWinAnsiEncoding("(it's)"));
    EXPECT_TRUE(needsWinAnsiEncoding("(`)"));
    EXPECT_TRUE(needsWinAnsiEncoding("(\xE9)"));
    // Anywhere in a long piece, and only those bytes: their neighbours in the code table pass.
    const std::string plain(41, 'a');
    EXPECT_FALSE(needsWinAnsiEncoding(plain));
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const char c : {'\'', '`', '\x80', '\xFF'}) {
            std::string piece = plain;
            piece[at] = c;
            EXPECT_TRUE(needsWinAnsiEncoding(piece)) << at << ' ' << int(c);
        }
        for (const char c : {'&', '(', '_', 'a', '\x7F', '\x00'}) {
            std::string piece = plain;
            piece[at] = c;
            EXPECT_FALSE(needsWinAnsiEncoding(piece)) << at << ' ' << int(c);
        }
    }
}

// A piece cut at a byte count ends before the character it would split.
TEST(PdfContentTest, PiecesEndBetweenCharacters) {
    const std::string text = "ab\xC3\xBC"
                             "cd\xE2\x82\xAC"
                             "e\xFF\xBF";
    EXPECT_EQ(utf8PieceEnd(text, 0, 3), 2u);   // inside the two bytes of the u umlaut
    EXPECT_EQ(utf8PieceEnd(text, 0, 4), 4u);   // after it
    EXPECT_EQ(utf8PieceEnd(text, 0, 8), 6u);   // inside the euro sign
    EXPECT_EQ(utf8PieceEnd(text, 6, 8), 8u);   // it starts the piece: cut where asked
    EXPECT_EQ(utf8PieceEnd(text, 0, 11), 11u); // a stray continuation byte stands alone
    EXPECT_EQ(utf8PieceEnd(text, 0, 40), 40u);
}

// Fonts with their own encoding keep every byte: WinAnsi "e acute" is 0xE9, Symbol's arrow 0xAE.
TEST(PdfContentTest, EncodedTextKeepsEveryByte) {
    const EscapeCase cases[] = {
        {"caf\xE9", "caf\\351"},
        {"(\xAE)\\", "\\(\\256\\)\\\\"},
        {std::string("a\0\n", 3), "a\\000\\012"},
        {"plain ~", "plain ~"},
    };
    for (const EscapeCase& c : cases) {
        PdfPage page = "x";
        appendPdfEncodedText(page, c.text);
        EXPECT_EQ(page, "x" + c.escaped) << c.text;
    }
}

TEST(PdfContentTest, NumbersHaveThreeDecimals) {
    EXPECT_EQ(pdfNumber(36), "36.000");
    EXPECT_EQ(pdfNumber(-0.5), "-0.500");
    EXPECT_EQ(pdfNumber(2.0 / 3.0), "0.667");
    const std::string huge = pdfNumber(1e300);
    EXPECT_EQ(huge.size(), 301u + 4u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.substr(301), ".000");
    EXPECT_EQ(pdfNumber(std::nan("")), "N/A");
    EXPECT_EQ(pdfNumber(std::numeric_limits<double>::infinity()), "N/A");
    EXPECT_EQ(pdfNumber(-std::numeric_limits<double>::infinity()), "N/A");
}

TEST(PdfContentTest, ShowTextAppendsOneOperatorLine) {
    PdfPage page = "0 0 0 rg\n";
    pdfShowText(page, 36, 809, 13, "X");
    pdfShowText(page, 42.5, -1, 9, "(a)");
    EXPECT_EQ(page, "0 0 0 rg\n"
                    "BT /F1 13.000 Tf 36.000 809.000 Td (X) Tj ET\n"
                    "BT /F1 9.000 Tf 42.500 -1.000 Td (\\(a\\)) Tj ET\n");
}

TEST(PdfContentTest, ShowTextWithAPositionThatIsNotFiniteAppendsNothing) {
    PdfPage page;
    const double nan = std::nan("");
    pdfShowText(page, nan, 10, 9, "x");
    pdfShowText(page, 10, std::numeric_limits<double>::infinity(), 9, "x");
    pdfShowText(page, 10, 10, nan, "x");
    EXPECT_EQ(page, "");
}

} // namespace
