/*
 * Cuts the text into lines and turns them into blocks in a single pass. A line may open a block,
 * continue the latest one or end it, which the reader tracks with an open text block, a code flag
 * and a table flag. Code lines bypass the block rules, while table rows are collected first and
 * checked when the table ends. Lines are views into the caller's text, but blocks hold their own
 * copies. Reading stops at the first error, with the earlier blocks left in the output.
 */
#include "docs/guide_pdf/markdown_blocks.h"

#include <cctype>

namespace {

// Strips blanks at both ends, and at the end also the "\r" that lines of a CRLF file keep after
// splitting at "\n".
std::string_view trimmed(std::string_view line) {
    while (!line.empty() && line.front() == ' ') {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::size_t indentOf(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') {
        ++indent;
    }
    return indent;
}

// A final "\n" adds no empty line: "a\nb\n" gives two lines. The views stay valid only as long as
// the text does.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// "- text", "* text" or "12. text": the item's number (0 for a bullet) and its text.
bool listItemStart(std::string_view content, int& number, std::string_view& text) {
    // The blank after the marker is required, so a paragraph starting with "**bold**" is not taken
    // for a bullet.
    if (content.size() >= 2 && (content[0] == '-' || content[0] == '*') && content[1] == ' ') {
        number = 0;
        text = trimmed(content.substr(2));
        return true;
    }
    std::size_t digits = 0;
    while (digits < content.size() && std::isdigit(static_cast<unsigned char>(content[digits]))) {
        ++digits;
    }
    // At most three digits count as an item number, so a line starting with "2024. " stays text
    // and std::stoi cannot overflow.
    if (digits == 0 || digits > 3 || content.size() < digits + 2 || content[digits] != '.' ||
        content[digits + 1] != ' ') {
        return false;
    }
    number = std::stoi(std::string(content.substr(0, digits)));
    text = trimmed(content.substr(digits + 2));
    return true;
}

bool headingStart(std::string_view content, int& level, std::string_view& text) {
    level = 0;
    while (level < static_cast<int>(content.size()) && content[level] == '#') {
        ++level;
    }
    // "#" alone, "#5" and four or more "#" are no headings; such lines are read as ordinary text.
    if (level < 1 || level > 3 || content.size() <= static_cast<std::size_t>(level) ||
        content[level] != ' ') {
        return false;
    }
    text = trimmed(content.substr(level + 1));
    return true;
}

// The cells of "| a | b |", with "\|" read as "|".
std::vector<std::string> tableCells(std::string_view row) {
    row = trimmed(row);
    if (!row.empty() && row.front() == '|') {
        row.remove_prefix(1);
    }
    // A closing "|" is dropped unless a backslash makes it part of the last cell.
    if (!row.empty() && row.back() == '|' && (row.size() < 2 || row[row.size() - 2] != '\\')) {
        row.remove_suffix(1);
    }
    std::vector<std::string> cells(1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Only "\|" is resolved here. Other backslashes stay in the cell for the inline markup to
        // read.
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cells.back() += '|';
            ++i;
        } else if (row[i] == '|') {
            cells.emplace_back();
        } else {
            cells.back() += row[i];
        }
    }
    for (std::string& cell : cells) {
        cell = std::string(trimmed(cell));
    }
    return cells;
}

// Each cell must be made of "-" and ":" alone, with at least one of them. The colons are accepted,
// but no alignment is kept.
bool isSeparatorRow(const std::vector<std::string>& cells) {
    for (const std::string& cell : cells) {
        if (cell.empty() || cell.find_first_not_of("-:") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Separates "Title {#name}" into the title and the name.
void takeName(std::string& text, std::string& name) {
    const std::size_t open = text.rfind("{#");
    if (open == std::string::npos || text.back() != '}') {
        return;
    }
    // The 3 stands for "{#" and "}". In "Title {#name}" the brace is at 6 of 13 characters, so 13
    // - 6 - 3 = 4 characters are taken from position 8: "name".
    name = text.substr(open + 2, text.size() - open - 3);
    text = std::string(trimmed(std::string_view(text).substr(0, open)));
}

// At most one of inCode_ and inTable_ is set, and while either is, blocks_.back() is the block
// being filled. open_ is an index rather than a pointer because blocks_ reallocates as it grows.
class BlockReader {
public:
    BlockReader(std::vector<MarkdownBlock>& blocks, std::string& error)
        : blocks_(blocks), error_(error) {}

    bool read(const std::vector<std::string_view>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            const std::string_view line = lines[i];
            // Checked before anything else, so a tab inside fenced code is refused as well.
            if (line.find('\t') != std::string_view::npos) {
                return fail(number, "tab character (indent with blanks)");
            }
            if (inCode_) {
                if (trimmed(line) == "```") {
                    inCode_ = false;
                    // The paragraph or item before the fence may still be open. Resetting it here
                    // makes text after the fence start a new block.
                    open_ = kNone;
                } else {
                    // Keeps indentation and trailing blanks, dropping only "\r". For an empty line
                    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the line is stored
                    // empty.
                    blocks_.back().lines.emplace_back(
                        line.substr(0, line.find_last_not_of("\r") + 1));
                }
                continue;
            }
            if (!readLine(number, line)) {
                return false;
            }
        }
        if (inCode_) {
            return fail(static_cast<int>(lines.size()), "code fence not closed");
        }
        // A table on the last lines has no following line to end it, so it is checked here.
        return finishTable(static_cast<int>(lines.size()));
    }

private:
    // Handles a line outside code. The order of the tests matters: block markers come before
    // continuation, so a "- " line directly under a paragraph starts an item instead of joining
    // the text.
    bool readLine(int number, std::string_view line) {
        const std::string_view content = trimmed(line);
        if (content.empty()) {
            open_ = kNone;
            return finishTable(number);
        }
        if (content.front() == '|') {
            if (!inTable_) {
                open_ = kNone;
                start(MarkdownBlock::Kind::Table, number);
                inTable_ = true;
            }
            blocks_.back().rows.push_back(tableCells(content));
            return true;
        }
        // Has to run before another block is started, because finishTable() looks for the table in
        // blocks_.back().
        if (!finishTable(number)) {
            return false;
        }
        int level = 0;
        int itemNumber = 0;
        std::string_view text;
        // Text after the opening fence, as in "```cpp", is accepted but not stored.
        if (content == "```" || (content.rfind("```", 0) == 0 && content.size() > 3)) {
            start(MarkdownBlock::Kind::Code, number);
            inCode_ = true;
        } else if (headingStart(content, level, text)) {
            MarkdownBlock& heading = start(MarkdownBlock::Kind::Heading, number);
            heading.level = level;
            heading.text = std::string(text);
            takeName(heading.text, heading.name);
            open_ = kNone;
        } else if (listItemStart(content, itemNumber, text)) {
            MarkdownBlock& item = start(MarkdownBlock::Kind::ListItem, number);
            // Two or more blanks give depth 1; deeper indentation gives no further level.
            item.level = indentOf(line) >= 2 ? 1 : 0;
            item.number = itemNumber;
            item.text = std::string(text);
            open_ = blocks_.size() - 1;
        } else if (content.front() == '>') {
            const std::string_view noteText = trimmed(content.substr(1));
            // Successive ">" lines form one note, while a ">" line after a paragraph or item
            // starts a new one.
            if (open_ == kNone || blocks_[open_].kind != MarkdownBlock::Kind::Note) {
                start(MarkdownBlock::Kind::Note, number).text = std::string(noteText);
                open_ = blocks_.size() - 1;
            } else {
                append(noteText);
            }
        } else if (open_ != kNone) {
            // Reached by a plain line below an open paragraph, item or note; its indentation does
            // not matter.
            append(content);
        } else {
            start(MarkdownBlock::Kind::Paragraph, number).text = std::string(content);
            open_ = blocks_.size() - 1;
        }
        return true;
    }

    // The returned reference holds only until the next block is added.
    MarkdownBlock& start(MarkdownBlock::Kind kind, int number) {
        MarkdownBlock block;
        block.kind = kind;
        block.line = number;
        blocks_.push_back(std::move(block));
        return blocks_.back();
    }

    void append(std::string_view text) {
        // An empty ">" line would otherwise leave a double blank in the note.
        if (!text.empty()) {
            blocks_[open_].text += ' ';
            blocks_[open_].text.append(text);
        }
    }

    // Does nothing outside a table, so callers need not check first.
    bool finishTable(int number) {
        if (!inTable_) {
            return true;
        }
        inTable_ = false;
        std::vector<std::vector<std::string>>& rows = blocks_.back().rows;
        if (rows.size() < 2 || !isSeparatorRow(rows[1])) {
            return fail(blocks_.back().line, "table without its separator row");
        }
        // The separator row is still among the rows, so it must have as many cells as the header
        // too.
        for (const std::vector<std::string>& row : rows) {
            if (row.size() != rows[0].size()) {
                return fail(number, "table rows of different widths");
            }
        }
        // Only now is the separator removed: three source lines leave the header and one row.
        rows.erase(rows.begin() + 1);
        return true;
    }

    bool fail(int number, const std::string& reason) {
        error_ = "line " + std::to_string(number) + ": " + reason;
        return false;
    }

    std::vector<MarkdownBlock>& blocks_;
    std::string& error_;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t open_ = kNone; // the paragraph, item or note that a next line continues
    bool inCode_ = false;
    bool inTable_ = false;
};

} // namespace

bool parseMarkdownBlocks(std::string_view text, std::vector<MarkdownBlock>& blocks,
                         std::string& error) {
    blocks.clear();
    return BlockReader(blocks, error).read(splitLines(text));
}
