/*
 * Supplies local time stamps, folder creation and PDF names that avoid whatever already exists on
 * disk. A first choice of name is tested with pathIsTaken, and a taken one leads to a counter or
 * to a stamp followed by a counter. The names are only chosen here, not reserved, so the caller
 * has to create the file itself. Cleaning up leftover temporaries goes through a list of workspace
 * folders.
 */
#include "reports/report_files.h"

#include "engine/replacement_temporaries.h"

#include <chrono>
#include <ctime>

namespace {

std::string zeroPadded(long value, int width) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width)) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

// Uses symlink_status so that a link is looked at itself, not its target; a dangling link
// therefore counts as taken.
bool pathIsTaken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace

std::string localTimeStamp(bool withMilliseconds) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::string stamp = zeroPadded(local.tm_year + 1900L, 4) + zeroPadded(local.tm_mon + 1L, 2) +
                        zeroPadded(local.tm_mday, 2) + "_" + zeroPadded(local.tm_hour, 2) +
                        zeroPadded(local.tm_min, 2) + zeroPadded(local.tm_sec, 2);
    if (withMilliseconds) {
        const long milliseconds = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000);
        stamp += '_';
        stamp += zeroPadded(milliseconds, 3);
    }
    return stamp;
}

bool makeReportFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The result is ignored because is_directory decides: an existing folder is a success. Only
    // the last path level is created, so the parent must already exist.
    std::filesystem::create_directory(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

std::filesystem::path unusedPdfPath(const std::filesystem::path& folder, const std::string& stem) {
    std::filesystem::path path = folder / (stem + ".pdf");
    // Counting starts at 2 because the plain name is the first: with run.pdf and run_2.pdf
    // present, the result is run_3.pdf.
    for (int counter = 2; pathIsTaken(path); ++counter) {
        path = folder / (stem + "_" + std::to_string(counter) + ".pdf");
    }
    return path;
}

std::filesystem::path reportPathKeepingEarlier(const std::filesystem::path& folder,
                                               const std::string& stem) {
    const std::filesystem::path plain = folder / (stem + ".pdf");
    if (!pathIsTaken(plain)) {
        return plain;
    }
    return unusedPdfPath(folder, stem + "_" + localTimeStamp(false));
}

void removeAbandonedWorkspaceTemporaries(const std::filesystem::path& workspace) {
    const std::filesystem::path results = workspace / "Results";
    for (const std::filesystem::path& folder :
         {workspace, results, results / "Power" / "Reports", results / "Stability",
          results / "Simulation_Log"}) {
        removeAbandonedTemporaries(folder);
    }
}
