/*
 * Checks how report files get a time stamp and a free name, and how their folders are made, using
 * real files in a temporary folder.
 */
#include "reports/report_file_names.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace fs = std::filesystem;

TEST(ReportFileNamesTest, TimeStampsReadYearToSecondAndMilliseconds) {
    // The whole stamp has to match, so the short form is exactly 15 characters and the long one
    // 19.
    EXPECT_TRUE(std::regex_match(localTimeStamp(false), std::regex("20[0-9]{6}_[0-9]{6}")));
    EXPECT_TRUE(std::regex_match(localTimeStamp(true), std::regex("20[0-9]{6}_[0-9]{6}_[0-9]{3}")));
}

TEST(ReportFileNamesTest, StampedNameOnlyWhenTakenAndACounterWhenTheStampIsTakenToo) {
    TempFolder folder;
    const fs::path dir = folder.path();
    // A fixed stamp makes the expected names predictable; each file written below takes the name
    // just returned and forces the next choice.
    const std::string stamp = "20270314_093005";
    EXPECT_EQ(stampedPdfPath(dir, "Hubs_power.pdf", stamp), dir / "Hubs_power.pdf");

    writeTextFile((dir / "Hubs_power.pdf").string(), "first");
    EXPECT_EQ(stampedPdfPath(dir, "Hubs_power.pdf", stamp), dir / "Hubs_power_20270314_093005.pdf");

    writeTextFile((dir / "Hubs_power_20270314_093005.pdf").string(), "second");
    EXPECT_EQ(stampedPdfPath(dir, "Hubs_power.pdf", stamp),
              dir / "Hubs_power_20270314_093005_2.pdf");
    // A folder or a dangling link takes a name as well as a file does.
    fs::create_directory(dir / "Hubs_power_20270314_093005_2.pdf");
    // The link's target does not exist, so a check that follows links would take this name for
    // free.
    fs::create_symlink(dir / "nowhere", dir / "Hubs_power_20270314_093005_3.pdf");
    EXPECT_EQ(stampedPdfPath(dir, "Hubs_power.pdf", stamp),
              dir / "Hubs_power_20270314_093005_4.pdf");
}

TEST(ReportFileNamesTest, FoldersAreMadeOnceAndAFileIsNoFolder) {
    TempFolder folder;
    EXPECT_TRUE(makeFolder(folder.path() / "Results"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(makeFolder(folder.path() / "Results"));
    writeTextFile(folder.file("plain"), "x");
    EXPECT_FALSE(makeFolder(folder.path() / "plain"));
    // Only one level is made: without its parent the call fails.
    EXPECT_FALSE(makeFolder(folder.path() / "missing" / "deeper"));
}

} // namespace
