/*
 * Checks that the inline parser splits Markdown text into styled spans in reading order and
 * refuses markers left open.
 */
#include "docs/guide_pdf/inline_text.h"

#include <gtest/gtest.h>

namespace {

using Style = InlineStyle;

TEST(InlineTextTest, SplitsTextIntoStyledSpans) {
    std::vector<InlineSpan> spans;
    std::string error;
    ASSERT_TRUE(
        parseInlineText("Set **Pmax [kW]** to `95` in *HUB2*, see [Lines](lines.md#flow-policy) "
                        "and \\*.orx",
                        spans, error))
        << error;
    // The brackets of "[kW]" have no target after them and stay text, while the escaped star loses
    // its backslash and joins the plain span around it.
    const std::vector<InlineSpan> expected = {
        {"Set ", Style::Plain, ""},       {"Pmax [kW]", Style::Bold, ""},
        {" to ", Style::Plain, ""},       {"95", Style::Code, ""},
        {" in ", Style::Plain, ""},       {"HUB2", Style::Italic, ""},
        {", see ", Style::Plain, ""},     {"Lines", Style::Plain, "lines.md#flow-policy"},
        {" and *.orx", Style::Plain, ""},
    };
    EXPECT_EQ(spans, expected);
}

TEST(InlineTextTest, UnclosedMarkersAreRefused) {
    for (const char* text : {"`code", "**bold", "an *emphasis", "[link](target"}) {
        std::vector<InlineSpan> spans;
        std::string error;
        EXPECT_FALSE(parseInlineText(text, spans, error)) << text;
        // The message must quote the text, so that the place can be found in a guide.
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
}

} // namespace
