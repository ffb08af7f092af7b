/*
 * Checks writePdfDocument against exact bytes for two small documents, and for others against
 * expectConsistentStructure, which follows the cross-reference table and the stream lengths
 * through the file. Some results also go to qpdf and pdfinfo and have their text read back. The
 * failure tests expect false and an unchanged folder after a wrong page count, a failed producer,
 * an unusable path or a write cut short. Tests on the fixture work in its temporary folder.
 */
#include "reports/pdf_document_writer.h"

#include "reports/pdf_object_writer.h"

#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Objects 1 to 5, the same in every document but for the page tree's kids and the cover's
// stream length, file name and content page count.
std::string documentStart(const std::string& pageTree, const std::string& coverLength,
                          const std::string& fileName, const std::string& contentPages) {
    // The offsets in the expected tables follow from this text and must be worked out again when
    // it changes. The header line is 9 bytes, so object 1 starts at 9; it takes 49 bytes, so
    // object 2 starts at 58. One more kid such as "7 0 R " moves object 3 by 6 bytes, from 116 to
    // 122. "One.pdf" is two characters shorter than "Empty.pdf", hence stream lengths of 521 and
    // 523.
    return R"pdf(%PDF-1.4
1 0 obj
<< /Type /Catalog /Pages 2 0 R >>
endobj
2 0 obj
)pdf" + pageTree +
           R"pdf(
endobj
3 0 obj
<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>
endobj
4 0 obj
<< /Length )pdf" +
           coverLength + R"pdf( >>
stream
0.08 0.15 0.23 rg 0 580 595 262 re f
0.00 0.55 0.65 rg 0 574 595 6 re f
1 1 1 rg
BT /F1 22.000 Tf 42.000 760.000 Td (Orvalendrix Velquoran) Tj ET
BT /F1 13.000 Tf 42.000 718.000 Td (SCIENTIFIC SIMULATION REPORT) Tj ET
BT /F1 11.000 Tf 42.000 680.000 Td (Application version 2.6.01_demo) Tj ET
0.08 0.15 0.23 rg
BT /F1 18.000 Tf 42.000 520.000 Td ()pdf" +
           fileName + R"pdf() Tj ET
BT /F1 11.000 Tf 42.000 480.000 Td (Recorded simulation results / technical analysis) Tj ET
BT /F1 10.000 Tf 42.000 450.000 Td (Report content pages: )pdf" +
           contentPages + R"pdf() Tj ET
endstream
endobj
5 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>
endobj
)pdf";
}

// The complete file for an empty page list: only the cover.
const std::string kEmptyDocument =
    documentStart("<< /Type /Pages /Count 1 /Kids [5 0 R ] >>", "523", "Empty.pdf", "0") +
    R"pdf(xref
0 6
0000000000 65535 f 
0000000009 00000 n 
0000000058 00000 n 
0000000116 00000 n 
0000000186 00000 n 
0000000759 00000 n 
trailer
<< /Size 6 /Root 1 0 R >>
startxref
885
%%EOF
)pdf";

// The complete file for one page that shows "Hello".
const std::string kOnePageDocument =
    documentStart("<< /Type /Pages /Count 2 /Kids [5 0 R 7 0 R ] >>", "521", "One.pdf", "1") +
    R"pdf(6 0 obj
<< /Length 341 >>
stream
1 1 1 rg 0 0 595 842 re f
0 0 0 rg
q
0.96 0 0 0.96 12 20 cm
BT /F1 12.000 Tf 40.000 800.000 Td (Hello) Tj ET

Q
0.00 0.55 0.65 RG 1.2 w 36 824 m 559 824 l S
0.70 0.76 0.80 RG 0.5 w 36 20 m 559 20 l S
0.15 0.23 0.31 rg
BT /F1 7.000 Tf 36.000 9.000 Td (Orvalendrix | EZU v2.6.01_demo) Tj ET
BT /F1 7.000 Tf 450.000 9.000 Td (Page 2 / 2) Tj ET
endstream
endobj
7 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents 6 0 R >>
endobj
xref
0 8
0000000000 65535 f 
0000000009 00000 n 
0000000058 00000 n 
0000000122 00000 n 
0000000192 00000 n 
0000000763 00000 n 
0000000889 00000 n 
0000001280 00000 n 
trailer
<< /Size 8 /Root 1 0 R >>
startxref
1406
%%EOF
)pdf";

