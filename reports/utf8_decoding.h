#pragma once

// UTF-8 text as Unicode characters, for documents that draw or store each character.

#include <optional>
#include <string>
#include <string_view>

// The characters of the text; none when it is not well-formed UTF-8 (a stray continuation
// byte, a cut or overlong sequence, a surrogate or a value above U+10FFFF).
std::optional<std::u32string> decodeUtf8(std::string_view text);
