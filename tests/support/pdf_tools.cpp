#include "support/pdf_tools.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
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
        result.output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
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
