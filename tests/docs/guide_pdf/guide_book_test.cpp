/*
 * Builds a small Markdown guide in a temporary folder, turns it into a PdfBook and checks the
 * pages, named places, outline and links, then writes the PDF and reads its text back. A second
 * test spoils one file at a time and checks the reported reason.
 */
#include "docs/guide_pdf/guide_book.h"

#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// A guide of two chapters in a "chapters" folder beside its main file.
class GuideBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() / "chapters");
        write("guide.md", "# Test Guide\n\nFor tests.\n\n## Contents {#page.iii}\n\n"
                          "1. [Start](chapters/start.md)\n2. [Limits](chapters/limits.md)\n");
        // The link names the section by its heading text, #sizes, although that heading also has
        // the explicit name section.9.10; both must lead to one place.
        write("chapters/start.md", "# Start {#chapter.18}\n\nSee [the limits](limits.md#sizes) and "
                                   "[below](#first-run).\n\n## First run\n\nText.\n");
        write("chapters/limits.md", "# Limits\n\n## Sizes {#section.9.10}\n\n| a | b |\n|---|---|\n"
                                    "| 1 | 2 |\n");
    }
    void write(const std::string& name, const std::string& text) {
        writeTextFile(folder.file(name), text);
    }
    bool build(PdfBook& book, std::string& error) {
        return buildGuideBook(folder.file("guide.md"), "2.6.01", book, error);
    }
    TempFolder folder;
};

// ADD_FAILURE records the miss and an empty place is returned, since gtest's fatal assertions need
// a function that returns void.
PdfPlace destination(const PdfBook& book, const std::string& name) {
    for (const PdfNamedDestination& d : book.destinations) {
        if (d.name == name) {
            return d.place;
        }
    }
    ADD_FAILURE() << "no destination " << name;
    return {};
}

TEST_F(GuideBookTest, TitleContentsAndChaptersWithTheirNamesOutlineAndLinks) {
    PdfBook book;
    std::string error;
    ASSERT_TRUE(build(book, error)) << error;
    // Title page, contents, one page per chapter.
    ASSERT_EQ(book.pages.size(), 4u);
    EXPECT_EQ(book.title, "Test Guide");
    // Pages count from 0 here: the title page is 0 and the contents page is 1. The printed numbers
    // count from 1, so the first chapter at index 2 is "Page 3 of 4".
    EXPECT_EQ(destination(book, "page.iii").page, 1u);
    EXPECT_EQ(destination(book, "chapter.18").page, 2u);
    EXPECT_EQ(destination(book, "section.9.10").page, 3u);
    // PDF heights grow upwards, so a smaller top is lower on the page.
    EXPECT_LT(destination(book, "section.9.10").top, 780.0); // below the chapter heading
    // One entry comes ahead of the chapters, then two chapters with one section apiece: 1 + 2 × 2
    // = 5.
    ASSERT_EQ(book.outline.size(), 5u);
    EXPECT_EQ(book.outline[1].title, "1  Start");
    EXPECT_EQ(book.outline[2].title, "1.1  First run");
    EXPECT_EQ(book.outline[2].level, 1);
    // One contents line per chapter and section, then the two links in the text.
    ASSERT_EQ(book.links.size(), 6u);
    // Four contents lines take indices 0 to 3, so the links in the text are 4 and 5.
    EXPECT_EQ(book.links[4].target, destination(book, "section.9.10"));
    EXPECT_EQ(book.links[5].target, book.outline[2].place);

    const std::string path = folder.file("guide.pdf");
    ASSERT_TRUE(writePdfBook(book, path, error)) << error;
    const CommandResult text = pdfText(path);
    EXPECT_NE(text.output.find("Version 2.6.01"), std::string::npos);
    EXPECT_NE(text.output.find("Page 3 of 4"), std::string::npos);
    // The same title appears twice: with its page number in the contents, and at the end of a line
    // as the heading.
    EXPECT_TRUE(std::regex_search(text.output, std::regex("1\\.1 +First run +3")))
        << text.output; // its contents line
    EXPECT_TRUE(std::regex_search(text.output, std::regex("1\\.1 +First run\n")))
        << text.output; // its heading
}

TEST_F(GuideBookTest, MistakesNameTheirFileAndLine) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"chapters/start.md", "# Start\n\nSee [nothing](#missing).\n"},
         "chapters/start.md: line 3: link to a heading the guide does not have: #missing"},
        {{"chapters/start.md", "# Start\n\nA \xE4\xB8\xAD.\n"},
         "chapters/start.md: line 3: no "
         "standard font shows U+4E2D"},
        {{"chapters/start.md", "Text before the heading.\n"},
         "chapters/start.md: a chapter starts with its level-1 heading"},
        {{"chapters/limits.md", "# Limits {#chapter.18}\n"},
         "chapters/limits.md: line 1: the name chapter.18 is given twice"},
        {{"guide.md", "# Test Guide\n\n## Contents\n\n1. [Gone](chapters/gone.md)\n"},
         "chapters/gone.md: cannot be read"},
    };
    for (const auto& [file, reason] : cases) {
        // Writes the good files again, so the mistake of the previous case is gone before the next
        // one is put in.
        SetUp();
        write(file.first, file.second);
        PdfBook book;
        std::string error;
        EXPECT_FALSE(build(book, error)) << file.second;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

} // namespace
