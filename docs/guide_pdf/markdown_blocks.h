#pragma once

// The plain subset of Markdown the user guide is written in, read into blocks: headings (with
// an optional "{#name}" at the end), paragraphs, bulleted and numbered list items, fenced code,
// pipe tables and notes ("> ").

#include <string>
#include <string_view>
#include <vector>

struct MarkdownBlock {
    enum class Kind { Heading, Paragraph, ListItem, Code, Table, Note };

    Kind kind = Kind::Paragraph;
    int level = 0;                  // heading: 1 to 3; list item: nesting depth 0 or 1
    int number = 0;                 // numbered list item: its number; 0 for a bullet
    std::string text;               // inline text of a heading, paragraph, list item or note
    std::string name;               // heading: the name given with "{#name}", else empty
    std::vector<std::string> lines; // code
    std::vector<std::vector<std::string>> rows; // table: the header row first, cells unescaped
    int line = 0;                               // source line the block starts on, from 1

    bool operator==(const MarkdownBlock&) const = default;
};

// The blocks of the text in order; false with "line N: reason" in `error` when the text leaves
// the subset (an unclosed fence, a table without its separator row or with rows of another
// width, a tab character).
bool parseMarkdownBlocks(std::string_view text, std::vector<MarkdownBlock>& blocks,
                         std::string& error);
