#pragma once

// Names of report files: time stamps and names that never replace an earlier report.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// The clock that report time stamps read; an empty one (the default) is the system clock.
using ReportClock = std::function<std::chrono::system_clock::time_point()>;
void installReportClock(ReportClock clock);

// The local time as YYYYMMDD_hhmmss, with "_mmm" milliseconds appended when asked.
std::string localTimeStamp(bool withMilliseconds);

// Whether anything exists at the path: a file, a folder or a link, even a dangling one.
bool pathIsTaken(const std::filesystem::path& path);

// Creates the folder when missing; true when it is a folder afterwards.
bool makeFolder(const std::filesystem::path& folder);

// folder/stem.pdf, or folder/stem_2.pdf, _3 ... when that name is taken.
std::filesystem::path unusedPdfPath(const std::filesystem::path& folder, const std::string& stem);

// folder/fileName (a name ending in ".pdf") while it is free; otherwise "_" and the stamp go
// before ".pdf", with a counter after the stamp while that name is taken too.
std::filesystem::path stampedPdfPath(const std::filesystem::path& folder,
                                     const std::string& fileName, const std::string& stamp);
