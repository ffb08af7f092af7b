#pragma once

// The temporary files that a replacement writes beside its target, and the removal of those
// that a killed or crashed process left behind.
//
// A temporary is named ".<target name>.tmp-<boot>-<pid>-<start>-<n>": the first eight hex
// digits of the system's boot id, the process id and the process's start time in clock ticks
// since boot name the process that writes it, as precisely as a process can be named (a pid
// alone may have been taken over by another process since). <n> counts within the process.

#include <filesystem>
#include <string>

// The name of this process's temporary number `counter` for a file named `targetName`.
std::string replacementTemporaryName(const std::string& targetName, unsigned counter);

// Removes from `folder` (not its subfolders) every regular file named as a temporary whose
// writer no longer runs: one of this boot whose process id now names no process, or a process
// started at another time. A temporary whose writer cannot be told from here (another machine
// sharing the folder, an earlier boot, the older names ".<target name>.tmp-<pid>-<n>" without a
// boot id) is removed only once it has not changed for an hour: a save in progress writes on.
// Anything else in the folder, and every failure, is left alone.
void removeAbandonedTemporaries(const std::filesystem::path& folder);
