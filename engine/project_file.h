#pragma once

// The project file (*.orx): the whole configuration with the settings beside it, as a
// line-oriented text of "|"-separated records that starts with the magic line.

#include <string>

inline constexpr const char* kProjectMagicLine = "ORX_ENERGY|010";

// Writes the live configuration, its settings and the scenario notes to `path`, replacing any
// file there only once the new one is complete. Runs no check of its own.
bool writeProjectFile(const std::string& path);
// The same, with the reason of a failure in `error`.
bool writeProjectFile(const std::string& path, std::string& error);

// Reads `path` into scratch storage and commits it only when the file is complete and passes
// the rule check; on failure everything stays as it was and `message` says why.
bool readProjectFile(const std::string& path, std::string& message);
