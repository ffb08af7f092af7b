#pragma once

// Writing a file so that a failure never costs the previous version.

#include <string>
#include <string_view>

// Writes the bytes to a new file beside `path`, flushes it to disk, closes it and renames it
// over `path`; a replaced file keeps its owner, group and permissions where the system allows.
// An existing target that is not a regular file, or whose mode gives its owner no write
// permission, is refused. On any failure (a file size limit included) returns false with the
// reason in `error`; the old file and the folder are left as they were, without a temporary.
bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error);
