#pragma once

// Writing a file so that a failure never costs the previous version.

#include <string>
#include <string_view>

// Writes the bytes to a new file beside `path`, flushes it to disk, closes it and renames it
// over `path`. On any failure returns false with the reason in `error`; the old file and the
// folder are left as they were.
bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error);
