#pragma once

// Where the reports put their files: folders under the workspace, local time stamps and names
// that never replace an earlier report.

#include <filesystem>
#include <string>

// The local time as YYYYMMDD_hhmmss, with "_mmm" milliseconds when asked for.
std::string localTimeStamp(bool withMilliseconds);

// Makes the folder when it is missing; true when it exists as a folder afterwards.
bool makeReportFolder(const std::filesystem::path& folder);

// folder/stem.pdf, or folder/stem_2.pdf, _3 ... when that name is taken.
std::filesystem::path unusedPdfPath(const std::filesystem::path& folder, const std::string& stem);

// folder/stem.pdf while it is free; else stem with the local time "_YYYYMMDD_hhmmss" and, when
// that is taken too (two reports within one second), a counter.
std::filesystem::path reportPathKeepingEarlier(const std::filesystem::path& folder,
                                               const std::string& stem);

// Removes the temporaries that killed saves left in the workspace and in the folders the
// reports write into ("Results", its power reports, stability and event-log folders).
void removeAbandonedWorkspaceTemporaries(const std::filesystem::path& workspace);
