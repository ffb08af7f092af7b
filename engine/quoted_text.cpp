#include "engine/quoted_text.h"

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

} // namespace

std::string quotedText(std::string_view text) {
    if (text.size() <= kMaxQuotedBytes) {
        return std::string(text);
    }
    // A character has at most four bytes, so at most three are given back; bytes that are no
    // valid UTF-8 are cut where the limit falls.
    std::size_t cut = kMaxQuotedBytes;
    for (int back = 0; back < 3 && isContinuationByte(text[cut]); ++back) {
        --cut;
    }
    if (isContinuationByte(text[cut])) {
        cut = kMaxQuotedBytes;
    }
    std::string quoted(text.substr(0, cut));
    quoted += "...";
    return quoted;
}
