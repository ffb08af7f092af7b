#pragma once

// Runs Debian's qpdf and poppler-utils on written files.

#include <filesystem>
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs `tool` with the file as its last argument (quoted for the shell).
CommandResult runPdfTool(const std::string& tool, const std::filesystem::path& file);

// The text of every page, through pdftotext in layout mode.
CommandResult pdfText(const std::filesystem::path& file);

// One rendered page: width x height pixels of three bytes (RGB).
struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Page `page` (counted from 1) rendered by pdftoppm at `dpi`; empty when rendering fails.
RenderedPage renderPdfPage(const std::filesystem::path& file, int page, int dpi);

// The share of pixels (0..1) whose colour differs between two renderings of equal size (1 when
// the sizes differ).
double differingPixelShare(const RenderedPage& a, const RenderedPage& b);
