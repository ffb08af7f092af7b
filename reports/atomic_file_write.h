#pragma once

// Writing a whole file so that readers see either the old file or the complete new one.

#include <filesystem>
#include <string_view>

// Writes the bytes to a temporary file beside `target`, flushes it to disk and renames it
// over `target`. On any failure the temporary file is removed, `target` is left as it was and
// the result is false.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
