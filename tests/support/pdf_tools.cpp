/*
 * Runs PDF programs through the shell and turns their output into values a test can compare. Both
 * output streams arrive merged, and for renderPdfPage they carry the picture itself. Failures come
 * back as values: a nonzero exit code, an empty page or a share of 1.
 */
#include "support/pdf_tools.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and reopens them: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        // Appending by count keeps zero bytes, which pixel data may contain.
        result.output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
    // A command that did not exit normally gives -1, like a failed popen.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

CommandResult runPdfTool(const std::string& tool, const std::filesystem::path& file) {
    return runCommand(tool + " " + shellQuoted(file.string()));
}

CommandResult pdfText(const std::filesystem::path& file) {
    return runCommand("pdftotext -layout " + shellQuoted(file.string()) + " -");
}

RenderedPage renderPdfPage(const std::filesystem::path& file, int page, int dpi) {
    const std::string number = std::to_string(page);
    const CommandResult ppm = runCommand("pdftoppm -q -r " + std::to_string(dpi) + " -f " + number +
                                         " -l " + number + " " + shellQuoted(file.string()));
    // Binary PPM: "P6", width, height, the largest value 255, one white-space byte, pixels.
    RenderedPage rendered;
    int maxValue = 0;
    int consumed = 0;
    // sscanf does not count %n in its result, hence 3 for four conversions.
    if (ppm.exitCode != 0 ||
        std::sscanf(ppm.output.c_str(), "P6 %d %d %d%n", &rendered.width, &rendered.height,
                    &maxValue, &consumed) != 3 ||
        maxValue != 255) {
        return {};
    }
    const std::size_t size = static_cast<std::size_t>(rendered.width) * rendered.height * 3;
    // For "P6", "2 1" and "255" on a line each, consumed is 10, so the 6 pixel bytes start at 11.
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    if (ppm.output.size() < start + size) {
        return {};
    }
    rendered.rgb.assign(ppm.output.begin() + static_cast<std::ptrdiff_t>(start),
                        ppm.output.begin() + static_cast<std::ptrdiff_t>(start + size));
    return rendered;
}

double differingPixelShare(const RenderedPage& a, const RenderedPage& b) {
    // The empty test prevents a division by zero and makes two failed renderings count as wholly
    // different.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() ||
        a.rgb.empty()) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (std::size_t at = 0; at < a.rgb.size(); at += 3) {
        if (a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] ||
            a.rgb[at + 2] != b.rgb[at + 2]) {
            ++differing;
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}
