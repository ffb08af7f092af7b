// Feeds arbitrary bytes to the project reader as a file. Besides the sanitizers it checks that a
// refused file changes nothing, and that a file the reader accepts is written back into one it
// reads again to the same text.

#include "engine/configuration_state.h"
#include "engine/project_file.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps fuzzers running side by side off each other's files: process 42 without
// TMPDIR gets /tmp/ezu-fuzz-42-input.orx. A TMPDIR that is set but empty counts as unset.
std::string scratchPath(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/ezu-fuzz-" +
           std::to_string(getpid()) + "-" + name;
}

// A short write or failed close aborts, since the reader would otherwise be tested on bytes other
// than the input.
void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
}

std::string readBytes(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::abort();
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

// The project lives in globals that outlast one input, so they are set again before each read.
// Every value set here is compared in previousProjectIsIntact; change the two together.
void installPreviousProject() {
    g_configuration = defaultConfiguration();
    g_marketSettlement = MarketSettlementFlags{true, true, 55.0};
    g_reportOptions = ReportOptions{3, 5};
    g_projectPath = "previous.orx";
    g_scenarioNotes = "previous notes";
    g_resultsValid = true;
    g_configValidated = true;
    g_unsavedChanges = true;
}

// Exact comparison with 55.0 works because the value is only assigned, never computed.
bool previousProjectIsIntact() {
    return g_configuration == defaultConfiguration() && g_marketSettlement.settleAtHighestTariff &&
           g_marketSettlement.compensateUnsold && g_marketSettlement.compensationPercent == 55.0 &&
           g_reportOptions.power == 3 && g_reportOptions.economics == 5 &&
           g_projectPath == "previous.orx" && g_scenarioNotes == "previous notes" &&
           g_resultsValid && g_configValidated && g_unsavedChanges;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "project file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The paths are built once per process; each later input overwrites the same files.
    static const std::string inputPath = scratchPath("input.orx");
    static const std::string firstPath = scratchPath("first.orx");
    static const std::string secondPath = scratchPath("second.orx");

    installPreviousProject();
    writeBytes(inputPath, data, size);
    std::string message;
    if (!readProjectFile(inputPath, message)) {
        check(!message.empty(), "a refused file gave no message");
        check(previousProjectIsIntact(), "a refused file changed the project");
        return 0;
    }
    check(writeProjectFile(firstPath), "an accepted project could not be written");
    check(readProjectFile(firstPath, message), "a written project was refused");
    check(writeProjectFile(secondPath), "a re-read project could not be written");
    // The two written files are compared with each other, not with the input: an accepted input
    // may be spelled differently from what the writer produces, but after one write the text must
    // stay the same.
    check(readBytes(firstPath) == readBytes(secondPath), "a written project changed on re-reading");
    return 0;
}
