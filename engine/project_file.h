#pragma once

// The project file (*.orx): the whole configuration with the settings beside it, as a
// line-oriented text of "|"-separated records that starts with the magic line.

#include <string>

inline constexpr const char* kProjectMagicLine = "ORX_ENERGY|010";
inline constexpr const char* kProjectReadMemoryText =
    "Not enough memory to read the project. Nothing was changed.";

// Writes the live configuration, its settings and the scenario notes to `path`, replacing any
// file there only once the new one is complete. Runs no check of its own.
bool writeProjectFile(const std::string& path);
// The same, with the reason of a failure in `error`.
bool writeProjectFile(const std::string& path, std::string& error);

// Reads `path` into scratch storage and commits it only when the file is complete and passes
// the rule check; on failure everything stays as it was and `message` says why. Only a regular
// file is read ("Cannot open project" otherwise), line by line in memory bounded by the longest
// line; a list or profile that passes its count limit stops the read with the rule check's text.
bool readProjectFile(const std::string& path, std::string& message);
