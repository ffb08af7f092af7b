#include "engine/available_memory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
// Limits at or above this are the kernel's way of saying "none" (v1 writes 2^63 less a page).
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;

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

std::uint64_t systemAvailable(const std::string& root) {
    std::uint64_t kilobytes = 0;
    if (readKeyedValue(root + "/proc/meminfo", "MemAvailable:", kilobytes)) {
        return kilobytes * 1024;
    }
    if (!root.empty()) {
        return kUnlimited;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : kUnlimited;
}

// One mounted memory hierarchy: where it is mounted, the group its mount shows as its root, and
// whether it is the unified (v2) one.
struct MemoryHierarchy {
    std::string mountPoint;
    std::string mountRoot;
    bool unified = false;
};

bool listsController(const std::string& options, const std::string& controller) {
    std::stringstream list(options);
    std::string option;
    while (std::getline(list, option, ',')) {
        if (option == controller) {
            return true;
        }
    }
    return false;
}

// From /proc/self/mountinfo: "id parent major:minor root mountpoint options ... - type source
// superoptions". Without it, the usual mount points.
std::vector<MemoryHierarchy> memoryHierarchies(const std::string& root) {
    std::vector<MemoryHierarchy> found;
    std::ifstream file(root + "/proc/self/mountinfo");
    std::string line;
    while (std::getline(file, line)) {
        std::stringstream fields(line);
        std::string id, parent, device, mountRoot, mountPoint, field;
        fields >> id >> parent >> device >> mountRoot >> mountPoint;
        while (fields >> field && field != "-") {
        }
        std::string type, source, superOptions;
        fields >> type >> source >> superOptions;
        if (type == "cgroup2") {
            found.push_back({mountPoint, mountRoot, true});
        } else if (type == "cgroup" && listsController(superOptions, "memory")) {
            found.push_back({mountPoint, mountRoot, false});
        }
    }
    if (found.empty()) {
        found.push_back({"/sys/fs/cgroup", "/", true});
        found.push_back({"/sys/fs/cgroup/memory", "/", false});
    }
    return found;
}

// The process's group path in one hierarchy of /proc/self/cgroup: "0::/path" (v2) or
// "N:controllers:/path" (v1, controllers separated by commas).
std::string controlGroupPath(const std::string& root, bool unified) {
    std::ifstream file(root + "/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        if (unified ? controllers.empty() : listsController(controllers, "memory")) {
            return line.substr(second + 1);
        }
    }
    return {};
}

// The group's own limit: the least of its limit files; kUnlimited without one.
std::uint64_t groupLimit(const std::string& folder, bool unified) {
    std::uint64_t least = kUnlimited;
    for (const char* name : unified ? std::vector<const char*>{"memory.max", "memory.high"}
                                    : std::vector<const char*>{"memory.limit_in_bytes"}) {
        std::uint64_t limit = 0;
        if (readNumberFile(folder + name, limit) && limit < kNoLimit) {
            least = std::min(least, limit);
        }
    }
    return least;
}

// Limit minus use, the reclaimable file cache not counted as use; kUnlimited without a limit.
std::uint64_t groupRoom(const std::string& folder, bool unified) {
    const std::uint64_t limit = groupLimit(folder, unified);
    std::uint64_t usage = 0;
    if (limit == kUnlimited ||
        !readNumberFile(folder + (unified ? "memory.current" : "memory.usage_in_bytes"), usage)) {
        return kUnlimited;
    }
    std::uint64_t inactive = 0;
    if (readKeyedValue(folder + "memory.stat", unified ? "inactive_file" : "total_inactive_file",
                       inactive)) {
        usage -= std::min(inactive, usage);
    }
    return limit > usage ? limit - usage : 0;
}

// The process's group and every group above it, up to the hierarchy's mount root.
std::uint64_t hierarchyRoom(const std::string& root, const MemoryHierarchy& hierarchy) {
    std::string path = controlGroupPath(root, hierarchy.unified);
    // A container's mount may show its own group as the root: its path is then cut short.
    if (hierarchy.mountRoot != "/" && path.rfind(hierarchy.mountRoot, 0) == 0) {
        path = path.substr(hierarchy.mountRoot.size());
    }
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    std::uint64_t room = kUnlimited;
    for (;;) {
        room =
            std::min(room, groupRoom(root + hierarchy.mountPoint + path + "/", hierarchy.unified));
        if (path.empty()) {
            return room;
        }
        const std::size_t parent = path.rfind('/');
        path.erase(parent == std::string::npos ? 0 : parent);
    }
}

std::uint64_t controlGroupAvailable(const std::string& root) {
    std::uint64_t room = kUnlimited;
    for (const MemoryHierarchy& hierarchy : memoryHierarchies(root)) {
        room = std::min(room, hierarchyRoom(root, hierarchy));
    }
    return room;
}

// The room left under one resource limit, given what the process uses of it ("VmSize:" ...).
std::uint64_t limitRoom(const std::string& root, int resource, const char* usageKey) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnlimited;
    }
    std::uint64_t kilobytes = 0;
    readKeyedValue(root + "/proc/self/status", usageKey, kilobytes);
    const std::uint64_t used = kilobytes * 1024;
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::uint64_t availableMemoryBytes(const MemorySources& sources) {
    std::uint64_t room =
        std::min(systemAvailable(sources.root), controlGroupAvailable(sources.root));
    if (sources.processLimits) {
        room = std::min({room, limitRoom(sources.root, RLIMIT_AS, "VmSize:"),
                         limitRoom(sources.root, RLIMIT_DATA, "VmData:")});
    }
    return room;
}

std::uint64_t availableMemoryBytes() {
    return availableMemoryBytes(MemorySources{});
}