class PdfDocumentWriterTest : public ::testing::Test {
protected:
    TempFolder folder;

    fs::path file(const std::string& name) const { return folder.path() / name; }

    // The stream is a temporary, flushed and closed at the end of the statement, so the file is
    // complete when the method returns.
    static void writeText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Names in the folder other than the expected ones: temporary files left behind.
    std::vector<std::string> entries() const { return folderEntries(folder.path()); }
};

// Reads the decimal number right behind the first key at or after from. Twenty characters cover
// the longest 64-bit number, and stoull stops at the first character that is no digit:
// "885\n%%EOF" gives 885. A missing key gives npos; a key without a number behind it makes stoull
// throw.
std::size_t numberAfter(const std::string& bytes, const std::string& key, std::size_t from) {
    const std::size_t at = bytes.find(key, from);
    return at == std::string::npos ? std::string::npos
                                   : std::stoull(bytes.substr(at + key.size(), 20));
}

// Every cross-reference offset, the start offset and every /Length against the bytes.
void expectConsistentStructure(const std::string& bytes) {
    // If startxref is missing, rfind gives npos, the search from there fails too, and the range
    // check below stops the npos before compare can throw on it. A failed ASSERT leaves this
    // helper, not the test that called it.
    const std::size_t start = numberAfter(bytes, "startxref\n", bytes.rfind("startxref"));
    ASSERT_LT(start, bytes.size());
    ASSERT_EQ(bytes.compare(start, 7, "xref\n0 "), 0);
    const std::size_t count = numberAfter(bytes, "xref\n0 ", start);
    std::size_t entry = bytes.find("0000000000 65535 f \n", start);
    ASSERT_NE(entry, std::string::npos);
    for (std::size_t object = 1; object < count; ++object) {
        // An entry is exactly 20 bytes: 10 digits of offset and the 10 bytes of " 00000 n \n". The
        // blank before the line end belongs to that size; without it the steps would drift off the
        // entries.
        entry += 20;
        const std::size_t offset = std::stoull(bytes.substr(entry, 10));
        EXPECT_EQ(bytes.substr(entry + 10, 10), " 00000 n \n");
        const std::string header = std::to_string(object) + " 0 obj\n";
        EXPECT_EQ(bytes.compare(offset, header.size(), header), 0) << "object " << object;
    }
    for (std::size_t at = bytes.find("/Length "); at != std::string::npos;
         at = bytes.find("/Length ", at + 1)) {
        const std::size_t length = numberAfter(bytes, "/Length ", at);
        // The 10 is the size of ">>\nstream\n", so data is the first byte of the stream. The
        // length takes in the line end before endstream: the 341 bytes of the one-page document
        // include the one after "(Page 2 / 2) Tj ET".
        const std::size_t data = bytes.find(">>\nstream\n", at) + 10;
        EXPECT_EQ(bytes.compare(data + length, 9, "endstream"), 0);
    }
}

TEST_F(PdfDocumentWriterTest, EmptyPageListIsTheCoverOnly) {
    ASSERT_TRUE(writePdfDocument({}, file("Empty.pdf").string()));
    const std::string bytes = readFileBytes(file("Empty.pdf"));
    EXPECT_EQ(bytes, kEmptyDocument);
    expectConsistentStructure(bytes);
}

