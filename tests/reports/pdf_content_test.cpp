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
        {"caf\xC3\xA9", "caf??"},
        {std::string("nul\0del\x7F", 8), "nuldel"},
        {"~ !", "~ !"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(pdfEscapeText(c.text), c.escaped) << c.text;
    }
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
