#pragma once

// The inline markup of the guide's text: `code`, **bold**, *italic* and [links](target), with
// a backslash taking the next character literally.

#include <string>
#include <string_view>
#include <vector>

enum class InlineStyle { Plain, Bold, Italic, Code };

struct InlineSpan {
    std::string text; // UTF-8
    InlineStyle style = InlineStyle::Plain;
    std::string link; // the link's target; empty outside links

    bool operator==(const InlineSpan&) const = default;
};

// The spans of the text in order; false with the reason in `error` when a marker is not closed
// or a link is cut.
bool parseInlineText(std::string_view text, std::vector<InlineSpan>& spans, std::string& error);