TEST_F(PdfDocumentWriterTest, ProducedPagesHaveTheBytesOfThePagesInMemory) {
    PdfPageList pages = {"", "0 0 0 rg"};
    for (int i = 0; i < 12; ++i) {
        pages.push_back(std::string(static_cast<std::size_t>(i) * 150000, 'x') + "\n");
    }
    ASSERT_TRUE(writePdfDocument(pages, file("Memory.pdf").string()));
    // The cover prints the file name, so another name would change the cover stream, its length
    // and the later offsets.
    fs::create_directory(file("produced"));
    const fs::path produced = file("produced") / "Memory.pdf"; // the same base name
    // This overload is told the page count first; the count and the kids stand in object 2, ahead
    // of the page contents. The producer then hands over the pages in order and returns whether it
    // succeeded.
    ASSERT_TRUE(writePdfDocument(
        pages.size(),
        [&pages](const PdfPageConsumer& page) {
            for (const PdfPage& content : pages) {
                page(content);
            }
            return true;
        },
        produced.string()));
    EXPECT_EQ(readFileBytes(produced), readFileBytes(file("Memory.pdf")));
}

TEST_F(PdfDocumentWriterTest, ProducerOfAnotherPageCountOrThatFailsWritesNothing) {
    const auto twoPages = [](const PdfPageConsumer& page) {
        page("0 0 0 rg\n");
        page("0 0 0 rg\n");
        return true;
    };
    // The producer reports success in the first two calls, so the count alone causes the refusal:
    // two pages are one short of 3 and one over 1. In the third call zero pages agree with the
    // promised zero, and the false result is what counts.
    EXPECT_FALSE(writePdfDocument(3, twoPages, file("Fewer.pdf").string()));
    EXPECT_FALSE(writePdfDocument(1, twoPages, file("More.pdf").string()));
    EXPECT_FALSE(writePdfDocument(
        0, [](const PdfPageConsumer&) { return false; }, file("Failed.pdf").string()));
    EXPECT_FALSE(fs::exists(file("Fewer.pdf")));
    EXPECT_FALSE(fs::exists(file("More.pdf")));
    EXPECT_FALSE(fs::exists(file("Failed.pdf")));
    EXPECT_TRUE(writePdfDocument(2, twoPages, file("Two.pdf").string()));
}

TEST_F(PdfDocumentWriterTest, OnePageIsFramedAndNumberedTwoOfTwo) {
    const PdfPageList pages = {"BT /F1 12.000 Tf 40.000 800.000 Td (Hello) Tj ET\n"};
    ASSERT_TRUE(writePdfDocument(pages, file("One.pdf").string()));
    const std::string bytes = readFileBytes(file("One.pdf"));
    // The page brings its own line end and the writer adds another, which makes the blank line
    // before Q in the expected text.
    EXPECT_EQ(bytes, kOnePageDocument);
    expectConsistentStructure(bytes);
}

TEST_F(PdfDocumentWriterTest, StructureHoldsForManyPagesOfAnyText) {
    PdfPageList pages;
    for (int i = 0; i < 12; ++i) {
        pages.push_back("0 0 0 rg\n");
        pdfShowText(pages.back(), 40, 700, 10, "page " + std::to_string(i) + " caf\xC3\xA9 (x)");
    }
    pages.push_back("0 0 0 rg"); // no final line end
    pages.push_back("");
    ASSERT_TRUE(writePdfDocument(pages, file("Many.pdf").string()));
    const std::string bytes = readFileBytes(file("Many.pdf"));
    expectConsistentStructure(bytes);
    // The writer adds a line end whatever the contents end in. Without it "rg" and "Q" would run
    // together into one word; an empty page is left with an empty line between cm and Q.
    EXPECT_NE(bytes.find("0 0 0 rg\nQ\n"), std::string::npos);
    EXPECT_NE(bytes.find("cm\n\nQ\n"), std::string::npos);
    // Content page n has its stream in object 2n + 4 and its page in object 2n + 5, so the kids
    // run over the odd numbers from the cover's 5 to 33 for page 14.
    EXPECT_NE(bytes.find("/Count 15 /Kids [5 0 R 7 0 R "), std::string::npos);
    EXPECT_NE(bytes.find("31 0 R 33 0 R ] >>"), std::string::npos);
    EXPECT_NE(bytes.find("(Page 15 / 15)"), std::string::npos);
    EXPECT_NE(bytes.find("(Report content pages: 14)"), std::string::npos);
}

