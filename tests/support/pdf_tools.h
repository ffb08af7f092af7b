#pragma once

// Runs Debian's qpdf and poppler-utils on written files.

#include <filesystem>
#include <string>

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs `tool` with the file as its last argument (quoted for the shell).
CommandResult runPdfTool(const std::string& tool, const std::filesystem::path& file);

// The text of every page, through pdftotext in layout mode.
CommandResult pdfText(const std::filesystem::path& file);
