/*
 * Builds small copies of the Linux files that describe system memory and control groups, and
 * checks the number of free bytes worked out from them. A test sets the system's figure in the
 * constructor, picks one hierarchy layout with unified or legacy, adds the group files and then
 * calls available(), which points the code at the temporary folder. The expected answer is the
 * smallest of MemAvailable and the room, limit minus usage, of the groups up the hierarchy.
 * Writing a group again replaces just the named files, so a test can change one value and ask
 * again.
 */
#include "engine/available_memory.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A stand-in root: /proc/meminfo, /proc/self/cgroup, /proc/self/mountinfo and the group files
// of one mounted hierarchy.
class StandInRoot {
public:
    // The file states kB, so the byte count is divided by 1024 and a remainder would be lost; the
    // tests pass whole GiB. For example 20 GiB becomes 20971520 kB, which stays below the fixed
    // MemTotal.
    explicit StandInRoot(std::uint64_t memAvailable) {
        write("proc/meminfo", "MemTotal:       24000000 kB\nMemAvailable:   " +
                                  std::to_string(memAvailable / 1024) + " kB\n");
    }

    // Hierarchy 0 with an empty controller list is how the kernel writes a cgroup v2 entry. The
    // mount shows the hierarchy from "/", so the group's files lie at the mount point plus
    // groupPath.
    void unified(const std::string& groupPath) {
        write("proc/self/cgroup", "0::" + groupPath + "\n");
        write("proc/self/mountinfo",
              "46 36 0:42 / /sys/fs/cgroup rw,relatime - cgroup2 cgroup2 rw\n");
    }
    // The memory controller has a hierarchy of its own here. The devices, cpu and "0::/" entries
    // are there to be passed over: taking the first line of either file would lead to the wrong
    // group or mount. mountRoot is the part of the hierarchy that is visible at the mount point.
    void legacy(const std::string& groupPath, const std::string& mountRoot = "/") {
        write("proc/self/cgroup", "5:devices:/\n4:memory:" + groupPath + "\n0::/\n");
        write("proc/self/mountinfo",
              "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
              "40 36 0:36 " +
                  mountRoot + " /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n");
    }
    // Files of one group folder, relative to the root.
    void group(const std::string& folder, std::vector<std::pair<std::string, std::string>> files) {
        for (const auto& [name, text] : files) {
            write(folder + "/" + name, text + "\n");
        }
    }

    std::uint64_t available() const {
        return availableMemoryBytes(MemorySources{folder_.path().string(), false});
    }

private:
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = folder_.path() / relative;
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        writeTextFile(path.string(), text);
    }

    TempFolder folder_;
};

std::string bytes(std::uint64_t value) {
    return std::to_string(value);
}

// A limit on a parent group binds a child that has none of its own, in both hierarchies; the
// least room up the hierarchy wins, and the system's MemAvailable when that is less.
TEST(AvailableMemoryTest, TheLeastRoomUpTheGroupHierarchyBinds) {
    {
        StandInRoot root(20 * kGiB);
        root.unified("/jobs/parent/child");
        // "max" means no limit, so this child gives no bound although it has a usage figure.
        root.group(
            "sys/fs/cgroup/jobs/parent/child",
            {{"memory.max", "max"}, {"memory.high", "max"}, {"memory.current", bytes(kGiB)}});
        root.group("sys/fs/cgroup/jobs/parent", {{"memory.max", bytes(6 * kGiB)},
                                                 {"memory.high", "max"},
                                                 {"memory.current", bytes(2 * kGiB)}});
        // This group has no memory.high file at all, which must count as no limit rather than as a
        // failure. Its room is 10 - 3 = 7 GiB, more than the parent's 6 - 2 = 4 GiB, so the parent
        // decides.
        root.group("sys/fs/cgroup/jobs",
                   {{"memory.max", bytes(10 * kGiB)}, {"memory.current", bytes(3 * kGiB)}});
        EXPECT_EQ(root.available(), 4 * kGiB);
        // memory.high below memory.max is the limit that throttles first.
        root.group("sys/fs/cgroup/jobs/parent/child", {{"memory.high", bytes(2 * kGiB)}});
        // The child's memory.current of 1 GiB is still there from the first call, so its room is
        // now 2 - 1 = 1 GiB.
        EXPECT_EQ(root.available(), kGiB);
    }
    {
        StandInRoot root(3 * kGiB);
        root.legacy("/limited/child");
        // The number is 2^63 - 4096, which the legacy hierarchy reports for a group without a
        // limit. It must not be taken for a real bound.
        root.group("sys/fs/cgroup/memory/limited/child",
                   {{"memory.limit_in_bytes", "9223372036854771712"},
                    {"memory.usage_in_bytes", bytes(kGiB)}});
        root.group("sys/fs/cgroup/memory/limited", {{"memory.limit_in_bytes", bytes(6 * kGiB)},
                                                    {"memory.usage_in_bytes", bytes(kGiB)}});
        root.group("sys/fs/cgroup/memory", {{"memory.limit_in_bytes", "9223372036854771712"},
                                            {"memory.usage_in_bytes", bytes(12 * kGiB)}});
        EXPECT_EQ(root.available(), 3 * kGiB); // MemAvailable is less than the group's 5
    }
    {
        // A container whose mount shows its own group as the root.
        StandInRoot root(20 * kGiB);
        // The process's path equals the mount's root, so nothing is left to append and the group's
        // files lie at the mount point itself. Appending the full path would find no files there,
        // and the 20 GiB of the system would be returned.
        root.legacy("/docker/abc", "/docker/abc");
        root.group("sys/fs/cgroup/memory", {{"memory.limit_in_bytes", bytes(8 * kGiB)},
                                            {"memory.usage_in_bytes", bytes(512 * kMiB)}});
        EXPECT_EQ(root.available(), 8 * kGiB - 512 * kMiB);
    }
}

// A group full of file cache it can drop still has that room.
TEST(AvailableMemoryTest, ReclaimableFileCacheCountsAsAvailable) {
    {
        StandInRoot root(20 * kGiB);
        root.legacy("/eight");
        // The total_ entry is the one that counts here. Room is 8 - (7 - 4) = 5 GiB; using the
        // plain inactive_file value of 1 byte would give barely more than 1 GiB.
        root.group("sys/fs/cgroup/memory/eight",
                   {{"memory.limit_in_bytes", bytes(8 * kGiB)},
                    {"memory.usage_in_bytes", bytes(7 * kGiB)},
                    {"memory.stat", "cache 4294967296\ninactive_file 1\ntotal_inactive_file " +
                                        bytes(4 * kGiB) + "\n"}});
        EXPECT_EQ(root.available(), 5 * kGiB);
    }
    {
        StandInRoot root(20 * kGiB);
        root.unified("/eight");
        // The unified layout has no total_ entries, so inactive_file is the figure to subtract
        // from the usage. The small values around it would give about 1 GiB if one of them were
        // picked instead.
        root.group("sys/fs/cgroup/eight",
                   {{"memory.max", bytes(8 * kGiB)},
                    {"memory.current", bytes(7 * kGiB)},
                    {"memory.stat",
                     "anon 1\nfile 5\nactive_file 9\ninactive_file " + bytes(4 * kGiB) + "\n"}});
        EXPECT_EQ(root.available(), 5 * kGiB);
    }
}

TEST(AvailableMemoryTest, WithoutGroupsOrLimitsTheSystemsFigureStands) {
    StandInRoot root(7 * kGiB);
    root.unified("/");
    EXPECT_EQ(root.available(), 7 * kGiB);
    EXPECT_GT(availableMemoryBytes(), 0u);
}

} // namespace