TEST_F(PdfDocumentWriterTest, ToolsAcceptTheFileAndFindItsTexts) {
    PdfPageList pages(3);
    for (int i = 0; i < 3; ++i) {
        pdfShowText(pages[i], 40, 780, 12, "Content page " + std::to_string(i + 1));
    }
    const fs::path path = file("Report (v1).pdf");
    ASSERT_TRUE(writePdfDocument(pages, path.string()));

    const CommandResult check = runPdfTool("qpdf --check", path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos);

    const CommandResult info = runPdfTool("pdfinfo", path);
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("PDF version:     1.4"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Pages:           4"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("595 x 842 pts (A4)"), std::string::npos) << info.output;

    const CommandResult text = pdfText(path);
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.output.find("Error"), std::string::npos) << text.output;
    for (const char* expected :
         {"Orvalendrix Velquoran", "Report (v1).pdf", "Report content pages: 3", "Content page 1",
          "Content page 3", "Page 2 / 4", "Page 4 / 4", "Orvalendrix | EZU v2.6.01_demo"}) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected;
    }
}

// Helvetica's own encoding shows an apostrophe as a curly quote and has no letters beyond
// ASCII at their Latin-1 places: a page with such text takes Helvetica in WinAnsiEncoding, the
// object after the last page; the other pages keep the font object 3 and every byte.
TEST_F(PdfDocumentWriterTest, PagesWithTextBeyondAsciiShowItInWinAnsiEncoding) {
    PdfPageList pages(3);
    pdfShowText(pages[0], 40, 780, 12, "Plain page");
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow: an
    // e directly behind it would become part of the escape.
    pdfShowText(pages[1], 40, 780, 12,
                "M\xC3\xBCller's array, Stra\xC3\x9F"
                "e 5 \xE2\x82\xAC");
    // One character that WinAnsi lacks, three bytes long, and one byte that is not valid UTF-8:
    // both turn into a single "?", so the page reads "? P?".
    pdfShowText(pages[2], 40, 780, 12, "\xE6\x97\xA5 P\xFF");
    const fs::path path = file("Names.pdf");
    ASSERT_TRUE(writePdfDocument(pages, path.string()));
    const std::string bytes = readFileBytes(path);
    expectConsistentStructure(bytes);
    const auto pageFont = [&](int object) {
        // The line end before the number keeps object 5 from matching inside a longer number such
        // as 15. The first "/F1 " behind the header is the page's own font resource: "/F1 12 0 R"
        // gives "12".
        const std::size_t at = bytes.find("\n" + std::to_string(object) + " 0 obj\n");
        const std::size_t font = bytes.find("/F1 ", at);
        return bytes.substr(font + 4, bytes.find(" 0 R", font) - font - 4);
    };
    // Cover 5, pages 7, 9 and 11; the WinAnsi font is object 12.
    EXPECT_EQ(pageFont(5), "3");
    EXPECT_EQ(pageFont(7), "3");
    EXPECT_EQ(pageFont(9), "12");
    EXPECT_EQ(pageFont(11), "3"); // what the encoding lacks became "?": plain ASCII again
    EXPECT_NE(bytes.find("12 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                         "/Encoding /WinAnsiEncoding >>\nendobj\nxref\n0 13\n"),
              std::string::npos);

    const CommandResult check = runPdfTool("qpdf --check", path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const CommandResult text = pdfText(path);
    EXPECT_EQ(text.exitCode, 0) << text.output;
    for (const char* expected : {"Plain page",
                                 "M\xC3\xBCller's array, Stra\xC3\x9F"
                                 "e 5 \xE2\x82\xAC",
                                 "? P?"}) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << text.output;
    }
}

TEST_F(PdfDocumentWriterTest, CoverNamesThePartAfterTheLastSeparator) {
    // On a POSIX system the backslash is an ordinary character, so this names one file in the
    // folder, yet the cover takes it as a separator. The parentheses are escaped because they
    // delimit a PDF string.
    ASSERT_TRUE(writePdfDocument({}, (folder.path() / "a\\b(c).pdf").string()));
    EXPECT_NE(readFileBytes(folder.path() / "a\\b(c).pdf").find("Td (b\\(c\\).pdf) Tj"),
              std::string::npos);

    CurrentDirectoryGuard inFolder(folder.path());
    ASSERT_TRUE(writePdfDocument({}, "Plain.pdf"));
    EXPECT_NE(readFileBytes(folder.path() / "Plain.pdf").find("Td (Plain.pdf) Tj"),
              std::string::npos);
}

TEST_F(PdfDocumentWriterTest, ReplacesAnOlderFileAndLeavesNoTemporaryFile) {
    writeText(file("Report.pdf"), "older");
    ASSERT_TRUE(writePdfDocument({"0 0 0 rg\n"}, file("Report.pdf").string()));
    EXPECT_EQ(readFileBytes(file("Report.pdf")).substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"Report.pdf"});
}

