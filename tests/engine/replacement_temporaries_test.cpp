#include "engine/file_replacement.h"
#include "engine/replacement_temporaries.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string bootTagHere() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    return id.substr(0, 8);
}

unsigned long long startTicksOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    return std::stoull(field);
}

// A process id that named a process a moment ago and names none now.
pid_t endedProcessId() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::string temporaryOf(const std::string& boot, pid_t pid, unsigned long long start) {
    return ".project.orx.tmp-" + boot + "-" + std::to_string(pid) + "-" + std::to_string(start) +
           "-1";
}

void makeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
}

TEST(ReplacementTemporariesTest, OnlyTemporariesOfWritersThatNoLongerRunAreRemoved) {
    ASSERT_EQ(bootTagHere().size(), 8u);
    const std::string boot = bootTagHere();
    const std::string otherBoot = boot == "ffffffff" ? "eeeeeeee" : "ffffffff";
    const pid_t self = getpid();
    const unsigned long long selfStart = startTicksOf(self);
    struct Case {
        std::string name;
        bool old; // unchanged for two hours
        bool removed;
    };
    const Case cases[] = {
        {replacementTemporaryName("project.orx", 7), true, false},            // this process's own
        {temporaryOf(boot, getppid(), startTicksOf(getppid())), true, false}, // a live writer
        {temporaryOf(boot, endedProcessId(), selfStart), false, true},        // its writer ended
        {temporaryOf(boot, self, selfStart + 1), false, true},   // the pid went to another process
        {temporaryOf(otherBoot, self, selfStart), false, false}, // another machine, still writing
        {temporaryOf(otherBoot, 1234, 5), true, true},           // another machine, long quiet
        {".project.orx.tmp-" + std::to_string(self) + "-3", false, false}, // older name
        {".Hubs_power.pdf.tmp-4242-1", true, true},                        // older name, quiet
        {"project.orx", true, false},
        {"project.orx.tmp-4242-1", true, false},            // no leading dot
        {".tmp-4242-1", true, false},                       // no target name
        {".project.orx.tmp-x-1", true, false},              // not a process id
        {".project.orx.tmp-" + boot + "-1-2", true, false}, // three fields
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const fs::path file = folder.path() / c.name;
        writeTextFile(file.string(), "partial");
        if (c.old) {
            makeOld(file);
        }
    }
    // A folder and a symbolic link named as temporaries are no files of a save.
    const fs::path linkTarget = folder.path() / "target.orx";
    writeTextFile(linkTarget.string(), "kept");
    fs::create_symlink(linkTarget, folder.path() / ".linked.orx.tmp-4242-1");
    fs::create_directory(folder.path() / ".folder.orx.tmp-4242-1");

    removeAbandonedTemporaries(folder.path());
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(folder.path() / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(folder.path() / ".linked.orx.tmp-4242-1"));
    EXPECT_EQ(readFileBytes(linkTarget), "kept");
    EXPECT_TRUE(fs::is_directory(folder.path() / ".folder.orx.tmp-4242-1"));
}

// A save killed half-way leaves its temporary; the next save into that folder removes it and
// leaves the old file as it was.
TEST(ReplacementTemporariesTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
    TempFolder folder;
    const std::string project = folder.file("project.orx");
    writeTextFile(project, "old project\n");
    const ChildOutcome killed = runInChildProcess([&] {
        std::string error;
        replaceFileWith(
            project,
            [](ReplacementFile& file) {
                file.write(std::string(2 << 20, 'n'));
                file.flush();
                raise(SIGKILL);
                return true;
            },
            error);
        return std::string("not killed");
    });
    ASSERT_FALSE(killed.exitedNormally);
    std::vector<std::string> left = folderEntries(folder.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], "project.orx");
    EXPECT_EQ(left[0].rfind(".project.orx.tmp-", 0), 0u) << left[0];

    std::string error;
    ASSERT_TRUE(replaceFileContents(folder.file("other.orx"), "other\n", error)) << error;
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"other.orx", "project.orx"}));
    EXPECT_EQ(readFileBytes(project), "old project\n");
}

} // namespace
