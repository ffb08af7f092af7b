#include "reports/utf8_decoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8DecodingTest, DecodesWellFormedTextAndRefusesEveryIllFormedSequence) {
    EXPECT_EQ(decodeUtf8(""), std::u32string());
    EXPECT_EQ(decodeUtf8("HUB1 \xE2\x86\x92 HUB2"), std::u32string(U"HUB1 \u2192 HUB2"));
    EXPECT_EQ(decodeUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              std::u32string(U"\u00E9\u20AC\U0001F600"));
    const char* const illFormed[] = {
        "\x80",             // continuation byte without a lead
        "\xC3",             // cut sequence
        "\xE2\x86",         // cut sequence
        "\xC0\xAF",         // overlong slash
        "\xE0\x80\xAF",     // overlong slash
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xC3\x28",         // lead followed by no continuation
        "\xFF",
    };
    for (const char* text : illFormed) {
        EXPECT_FALSE(decodeUtf8(text)) << text;
    }
}

} // namespace
