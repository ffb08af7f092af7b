#pragma once

// User-supplied ids and descriptions as messages quote them: a message box or status line never
// carries megabytes of one field.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxQuotedBytes = 80;

// The text itself when it has at most 80 bytes; otherwise its first 80 bytes or fewer, cut at a
// UTF-8 character boundary, then "..." (ASCII, which every report font shows).
std::string quotedText(std::string_view text);
