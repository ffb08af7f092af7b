/*
 * Writes small books with writePdfBook and judges the result from outside, through the text that
 * qpdf and pdfinfo print, so the checks depend on the exact layout of that text. sampleBook()
 * supplies one valid book; the first test writes it as it is, and the second spoils a fresh copy
 * for each refusal. Page numbers in the book data count from 0, while the tools report them from
 * 1.
 */
#include "reports/pdf_book_writer.h"

#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

PdfPage pageWithText(const std::string& text) {
    PdfPage page;
    pdfShowText(page, 72, 700, 12, text);
    return page;
}

// Three pages, two names, a chapter with a section below it and a chapter after it, and a link
// on the first page to the third.
PdfBook sampleBook() {
    PdfBook book;
    book.title = "Guide \xE2\x80\x94 EZU";
    book.pages = {pageWithText("Contents"), pageWithText("Start here"), pageWithText("Examples")};
    book.destinations = {{"page.iii", {0, 780}}, {"chapter.18", {1, 780}}};
    book.outline = {
        {"1  Start", 0, {1, 780}}, {"1.1  First run", 1, {1, 600}}, {"2  Examples", 0, {2, 780}}};
    book.links = {{0, 72, 690, 300, 712, {2, 780}}};
    return book;
}

TEST(PdfBookWriterTest, ToolsFindNamesOutlineAndLinks) {
    TempFolder folder;
    const std::string path = folder.file("book.pdf");
    std::string error;
    // A failure ends the test here, because the checks below read the written file.
    ASSERT_TRUE(writePdfBook(sampleBook(), path, error)) << error;

    const CommandResult check = runPdfTool("qpdf --check", path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos);

    const CommandResult destinations = runPdfTool("pdfinfo -dests", path);
    ASSERT_EQ(destinations.exitCode, 0) << destinations.output;
    // Page index 0 is printed as page 1. The null stands in the place of the zoom, which means the
    // viewer keeps its current one.
    EXPECT_NE(destinations.output.find("   1 [ XYZ    0  780 null      ] \"page.iii\""),
              std::string::npos)
        << destinations.output;
    EXPECT_NE(destinations.output.find("   2 [ XYZ    0  780 null      ] \"chapter.18\""),
              std::string::npos)
        << destinations.output;

    const CommandResult info = runPdfTool("pdfinfo", path);
    EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Title:           Guide \xE2\x80\x94 EZU"), std::string::npos)
        << info.output;
    EXPECT_NE(pdfText(path).output.find("Start here"), std::string::npos);

    // The outline's structure and the link, as qpdf reads them.
    const CommandResult outline = runPdfTool("qpdf --json --json-key=outlines", path);
    ASSERT_EQ(outline.exitCode, 0) << outline.output;
    // The first two outline entries point at page index 1, which qpdf reports as position 2.
    EXPECT_NE(outline.output.find("\"destpageposfrom1\": 2"), std::string::npos) << outline.output;
    EXPECT_NE(outline.output.find("\"title\": \"1.1  First run\""), std::string::npos)
        << outline.output;
    const CommandResult objects = runPdfTool("qpdf --json --json-key=qpdf", path);
    EXPECT_NE(objects.output.find("\"/Link\""), std::string::npos) << objects.output;
}

TEST(PdfBookWriterTest, RefusesBooksItCannotWriteCorrectlyAndKeepsTheOlderFile) {
    TempFolder folder;
    const std::string path = folder.file("book.pdf");
    writeTextFile(path, "older");
    // Expects three things of a refusal: a false result, a message in error, and a file that still
    // holds "older", so an existing file survives a failed write.
    const auto refused = [&](PdfBook book, const std::string& reason) {
        std::string error;
        EXPECT_FALSE(writePdfBook(book, path, error)) << reason;
        EXPECT_FALSE(error.empty()) << reason;
        EXPECT_EQ(readFileBytes(path), "older") << reason;
    };
    PdfBook book = sampleBook();
    // The entries that refer to pages go too, so that the empty page list is the one reason left
    // to refuse.
    book.pages.clear();
    book.outline.clear();
    book.destinations.clear();
    book.links.clear();
    refused(book, "no page");
    book = sampleBook();
    book.destinations.push_back({"page.iii", {2, 780}});
    refused(book, "a name given twice");
    book = sampleBook();
    book.destinations[0].name = "two words";
    refused(book, "a name with a blank");
    book = sampleBook();
    // Three pages have the indexes 0 to 2, so 3 is the first one out of range.
    book.destinations[1].place.page = 3;
    refused(book, "a destination beyond the last page");
    book = sampleBook();
    book.outline[0].level = 1;
    refused(book, "an outline that does not start at level 0");
    book = sampleBook();
    book.links[0].target.page = 7;
    refused(book, "a link to a page the book does not have");
    book = sampleBook();
    // A UTF-8 lead byte that needs one more byte, with nothing after it.
    book.outline[1].title = "\xC3";
    refused(book, "a title that is not UTF-8");
}

} // namespace
