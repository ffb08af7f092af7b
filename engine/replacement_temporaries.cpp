#include "engine/replacement_temporaries.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".tmp-";
constexpr std::size_t kBootTagLength = 8;
// How long a temporary of a writer that cannot be asked must have stood unchanged.
constexpr std::time_t kForeignQuietSeconds = 60 * 60;
constexpr const char* kUnknownBootTag = "00000000";

// The first eight hex digits of this boot's id; empty when the system does not tell it.
const std::string& bootTag() {
    static const std::string tag = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        std::string hex;
        for (const char c : id) {
            if (std::isxdigit(static_cast<unsigned char>(c)) && hex.size() < kBootTagLength) {
                hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        return hex.size() == kBootTagLength ? hex : std::string();
    }();
    return tag;
}

// When process `pid` started, in clock ticks since boot (field 22 of its stat line); none when
// no such process runs or the system does not tell.
std::optional<unsigned long long> processStartTicks(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    // The command name in parentheses may hold blanks; the fields after it do not.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) {
            return std::nullopt;
        }
    }
    try {
        return std::stoull(field);
    } catch (...) {
        return std::nullopt;
    }
}

bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool isHexTag(std::string_view text) {
    if (text.size() != kBootTagLength) {
        return false;
    }
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> splitAtDashes(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash - start));
        if (dash == std::string_view::npos) {
            return parts;
        }
        start = dash + 1;
    }
}

// Who wrote a temporary, as far as its name tells.
struct TemporaryOwner {
    bool named = false; // false: the name is no temporary's
    bool thisBoot = false;
    long pid = 0;
    unsigned long long startTicks = 0;
};

TemporaryOwner ownerOf(const std::string& name) {
    TemporaryOwner owner;
    const std::size_t marker = name.rfind(kMarker);
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || marker < 2) {
        return owner;
    }
    const std::vector<std::string_view> parts =
        splitAtDashes(std::string_view(name).substr(marker + kMarker.size()));
    if (parts.size() == 2 && allDigits(parts[0]) && allDigits(parts[1])) {
        owner.named = true; // the older form: a process id without a boot
        return owner;
    }
    if (parts.size() != 4 || !isHexTag(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2]) ||
        !allDigits(parts[3]) || parts[1].size() > 9 || parts[2].size() > 19) {
        return owner;
    }
    owner.named = true;
    owner.thisBoot = !bootTag().empty() && parts[0] == bootTag();
    owner.pid = std::stol(std::string(parts[1]));
    owner.startTicks = std::stoull(std::string(parts[2]));
    return owner;
}

// Whether the process that the name gives still runs; in doubt it does.
bool stillRuns(const TemporaryOwner& owner) {
    if (owner.pid <= 0) {
        return false;
    }
    if (const std::optional<unsigned long long> start = processStartTicks(owner.pid)) {
        return *start == owner.startTicks;
    }
    return !(kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH);
}

bool abandoned(const TemporaryOwner& owner, const struct stat& file) {
    if (owner.thisBoot) {
        return !stillRuns(owner);
    }
    return std::time(nullptr) - file.st_mtime > kForeignQuietSeconds;
}

} // namespace

std::string replacementTemporaryName(const std::string& targetName, unsigned counter) {
    const long pid = static_cast<long>(getpid());
    // Asked anew for every name: a forked child is another process.
    const std::optional<unsigned long long> start = processStartTicks(pid);
    const std::string boot = bootTag().empty() || !start ? kUnknownBootTag : bootTag();
    return "." + targetName + std::string(kMarker) + boot + "-" + std::to_string(pid) + "-" +
           std::to_string(start.value_or(0)) + "-" + std::to_string(counter);
}

void removeAbandonedTemporaries(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return;
    }
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        const TemporaryOwner owner = ownerOf(name);
        struct stat file {};
        if (!owner.named || lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
            continue;
        }
        if (abandoned(owner, file)) {
            unlink(entry.path().c_str());
        }
    }
}
