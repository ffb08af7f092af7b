/*
 * Walks the text from lead byte to lead byte: the lead gives the sequence length and the top bits,
 * each continuation byte adds six more, and the finished value is range-checked before it is kept.
 * The first malformed sequence discards the whole result.
 */
#include "reports/utf8_decoding.h"

namespace {

// The length of the sequence a lead byte opens and the bits it contributes; 0 for a byte that
// cannot open one.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only open overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string characters;
    characters.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t value = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[i]), value);
        // Checked before the continuation loop, so text[i + k] stays inside the text.
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) {
                return std::nullopt;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        // E0 80 80 yields 0 at length 3, below 0x800, and is refused as overlong; F4 90 80 80
        // yields 0x110000 and is refused as too large.
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        characters.push_back(value);
        i += length;
    }
    return characters;
}
