/*
 * Checks how styled spans become words with measured widths, and how those words are broken into
 * lines of a given width.
 */
#include "docs/guide_pdf/text_words.h"

#include <gtest/gtest.h>

namespace {

std::vector<TextWord> words(const std::vector<InlineSpan>& spans, const LinkResolver& links = {}) {
    std::vector<TextWord> out;
    std::string error;
    EXPECT_TRUE(makeTextWords(spans, PdfStandardFont::Helvetica, links, out, error)) << error;
    return out;
}

TEST(TextWordsTest, WordsCarryTheirFontsWidthsAndLinks) {
    // A resolver turns a target into a link number; -1 refuses the text, and the second argument
    // carries the reason.
    const LinkResolver links = [](const std::string& target, std::string&) {
        return target == "#here" ? 7 : -1;
    };
    // Only the blank after "A" separates words; a change of font, style or link does not.
    const std::vector<TextWord> result = words({{"A ", InlineStyle::Plain, ""},
                                                {"B", InlineStyle::Bold, ""},
                                                {"\xE2\x86\x92", InlineStyle::Plain, ""},
                                                {"x", InlineStyle::Plain, "#here"}},
                                               links);
    ASSERT_EQ(result.size(), 2u);
    // Word widths are for font size 1; the size comes in when lines are broken or measured.
    EXPECT_DOUBLE_EQ(result[0].width, 0.667);
    // "B", the arrow from the Symbol font and the linked "x" form one word.
    ASSERT_EQ(result[1].runs.size(), 3u);
    EXPECT_EQ(result[1].runs[0].font, PdfStandardFont::HelveticaBold);
    EXPECT_EQ(result[1].runs[1].font, PdfStandardFont::Symbol);
    EXPECT_EQ(result[1].runs[1].codes, "\xAE");
    EXPECT_EQ(result[1].runs[2].link, 7);
    // Bold B, arrow and x add up to 2.209, each measured in the font of its own run.
    EXPECT_DOUBLE_EQ(result[1].width, 0.722 + 0.987 + 0.5);
}

TEST(TextWordsTest, UnknownCharactersAndLinksAreRefused) {
    std::vector<TextWord> out;
    std::string error;
    EXPECT_FALSE(makeTextWords({{"\xE4\xB8\xAD", InlineStyle::Plain, ""}},
                               PdfStandardFont::Helvetica, {}, out, error));
    EXPECT_NE(error.find("U+4E2D"), std::string::npos) << error;
    const LinkResolver none = [](const std::string&, std::string& why) {
        why = "unknown";
        return -1;
    };
    EXPECT_FALSE(makeTextWords({{"x", InlineStyle::Plain, "#nowhere"}}, PdfStandardFont::Helvetica,
                               none, out, error));
    EXPECT_EQ(error, "unknown");
}

TEST(TextWordsTest, LinesFillUpToTheirWidthAndLongWordsAreSplit) {
    std::vector<TextWord> four;
    std::string error;
    ASSERT_TRUE(makePlainWords("aaaa aaaa aaaa aaaa", PdfStandardFont::Courier, four, error));
    // Each word is 2.4 wide at size 1, a blank 0.278: two words and a blank fit into 5.1.
    const std::vector<TextLine> lines = breakTextLines(four, 5.1 * 10.0, 10.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_DOUBLE_EQ(textLineWidth(lines[0], 10.0), (2.4 + 0.278 + 2.4) * 10.0);
    std::vector<TextWord> longWord;
    ASSERT_TRUE(makePlainWords("aaaaaaaaaa", PdfStandardFont::Courier, longWord, error));
    // A Courier letter is 0.6 wide: four take 2.4 and fit into 2.5, a fifth would need 3.0. Ten
    // letters split into 4, 4 and 2.
    const std::vector<TextLine> split = breakTextLines(longWord, 2.5 * 10.0, 10.0);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0][0].runs[0].codes, "aaaa");
    EXPECT_EQ(split[2][0].runs[0].codes, "aa");
}

} // namespace
