/*
 * Reads inline markup from left to right into a flat list of styled spans. One reader holds the
 * current style and link target while it walks the text, and calls itself for a link's label, so
 * emphasis opened before a link carries on inside it. Whether emphasis was closed is asked once,
 * after the whole text. On failure the spans read so far stay in the output.
 */
#include "docs/guide_pdf/inline_text.h"

namespace {

// "[text](" at i: a link; "[kW]" alone is text.
bool isLinkAt(std::string_view text, std::size_t i) {
    const std::size_t close = text.find(']', i);
    return close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '(';
}

class InlineReader {
public:
    InlineReader(std::vector<InlineSpan>& spans, std::string& error)
        : spans_(spans), error_(error) {}

    bool read(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size()) {
                // One byte is enough for the ASCII markers. The other bytes of a longer UTF-8
                // character follow as plain text, and add() joins them again.
                add(text.substr(i + 1, 1));
                i += 2;
            } else if (c == '`') {
                const std::size_t end = text.find('`', i + 1);
                if (end == std::string_view::npos) {
                    return fail("code span not closed", text);
                }
                const InlineStyle outer = style_;
                style_ = InlineStyle::Code;
                // Taken whole, so markers and backslashes inside a code span are ordinary
                // characters.
                add(text.substr(i + 1, end - i - 1));
                style_ = outer;
                i = end + 1;
            } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
                toggle(InlineStyle::Bold);
                i += 2;
            } else if (c == '*') {
                toggle(InlineStyle::Italic);
                ++i;
            } else if (c == '[' && link_.empty() && isLinkAt(text, i)) {
                const std::size_t close = text.find(']', i);
                const std::size_t end = text.find(')', close + 2);
                if (end == std::string_view::npos) {
                    return fail("link not closed", text);
                }
                link_ = std::string(text.substr(close + 2, end - close - 2));
                // While link_ is set, a "[" in the label is plain text, so links do not nest.
                if (!read(text.substr(i + 1, close - i - 1))) {
                    return false;
                }
                link_.clear();
                i = end + 1;
            } else {
                std::size_t plain = i;
                while (plain < text.size() &&
                       std::string_view("\\`*[").find(text[plain]) == std::string_view::npos) {
                    ++plain;
                }
                // A backslash at the very end of the text lands here too. Without this step i
                // would stay put and the loop would not end.
                if (plain == i) {
                    ++plain; // a "[" that opens no link, as in "Pmax [kW]"
                }
                add(text.substr(i, plain - i));
                i = plain;
            }
        }
        return true;
    }

    bool finish(std::string_view text) {
        return style_ == InlineStyle::Plain || fail("emphasis not closed", text);
    }

private:
    // Joins pieces of equal style and link: "a\*b" arrives as "a", "*" and "b" but gives one span
    // "a*b".
    void add(std::string_view piece) {
        if (!spans_.empty() && spans_.back().style == style_ && spans_.back().link == link_) {
            spans_.back().text.append(piece);
        } else {
            spans_.push_back({std::string(piece), style_, link_});
        }
    }

    // One style holds at a time: a marker of another style replaces the current one, and the same
    // marker again returns to plain.
    void toggle(InlineStyle style) { style_ = style_ == style ? InlineStyle::Plain : style; }

    bool fail(const char* reason, std::string_view text) {
        error_ = std::string(reason) + " in: " + std::string(text.substr(0, 60));
        return false;
    }

    std::vector<InlineSpan>& spans_;
    std::string& error_;
    InlineStyle style_ = InlineStyle::Plain;
    std::string link_;
};

} // namespace

bool parseInlineText(std::string_view text, std::vector<InlineSpan>& spans, std::string& error) {
    spans.clear();
    InlineReader reader(spans, error);
    return reader.read(text) && reader.finish(text);
}
