/*
 * Checks that a document written from a PdfPageSpool has the same bytes as one written from a page
 * list in memory. Pages are pushed in order, can be read back by index, and the filled spool then
 * goes to writePdfDocument. A spool whose folder is missing must refuse pages, reads and the
 * document.
 */
#include "reports/pdf_page_spool.h"

#include "reports/pdf_document_writer.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// Pages of every shape: empty, without a final line end, escaped text, and pages large enough
// that the spool writes to its file in the middle of the document.
PdfPageList samplePages() {
    PdfPageList pages = {"", "0 0 0 rg", "0 0 0 rg\n"};
    pdfShowText(pages.back(), 36, 809, 13, "Escaped (text) \\ caf\xC3\xA9");
    // The size goes with i % 7: pages 0, 7, 14 and so on keep their single first line, while page
    // 6 grows to at least 2,400,000 bytes. Small and large pages so take turns.
    for (int i = 0; i < 40; ++i) {
        PdfPage page = "0 0 0 rg\n";
        const std::string line =
            "BT /F1 7.300 Tf 36.000 700.000 Td (line " + std::to_string(i) + ") Tj ET\n";
        while (page.size() < static_cast<std::size_t>(i % 7) * 400000) {
            page += line;
        }
        pages.push_back(page);
    }
    return pages;
}

TEST(PdfPageSpoolTest, SpooledDocumentHasTheBytesOfTheDocumentInMemory) {
    TempFolder folder;
    const PdfPageList pages = samplePages();
    ASSERT_TRUE(writePdfDocument(pages, folder.file("memory.pdf")));

    fs::create_directory(folder.path() / "spooled");
    const fs::path spooled = folder.path() / "spooled" / "memory.pdf"; // the same base name
    {
        // The spool works in the folder of the finished document, and the block destroys it before
        // that folder is listed, so a file it left behind would show up in the list.
        PdfPageSpool spool(spooled.parent_path());
        for (const PdfPage& page : pages) {
            ASSERT_TRUE(spool.push_back(page));
        }
        ASSERT_EQ(spool.size(), pages.size());
        std::string page;
        ASSERT_TRUE(spool.read(3, page));
        EXPECT_EQ(page, pages[3]);
        ASSERT_TRUE(writePdfDocument(spool, spooled.string()));
    }
    EXPECT_EQ(readFileBytes(spooled), readFileBytes(folder.file("memory.pdf")));
    EXPECT_EQ(folderEntries(spooled.parent_path()), std::vector<std::string>{"memory.pdf"})
        << "the spool leaves no file behind";
    EXPECT_EQ(runPdfTool("qpdf --check", spooled).exitCode, 0);
}

TEST(PdfPageSpoolTest, EmptySpoolIsTheCoverOnly) {
    TempFolder folder;
    fs::create_directory(folder.path() / "spooled");
    ASSERT_TRUE(writePdfDocument({}, folder.file("Cover.pdf")));
    PdfPageSpool spool(folder.path() / "spooled");
    ASSERT_TRUE(writePdfDocument(spool, (folder.path() / "spooled" / "Cover.pdf").string()));
    EXPECT_EQ(readFileBytes(folder.path() / "spooled" / "Cover.pdf"),
              readFileBytes(folder.file("Cover.pdf")));
}

TEST(PdfPageSpoolTest, SpoolThatCannotBeMadeRefusesPagesAndTheDocument) {
    TempFolder folder;
    PdfPageSpool spool(folder.path() / "missing");
    EXPECT_FALSE(spool.good());
    EXPECT_FALSE(spool.push_back("0 0 0 rg\n"));
    EXPECT_FALSE(writePdfDocument(spool, folder.file("Report.pdf")));
    // Neither the document nor the folder "missing" may have been created.
    EXPECT_TRUE(folderEntries(folder.path()).empty());
    std::string page;
    EXPECT_FALSE(spool.read(0, page));
}

} // namespace
