/*
 * Feeds Markdown to the block parser and checks the blocks it returns, or the error with its line
 * number when the text is outside the supported subset.
 */
#include "docs/guide_pdf/markdown_blocks.h"

#include <gtest/gtest.h>

namespace {

using Kind = MarkdownBlock::Kind;

std::vector<MarkdownBlock> parsed(const std::string& text) {
    std::vector<MarkdownBlock> blocks;
    std::string error;
    EXPECT_TRUE(parseMarkdownBlocks(text, blocks, error)) << error;
    return blocks;
}

TEST(MarkdownBlocksTest, ReadsEveryBlockOfTheSubset) {
    // The heading ends in CR LF and the other lines in LF, so the CR must not end up in its text
    // or name. Some blocks follow each other without a blank line, as the table does after the
    // code fence.
    const std::vector<MarkdownBlock> blocks = parsed("# Getting Started {#chapter.18}\r\n"
                                                     "\n"
                                                     "A paragraph\n"
                                                     "on two lines.\n"
                                                     "\n"
                                                     "- a bullet\n"
                                                     "  continued\n"
                                                     "  - nested\n"
                                                     "12. numbered\n"
                                                     "\n"
                                                     "> a note\n"
                                                     "> goes on\n"
                                                     "\n"
                                                     "```\n"
                                                     "SIM|24|0.5|0|0.4\n"
                                                     "  kept blanks\n"
                                                     "```\n"
                                                     "| Field | Meaning |\n"
                                                     "|---|:---:|\n"
                                                     "| `a\\|b` | Pmax [kW] |\n"
                                                     "### Charging modes 0-5\n");
    // Two headings, a paragraph, three list items, a note, a code block and a table make 9; the
    // assertion is fatal because the indices below depend on it.
    ASSERT_EQ(blocks.size(), 9u);
    EXPECT_EQ(blocks[0].kind, Kind::Heading);
    EXPECT_EQ(blocks[0].level, 1);
    EXPECT_EQ(blocks[0].text, "Getting Started");
    EXPECT_EQ(blocks[0].name, "chapter.18");
    EXPECT_EQ(blocks[1].kind, Kind::Paragraph);
    EXPECT_EQ(blocks[1].text, "A paragraph on two lines.");
    // Lines count from 1 and a block reports its first one: heading 1, blank 2, paragraph 3.
    EXPECT_EQ(blocks[1].line, 3);
    EXPECT_EQ(blocks[2].kind, Kind::ListItem);
    EXPECT_EQ(blocks[2].text, "a bullet continued");
    EXPECT_EQ(blocks[2].level, 0);
    EXPECT_EQ(blocks[2].number, 0);
    // Two leading blanks before a dash nest the item one level; the same blanks before plain text
    // continue the item above.
    EXPECT_EQ(blocks[3].level, 1);
    EXPECT_EQ(blocks[4].number, 12);
    EXPECT_EQ(blocks[5].kind, Kind::Note);
    EXPECT_EQ(blocks[5].text, "a note goes on");
    EXPECT_EQ(blocks[6].kind, Kind::Code);
    // Inside the fence the bars do not start a table and leading blanks are kept.
    EXPECT_EQ(blocks[6].lines, (std::vector<std::string>{"SIM|24|0.5|0|0.4", "  kept blanks"}));
    EXPECT_EQ(blocks[7].kind, Kind::Table);
    // The separator row is dropped and the escaped bar becomes part of the cell. The backticks
    // stay, as inline markup is not read at this stage.
    EXPECT_EQ(blocks[7].rows, (std::vector<std::vector<std::string>>{{"Field", "Meaning"},
                                                                     {"`a|b`", "Pmax [kW]"}}));
    EXPECT_EQ(blocks[8].level, 3);
    EXPECT_TRUE(blocks[8].name.empty());
}

TEST(MarkdownBlocksTest, TextOutsideTheSubsetIsRefusedWithItsLine) {
    // The line named differs by mistake: the last line for an open fence, the first row for a
    // table without separator, the short row for uneven widths.
    const std::pair<const char*, const char*> cases[] = {
        {"text\n```\nnever closed\n", "line 3: code fence not closed"},
        {"| a | b |\n| c | d |\n", "line 1: table without its separator row"},
        {"| a | b |\n|---|---|\n| c |\n", "line 3: table rows of different widths"},
        {"para\n\tindented\n", "line 2: tab character (indent with blanks)"},
    };
    for (const auto& [text, reason] : cases) {
        std::vector<MarkdownBlock> blocks;
        std::string error;
        EXPECT_FALSE(parseMarkdownBlocks(text, blocks, error)) << text;
        EXPECT_EQ(error, reason) << text;
    }
}

} // namespace
