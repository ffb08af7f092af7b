#include "engine/available_memory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// The number after "key" in a file of "key value [unit]" lines; false when it is not there.
bool readKeyedValue(const std::string& path, const std::string& key, std::uint64_t& value) {
    std::ifstream file(path);
    std::string name;
    while (file >> name) {
        if (name == key && file >> value) {
            return true;
        }
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return false;
}

// A file holding one number; "max" (no limit) and anything else that is no number give false.
bool readNumberFile(const std::string& path, std::uint64_t& value) {
    std::ifstream file(path);
    return static_cast<bool>(file >> value);
}

std::uint64_t systemAvailable() {
    std::uint64_t kilobytes = 0;
    if (readKeyedValue("/proc/meminfo", "MemAvailable:", kilobytes)) {
        return kilobytes * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : kUnlimited;
}

// The process's group path under one hierarchy of /proc/self/cgroup: "0::/path" (v2) or
// "N:memory:/path" (v1).
std::string controlGroupPath(const std::string& controller) {
    std::ifstream file("/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first != std::string::npos && second != std::string::npos &&
            line.compare(first + 1, second - first - 1, controller) == 0) {
            return line.substr(second + 1);
        }
    }
    return {};
}

// Limit minus use, the reclaimable file cache not counted as use; kUnlimited without a limit.
std::uint64_t groupRoom(const std::string& folder, const char* limitFile, const char* usageFile,
                        const char* inactiveFileKey) {
    std::uint64_t limit = 0;
    std::uint64_t usage = 0;
    if (!readNumberFile(folder + limitFile, limit) || limit >= (std::uint64_t{1} << 62) ||
        !readNumberFile(folder + usageFile, usage)) {
        return kUnlimited;
    }
    std::uint64_t inactive = 0;
    if (readKeyedValue(folder + "memory.stat", inactiveFileKey, inactive)) {
        usage -= std::min(inactive, usage);
    }
    return limit > usage ? limit - usage : 0;
}

// A container may show its own group as the root of the mount, so the root is tried as well.
std::uint64_t controlGroupAvailable() {
    std::uint64_t room = kUnlimited;
    const std::string unified = controlGroupPath("");
    for (const std::string& folder :
         {"/sys/fs/cgroup" + unified + "/", std::string("/sys/fs/cgroup/")}) {
        room = std::min(room, groupRoom(folder, "memory.max", "memory.current", "inactive_file"));
    }
    const std::string legacy = controlGroupPath("memory");
    for (const std::string& folder :
         {"/sys/fs/cgroup/memory" + legacy + "/", std::string("/sys/fs/cgroup/memory/")}) {
        room = std::min(room, groupRoom(folder, "memory.limit_in_bytes", "memory.usage_in_bytes",
                                        "total_inactive_file"));
    }
    return room;
}

// The room left under one resource limit, given what the process uses of it ("VmSize:" ...).
std::uint64_t limitRoom(int resource, const char* usageKey) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnlimited;
    }
    std::uint64_t kilobytes = 0;
    readKeyedValue("/proc/self/status", usageKey, kilobytes);
    const std::uint64_t used = kilobytes * 1024;
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::uint64_t availableMemoryBytes() {
    return std::min({systemAvailable(), controlGroupAvailable(), limitRoom(RLIMIT_AS, "VmSize:"),
                     limitRoom(RLIMIT_DATA, "VmData:")});
}
