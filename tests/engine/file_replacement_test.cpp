/*
 * Checks that replacing a file is all or nothing: the target ends up with the complete new
 * contents, or stays as it was. Tests work in a temporary folder of their own and mostly compare
 * two things, the bytes of the target and the list of names in the folder. The second matters
 * because the new contents are first written to a temporary file beside the target, which must be
 * gone afterwards whether the replacement worked or not.
 */
#include "engine/file_replacement.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FileReplacementTest, ReplacesTheFileWhole) {
    TempFolder folder;
    const std::string path = folder.file("project.orx");
    std::string error;
    ASSERT_TRUE(replaceFileContents(path, "first version, rather long\n", error)) << error;
    // The second text is shorter than the first, so writing over the old bytes without cutting the
    // file would leave a visible tail.
    ASSERT_TRUE(replaceFileContents(path, "second\n", error)) << error;
    EXPECT_EQ(readFileBytes(path), "second\n");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"project.orx"});
}

// Root ignores folder permissions, so these failures are made in ways that hold for root too.
TEST(FileReplacementTest, APathInsideARegularFileFailsAndLeavesThatFile) {
    TempFolder folder;
    const std::string plain = folder.file("plain");
    writeTextFile(plain, "not a folder");
    std::string error;
    // The parent in this path is a regular file, so the work already fails when the temporary file
    // is to be created.
    EXPECT_FALSE(replaceFileContents(plain + "/project.orx", "new", error));
    EXPECT_NE(error.find("Cannot create a temporary file beside"), std::string::npos) << error;
    EXPECT_EQ(readFileBytes(plain), "not a folder");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"plain"});
}

// The target's name is taken by a folder that is not empty. The refusal must leave the folder and
// its contents alone and also remove the temporary file; the error must say something, but its
// wording is left open.
TEST(FileReplacementTest, AFolderIsNeverReplaced) {
    TempFolder folder;
    const fs::path target = folder.path() / "project.orx";
    fs::create_directory(target);
    writeTextFile((target / "inside").string(), "kept");
    std::string error;
    EXPECT_FALSE(replaceFileContents(target.string(), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(readFileBytes((target / "inside").string()), "kept");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"project.orx"});
}

// A file size limit makes the write fail part-way, as a full disk would, also for root.
TEST(FileReplacementTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.file("project.orx");
    writeTextFile(path, "old project\n");

    std::string error;
    // The result is kept outside the block so that the limit has ended before anything is checked.
    bool written = false;
    {
        const FileSizeLimit limit(16);
        // Without a working limit the write would succeed and the test would show nothing about
        // failures. With it, 4096 bytes cannot fit into 16.
        ASSERT_TRUE(limit.applied());
        written = replaceFileContents(path, std::string(4096, 'n'), error);
    }

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_EQ(readFileBytes(path), "old project\n");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"project.orx"});
}

TEST(FileReplacementTest, WrittenPiecesMakeTheFileAndAProducerThatGivesUpLeavesTheOldOne) {
    TempFolder folder;
    const std::string path = folder.file("report.pdf");
    std::string error;
    // More than the write buffer, so that both the buffered and the direct path are taken.
    const std::string large(3 << 20, 'x');
    ASSERT_TRUE(replaceFileWith(
        path,
        [&](ReplacementFile& file) {
            // The added 10 are the five bytes each of "head " and " tail". The && chain stops at
            // the first failed write, and its value tells replaceFileWith whether to keep the
            // result.
            return file.write("head ") && file.write(large) && file.write(" tail") &&
                   file.size() == large.size() + 10;
        },
        error))
        << error;
    EXPECT_EQ(readFileBytes(path), "head " + large + " tail");

    // The error is emptied first so that the check below shows that this call left it alone. The
    // producer writes something before it returns false, so there is a started file to throw away.
    error.clear();
    EXPECT_FALSE(replaceFileWith(
        path, [](ReplacementFile& file) { return file.write("partial") && false; }, error));
    EXPECT_EQ(error, "") << "giving up is the producer's own decision, not a system error";
    EXPECT_EQ(readFileBytes(path), "head " + large + " tail");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"report.pdf"});
}

TEST(FileReplacementTest, KeepsPermissionsAndReplacesWhatALinkPointsTo) {
    TempFolder folder;
    const fs::path real = folder.path() / "real.orx";
    const fs::path link = folder.path() / "link.orx";
    writeTextFile(real.string(), "old");
    // Mode 0640 is set on purpose: a newly created file would not normally get it, so it shows
    // that the old file's mode was carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(replaceFileContents(link.string(), "new", error)) << error;
    // symlink_status looks at the link itself. Renaming the new file onto the link's own path
    // would have turned it into a regular file and left real.orx with the old text.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(readFileBytes(real.string()), "new");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The owner can be handed to another user only with the privilege to do so.
TEST(FileReplacementTest, KeepsOwnerAndGroupWhereTheSystemAllows) {
    TempFolder folder;
    const std::string path = folder.file("project.orx");
    writeTextFile(path, "old");
    // User and group get different numbers, so mixing them up would show. The test is skipped, not
    // failed, where the system refuses the change.
    if (chown(path.c_str(), 4321, 4322) != 0) {
        GTEST_SKIP() << "no privilege to give a file away";
    }
    chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(replaceFileContents(path, "new", error)) << error;
    struct stat replaced {};
    ASSERT_EQ(stat(path.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, 4321u);
    EXPECT_EQ(replaced.st_gid, 4322u);
    // The mask removes the file type bits from st_mode and keeps the permissions together with the
    // set-id and sticky bits.
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(readFileBytes(path), "new");
}

} // namespace