TEST_F(PdfDocumentWriterTest, MissingFolderIsRefusedAndNothingIsCreated) {
    // The three refused paths have a parent that does not exist, a parent that is a plain file,
    // and no name at all. The final list shows that "missing" was not created on the way.
    EXPECT_FALSE(writePdfDocument({}, file("missing/Report.pdf").string()));
    writeText(file("plain"), "a file, not a folder");
    EXPECT_FALSE(writePdfDocument({}, file("plain/Report.pdf").string()));
    EXPECT_FALSE(writePdfDocument({}, ""));
    EXPECT_EQ(entries(), std::vector<std::string>{"plain"});
}

TEST_F(PdfDocumentWriterTest, PathThatIsAFolderIsRefusedAndKept) {
    fs::create_directory(file("Report.pdf"));
    writeText(file("Report.pdf") / "inside.txt", "kept");
    EXPECT_FALSE(writePdfDocument({}, file("Report.pdf").string()));
    EXPECT_TRUE(fs::is_directory(file("Report.pdf")));
    EXPECT_EQ(readFileBytes(file("Report.pdf") / "inside.txt"), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"Report.pdf"});
}

TEST_F(PdfDocumentWriterTest, FailedWriteKeepsTheOlderFile) {
    writeText(file("Report.pdf"), "older");
    // The file size limit makes the write itself fail part-way, as a full disk would.
    bool written = false;
    {
        // The cover stream alone is longer than 500 bytes, so 200 cut the write short. The older
        // file is written before the limit exists, and the limit object is gone before the file is
        // read back.
        const FileSizeLimit limit(200);
        ASSERT_TRUE(limit.applied());
        written = writePdfDocument({"0 0 0 rg\n"}, file("Report.pdf").string());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(file("Report.pdf")), "older");
    EXPECT_EQ(entries(), std::vector<std::string>{"Report.pdf"});
}

TEST_F(PdfDocumentWriterTest, FolderWithoutWriteRightsKeepsTheOlderFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write into any folder";
    }
    writeText(file("Report.pdf"), "older");
    // Without write rights on the folder no entry can be created, renamed or removed in it, while
    // the older file's own rights stay as they were. The refusal therefore shows that the writer
    // does not just overwrite that file in place.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writePdfDocument({}, file("Report.pdf").string()));
    // Until the rights are back, the folder's entries cannot be removed.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readFileBytes(file("Report.pdf")), "older");
}

TEST(PdfCrossReferenceTest, OffsetsBeyondTenDigitsAreRefused) {
    EXPECT_EQ(pdfCrossReferenceEntry(0), "0000000000 00000 n \n");
    EXPECT_EQ(pdfCrossReferenceEntry(4294967296ULL), "4294967296 00000 n \n"); // beyond 32 bits
    EXPECT_EQ(pdfCrossReferenceEntry(9999999999ULL), "9999999999 00000 n \n");
    // An eleventh digit would make the entry longer than its fixed 20 bytes, which readers rely on
    // to find an object's entry by its number.
    EXPECT_EQ(pdfCrossReferenceEntry(10000000000ULL), std::nullopt);
}

} // namespace
